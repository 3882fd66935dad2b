/*
 * Turns elapsed time into game progress in two ways. During play, UpdateTick gathers frame time
 * and, once enough has built up, has tick pass 1 to each system; after an absence, OfflineTicks
 * gives the same systems the whole clamped span in one step. Snapshots from before and after that
 * step are compared to report the gains.
 */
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

namespace {

// The state an offline step can change, for the report of what it brought.
struct AwayState {
  int energy = 0;
  int raidsBack = 0;
  int lockPicks = 0;
  std::vector<Potion> potions;
};

AwayState TakeAwayState(GameManager& gm) {
  AwayState s;
  s.energy = gm.Energy.EnergyCounter();
  for (const Raid& r : gm.Data._save.Raids) s.raidsBack += r.Status == Raid::Status_::Complete;
  for (const Huntsman& h : gm.Data._save.Huntsmans) s.lockPicks += h.LockPicks;
  s.potions = gm.Data._save.Potions;
  return s;
}

// Totals that fell during the step are reported as zero gain.
OfflineReport Compare(const AwayState& before, const AwayState& after, float seconds) {
  OfflineReport r;
  r.seconds = seconds;
  r.energyRestored = std::max(0, after.energy - before.energy);
  r.raidsReturned = std::max(0, after.raidsBack - before.raidsBack);
  r.lockPicksMade = std::max(0, after.lockPicks - before.lockPicks);
  for (size_t i = 0; i < before.potions.size() && i < after.potions.size(); ++i) {
    const Potion &b = before.potions[i], &a = after.potions[i];
    // A brew whose time ran out while away is ready at the next tick; one already due is done.
    const bool ranOut = b.State == Potion::PotionState::inProgress && b.CraftTime > 0 &&
                        a.State == Potion::PotionState::inProgress && a.CraftTime <= 0;
    // A CraftTime going from 30 to -5 while still inProgress lists the slot although its count is
    // unchanged.
    if (a.count > b.count || ranOut) r.potionsReady.push_back(static_cast<int>(i));
  }
  return r;
}

}  // namespace

void TicksStatic::UpdateTick() {
  const float dt = gm.GameTime.DeltaTime;
  float& boost = gm.Data._save.VillageBoost;
  if (boost > 0)
    tickProgress += dt * boostMultiplier;
  else
    tickProgress += dt;
  boost -= dt;
  if (tickProgress >= tickSize) {
    // Keeps the remainder, so a long frame fires one tick now and later calls work off the rest,
    // one each.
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
  // A pause time ahead of the clock gives a negative span, which becomes 0.
  float L = std::clamp(static_cast<float>(elapsed), 0.0f, IdleMiningStatic::Hour12);
  LastSessionTime = L;
  ++OfflineStep;
  // Must precede the updates below, which change the save in place.
  const AwayState before = TakeAwayState(gm);
  gm.AlchemyStatic.UpdateTick(L);
  gm.RaidsStatic.UpdateOfflineTick(L);
  gm.IdleMiningStatic.IdleTicks(L);  // Tick, plus the summary of what the workers made
  gm.HuntsmansStatic.UpdateTick(L);
  gm.Energy.UpdateOfflineTick(L);
  LastOffline = Compare(before, TakeAwayState(gm), L);
  // The assignment above replaces the whole report, so the step number is set after it and before
  // subscribers are called.
  LastOffline.step = OfflineStep;
  gm.Log().Info("LastSessionTime - " + FormatFloat(L));
  OfflineContainerCount.Invoke();
}

}  // namespace korvanne
