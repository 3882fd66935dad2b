/*
 * Decides when an instrument may strike, how long it then rests and how hard it hits. For each
 * strike the caller asks CanMine, then MineElement restarts the timer, and UpdateCulldowns runs
 * all four timers down every frame. Levels and boosts are read at the moment of the strike, except
 * BoostActivated, which is refreshed by a subscription.
 */
#include "farming/MiningControll.h"

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "farming/ElementsMapper.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"

namespace korvanne {

void MiningControll::Setup() {
  // A second subscription would run the callback twice. The callback holds this, so the object
  // must outlive it.
  if (subscribed_) return;
  gm.BoostStatic.BoostsContainerCount.Subscribe([this] { UpdateBoostParameters(); });
  subscribed_ = true;
}

void MiningControll::UpdateBoostParameters() {
  // Exactly zero still counts as active; only a negative time ends the boost.
  BoostActivated = gm.BoostStatic.curBoostTime >= 0;
}

float* MiningControll::Time(ExperienceKind instrument) {
  switch (instrument) {
    case ExperienceKind::Axe:
      return &axeTime;
    case ExperienceKind::Scythe:
      return &scytheTime;
    case ExperienceKind::Pickaxe:
      return &pickaxeTime;
    case ExperienceKind::Fishrod:
      return &fishrodTime;
    default:
      return nullptr;
  }
}

// Must cover the same kinds as Time, because MineElement checks only the pointer from Time before
// using both.
float* MiningControll::Cooldown(ExperienceKind instrument) {
  switch (instrument) {
    case ExperienceKind::Axe:
      return &axeCooldown;
    case ExperienceKind::Scythe:
      return &scytheCooldown;
    case ExperienceKind::Pickaxe:
      return &pickaxeCooldown;
    case ExperienceKind::Fishrod:
      return &fishrodCooldown;
    default:
      return nullptr;
  }
}

bool MiningControll::CanMine(ExperienceKind instrument) {
  // Tested first, so a full cart is reported even if the instrument is locked or still resting.
  if (gm.Energy.ResourcesCapacityCurrent >= gm.Energy.ResourcesCapacityMax()) {
    gm.Presentation.CartFull();
    return false;
  }
  float* time = Time(instrument);
  if (!time) return false;
  if (!gm.ElementsMapper.CheckUnlockedInstrument(instrument)) return false;
  return *time <= 0;
}

void MiningControll::MineElement(ExperienceKind instrument) {
  const int L = gm.ExpirienceController.GetLVL(instrument);
  float* time = Time(instrument);
  if (!time) return;
  const float factor = BoostActivated ? 0.5f : 1.0f;
  // Boosts add up before dividing: Speed 1.2 with a SpeedBoost of 0.5 rests 0.8 seconds, or 0.4
  // with BoostActivated.
  const float divisor = 1.0f + gm.BoostStatic.SpeedBoost + gm.BoostStatic.RageBoost;
  *time = factor * gm.ItemMapper.Data->GetInstrument(instrument, L).Speed / divisor;
  *Cooldown(instrument) = *time;
}

// Timers may run below zero; this does no harm, as MineElement assigns a new value instead of
// adding to the old one.
void MiningControll::UpdateCulldowns(float seconds) {
  axeTime -= seconds;
  scytheTime -= seconds;
  pickaxeTime -= seconds;
  fishrodTime -= seconds;
}

float MiningControll::GetMiningPower(ExperienceKind instrument) const {
  const int i = static_cast<int>(instrument);
  // Other kinds have no instrument row, and a power of 0 leaves hp unchanged.
  if (i < 1 || i > 4) return 0.0f;
  const int L = gm.ExpirienceController.GetLVL(instrument);
  return (1.0f + gm.BoostStatic.PowerBoost) *
         gm.ItemMapper.Data->GetInstrument(instrument, L).Power;
}

}  // namespace korvanne
