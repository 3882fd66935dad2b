#include "game/TicksStatic.h"

#include <algorithm>

#include "alchemy/Alchemy.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "kit/Format.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// The state an offline step can change, for the report of what it brought.
struct AwayState {
  int energy = 0;
  int raidsBack = 0;
  int raidsOffered = 0;
  int lockPicks = 0;
  std::vector<Potion> potions;
};

AwayState TakeAwayState(GameManager& gm) {
  AwayState s;
  s.energy = gm.Energy.EnergyCounter();
  for (const Raid& r : gm.Data.Record().Raids) {
    s.raidsBack += r.Status == Raid::Status_::Complete;
    s.raidsOffered += r.Status == Raid::Status_::Ready;
  }
  for (const Huntsman& h : gm.Data.Record().Huntsmans) s.lockPicks += h.LockPicks;
  s.potions = gm.Data.Record().Potions;
  return s;
}

OfflineReport Compare(const AwayState& before, const AwayState& after, float seconds) {
  OfflineReport r;
  r.seconds = seconds;
  r.energyRestored = std::max(0, after.energy - before.energy);
  r.raidsReturned = std::max(0, after.raidsBack - before.raidsBack);
  r.raidsOffered = std::max(0, after.raidsOffered - before.raidsOffered);
  r.lockPicksMade = std::max(0, after.lockPicks - before.lockPicks);
  for (size_t i = 0; i < before.potions.size() && i < after.potions.size(); ++i) {
    const Potion &b = before.potions[i], &a = after.potions[i];
    // A brew whose time ran out while away is ready at the next tick; one already due is done.
    const bool ranOut = b.State == Potion::PotionState::inProgress && b.CraftTime > 0 &&
                        a.State == Potion::PotionState::inProgress && a.CraftTime <= 0;
    if (a.count > b.count || ranOut) r.potionsReady.push_back(static_cast<int>(i));
  }
  return r;
}

}  // namespace

void TicksStatic::UpdateTick() {
  const float dt = gm.GameTime.DeltaTime;
  float& boost = gm.Data.EditRecord().VillageBoost;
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
  // A record that was never paused has no absence to welcome back from.
  const bool neverAway = gm.Data.Record().PauseTime == 0;
  float L = std::clamp(static_cast<float>(elapsed), 0.0f, IdleMiningStatic::Hour12);
  LastSessionTime = L;
  ++OfflineStep;
  const AwayState before = TakeAwayState(gm);
  OfflineSpan = L;
  gm.AlchemyStatic.UpdateTick(L);
  gm.RaidsStatic.UpdateOfflineTick(L);
  gm.IdleMiningStatic.OfflineTick(L);  // Tick, remembering what the workers made
  gm.HuntsmansStatic.UpdateTick(L);
  gm.Energy.UpdateOfflineTick(L);
  OfflineSpan = 0;
  LastOffline = Compare(before, TakeAwayState(gm), L);
  LastOffline.step = OfflineStep;
  LastOffline.awaySeconds = std::max(0.0, elapsed);
  const auto& made = gm.IdleMiningStatic.LastSessionResources;
  LastOffline.resourcesMade = std::any_of(made.begin(), made.end(), [](float v) { return v >= 1; });
  // Offers the player cannot send yet are not news.
  if (!gm.UnlockProgress.CheckUnlockBuilding(Building::Raids)) LastOffline.raidsOffered = 0;
  gm.Log().Info("LastSessionTime - " + FormatFloat(L));
  // Any absence of more than five minutes that brought something gets its welcome back.
  if (!neverAway && L > 300.0f && LastOffline.Any()) gm.Presentation.IdleMiningForm();
  OfflineContainerCount.Invoke();
}

}  // namespace korvanne
