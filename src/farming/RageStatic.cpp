/*
 * Cuts fill a meter that drains between them; once full it starts a timed rage, during which cuts
 * add nothing, and the end empties it.
 */
#include "farming/RageStatic.h"

#include <algorithm>

#include "alchemy/Alchemy.h"
#include "game/GameManager.h"

namespace korvanne {

void RageStatic::IncreaseRage() {
  if (_isRage) return;
  // Thirteen cuts with no drain give 0.975, so the fourteenth starts rage.
  RageProgress += RagePerCut;
  if (RageProgress >= 1.0f) StartRage();
}

void RageStatic::StartRage() {
  _isRage = true;
  RageTime = _rageTime;
  // Stores only the surplus, 0.5.
  gm.BoostStatic.RageBoost = _rageBoost - 1.0f;
  RageProgressContainerCount.Invoke(true);
}

void RageStatic::UpdateRage() {
  if (_isRage) {
    RageTime -= gm.GameTime.DeltaTime * gm.GameTime.GameSpeed;
    if (RageTime <= 0) EndRage();
  } else {
    RageProgress -= gm.GameTime.DeltaTime * fallSpeed * gm.GameTime.GameSpeed;
    RageProgress = std::clamp(RageProgress, 0.0f, 1.0f);
  }
}

void RageStatic::EndRage() {
  _isRage = false;
  RageProgress = 0;
  gm.BoostStatic.RageBoost = 0;
  RageProgressContainerCount.Invoke(false);
}

}  // namespace korvanne
