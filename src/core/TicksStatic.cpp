#include "core/TicksStatic.h"

#include <algorithm>

#include "alchemy/Alchemy.h"
#include "core/Data.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "progression/Energy.h"
#include "raids/RaidsStatic.h"
#include "village/Village.h"

namespace korvanne {

void TicksStatic::UpdateTick() {
  const float dt = gm.GameTime.DeltaTime;
  float& boost = gm.Data._save.VillageBoost;
  if (boost > 0)
    tickProgress += dt * boostMultiplier;
  else
    tickProgress += dt;
  boost -= dt;
  if (tickProgress >= tickSize) {
    tickProgress -= tickSize;
    tick(1.0f);
  }
}

void TicksStatic::tick(float value) {
  gm.AlchemyStatic.UpdateTick(value);
  gm.RaidsStatic.UpdateTick(value);
  gm.IdleMiningStatic.Tick(value);
  gm.HuntsmansStatic.UpdateTick(value);
  gm.Energy.Tick(value);
  TicksContainerCount.Invoke();
}

void TicksStatic::OfflineTicks() {
  double elapsed = gm.Clock().UtcNow().SecondsSince(gm.Data.GetPauseTime());
  float L = std::clamp(static_cast<float>(elapsed), 0.0f, IdleMiningStatic::Hour12);
  LastSessionTime = L;
  gm.AlchemyStatic.UpdateTick(L);
  gm.RaidsStatic.UpdateOfflineTick(L);
  gm.IdleMiningStatic.IdleTicks(L);  // Tick, plus the summary of what the workers made
  gm.HuntsmansStatic.UpdateTick(L);
  gm.Energy.UpdateOfflineTick(L);
  gm.Log().Info("LastSessionTime - " + FormatFloat(L));
}

}  // namespace korvanne
