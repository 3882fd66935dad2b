/*
 * Runs potion brewing, the boosts that potions give, and a separate free boost on a cooldown.
 * Brewing and potion boosts keep their state in the game record: a craft tick turns a paid brew
 * into a stocked potion, and using one starts a boost whose multiplier is folded into the shared
 * boost fields. The free boost lives in preferences instead, as seconds left plus a UTC reference
 * time, so both its phases can resume from stored values. Its two countdown sequences hand over to
 * each other through CheckBoost, which picks the phase from those values.
 */
#include "alchemy/Alchemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "kit/Format.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "record/Data.h"
#include "record/ResourcesS.h"

namespace korvanne {

namespace {
bool ValidPotion(int id) {
  return id >= 0 && id < AlchemyStatic::PotionsCount;
}
}  // namespace

// ---- Crafting ----

bool AlchemyStatic::isMaxCount(int id) const {
  return gm.Data.Record().Potions.at(id).count > maxCount - 1;
}

// The first reason found wins, so a full shelf is reported even while a brew is running. The id
// test has to come first because the later ones index the record with it.
AlchemyStatic::Refusal AlchemyStatic::CraftRefusal(int id) const {
  if (!ValidPotion(id)) return Refusal::NoPotion;
  if (isMaxCount(id)) return Refusal::Full;
  if (gm.Data.Record().Potions[id].State != Potion::PotionState::None) return Refusal::Brewing;
  auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id);
  if (!recipe) return Refusal::NoRecipe;
  if (!gm.ResourcesS.EnoughResources(recipe->Cost)) return Refusal::Short;
  return Refusal::None;
}

bool AlchemyStatic::CanCraft(int id) const {
  return CraftRefusal(id) == Refusal::None;
}

bool AlchemyStatic::CraftPotion(int id) {
  switch (CraftRefusal(id)) {
    case Refusal::NoPotion:
      gm.Log().Error("CraftPotion: no potion " + std::to_string(id));
      return false;
    case Refusal::Full:
      gm.Log().Info("Potion max count.");
      return false;
    case Refusal::Brewing:
      gm.Log().Info(FormatFloat(gm.Data.Record().Potions[id].CraftTime));
      gm.Log().Info("Already in crafting.");
      return false;
    case Refusal::NoRecipe:
      gm.Log().Error("CraftPotion: no recipe for potion " + std::to_string(id));
      return false;
    case Refusal::Short:
      gm.Log().Info("Not enought resources for this potion.");
      return false;
    case Refusal::None:
      break;
  }
  auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id);
  // Payment comes before any change to the potion, so a failed subtraction leaves it idle and
  // unchanged.
  if (!gm.ResourcesS.SubtractResources(recipe->Cost, ResourceSource::Alchemy)) return false;
  auto& p = gm.Data.EditRecord().Potions[id];
  p.State = Potion::PotionState::inProgress;
  p.CraftTime = recipe->CraftTime;
  gm.Log().Info("Potion start crafting.");
  return true;
}

// The time is tested before it is reduced, so completion falls on the tick after it reaches zero.
// With CraftTime 2 and value 1, two ticks bring it to 0 and the third finishes the brew.
void AlchemyStatic::UpdateTick(float value) {
  auto& potions = gm.Data.EditRecord().Potions;
  for (int id = 0; id < static_cast<int>(potions.size()); ++id) {
    if (potions[id].State != Potion::PotionState::inProgress) continue;
    bool finished = false;
    // The craft completes on the first tick that finds its time used up.
    if (potions[id].CraftTime > 0) {
      potions[id].CraftTime -= value;
    } else {
      CraftPotionEnd(id);
      finished = true;
    }
    CraftContainerCount.Invoke(finished);
  }
}

// Idle state and the new count are written before the event goes out, so listeners reading the
// record see the finished potion. Without a recipe the event is still raised, with bonus and cost
// left at their defaults.
void AlchemyStatic::CraftPotionEnd(int id) {
  auto& p = gm.Data.EditRecord().Potions.at(id);
  p.State = Potion::PotionState::None;
  p.count += 1;
  event::PotionCrafted e;
  e.potion = id;
  if (auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id)) {
    e.bonus = recipe->BonusType;
    e.cost = recipe->Cost;
  }
  gm.Events().PotionCrafted.Invoke(e);
}

bool AlchemyStatic::UsePotion(int id) {
  if (!ValidPotion(id)) {
    gm.Log().Error("UsePotion: no potion " + std::to_string(id));
    return false;
  }
  auto& p = gm.Data.EditRecord().Potions[id];
  if (p.count < 1) {
    gm.Log().Info("Not enought potions.");
    return false;
  }
  if (gm.AlchemyBoostStatic.isBoosted(id)) {
    gm.Log().Info("Already boosted.");
    return false;
  }
  auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id);
  if (!recipe) {
    gm.Log().Error("UsePotion: no recipe for potion " + std::to_string(id));
    return false;
  }
  // The checks above cover every reason the boost's own UsePotion has to refuse, so its result is
  // not tested after the potion is spent.
  p.count -= 1;
  gm.AlchemyBoostStatic.UsePotion(id);
  gm.Log().Info("Potion used.");
  gm.Events().PotionUsed.Invoke(event::PotionUsed{id, recipe->BonusType});
  return true;
}

// The first entry replaces the starting 0, so the result can be negative: times of -0.5 and -1
// give -0.5. Idle potions count too, with whatever time their last brew left; an empty list gives
// 0.
double AlchemyStatic::LatestPotionCraft() const {
  double latest = 0;
  bool any = false;
  for (const auto& p : gm.Data.Record().Potions) {
    latest = any ? std::max(latest, static_cast<double>(p.CraftTime)) : p.CraftTime;
    any = true;
  }
  return latest;
}

// ---- Potion boosts ----

bool AlchemyBoostStatic::isBoosted(int id) const {
  return gm.Data.Record().Potions.at(id).BoostTime > 0;
}

bool AlchemyBoostStatic::UsePotion(int id) {
  if (!ValidPotion(id) || isBoosted(id)) return false;
  auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id);
  if (!recipe) return false;
  gm.Data.EditRecord().Potions[id].BoostTime = recipe->BoostTime;
  UpdateBoost();
  return true;
}

// Rebuilds the multipliers from zero, which is how an expired boost drops out. Running speed
// boosts of 0.5 and 0.2 give 0.5. RageBoost is not reset here.
void AlchemyBoostStatic::UpdateBoost() {
  auto& b = gm.BoostStatic;
  b.ResetBoosts();
  const auto& potions = gm.Data.Record().Potions;
  for (int i = 0; i < static_cast<int>(potions.size()); ++i) {
    if (potions[i].BoostTime <= 0) continue;
    auto recipe = gm.ItemMapper.Data->GetPotionRecipe(i);
    if (!recipe) continue;
    // Boosts of one kind do not add up: the strongest running one counts.
    switch (recipe->BonusType) {
      case PotionBonus::Speed:
        b.SpeedBoost = std::max(b.SpeedBoost, recipe->BonusMultiplier);
        break;
      case PotionBonus::Power:
        b.PowerBoost = std::max(b.PowerBoost, recipe->BonusMultiplier);
        break;
      case PotionBonus::Resources:
        b.ResourcesBoost = std::max(b.ResourcesBoost, recipe->BonusMultiplier);
        break;
    }
  }
}

void AlchemyBoostStatic::UpdateTick(float /*value*/) {
  auto& potions = gm.Data.EditRecord().Potions;
  if (activeLogged_.size() < potions.size()) activeLogged_.resize(potions.size(), false);
  for (size_t i = 0; i < potions.size(); ++i) {
    auto& p = potions[i];
    if (p.BoostTime <= 0) {
      activeLogged_[i] = false;
      continue;
    }
    // Time is taken from the frame's delta, not from the argument. It must drop before UpdateBoost
    // runs, since that skips only potions at zero or below.
    p.BoostTime -= gm.GameTime.DeltaTime;
    if (p.BoostTime <= 0) {
      gm.Log().Info("Boost end.");
      activeLogged_[i] = false;
      UpdateBoost();
      BoostContainerCount.Invoke(true);
    } else {
      if (!activeLogged_[i]) gm.Log().Info("Boost active.");
      activeLogged_[i] = true;
      BoostContainerCount.Invoke(false);
    }
  }
}

// ---- Timed boost clock ----

void BoostStatic::ResetBoosts() {
  SpeedBoost = 0;
  PowerBoost = 0;
  ResourcesBoost = 0;
}

void BoostStatic::SetTime(DateTime time) {
  auto c = time.ToCivil();
  auto& prefs = gm.Prefs();
  prefs.SetInt("Year", c.Year);
  prefs.SetInt("Month", c.Month);
  prefs.SetInt("Day", c.Day);
  prefs.SetInt("Hour", c.Hour);
  prefs.SetInt("Minute", c.Minute);
  prefs.SetInt("Second", c.Second);
}

DateTime BoostStatic::GetTime() {
  auto& prefs = gm.Prefs();
  // Year 0 means no time is stored yet. The clock then starts now, so a first run begins with the
  // full cooldown ahead.
  if (prefs.GetInt("Year", 0) == 0) SetTime(gm.Clock().UtcNow());
  const int y = prefs.GetInt("Year"), mo = prefs.GetInt("Month"), d = prefs.GetInt("Day"),
            h = prefs.GetInt("Hour"), mi = prefs.GetInt("Minute"), s = prefs.GetInt("Second");
  if (auto t = DateTime::FromCivil(y, mo, d, h, mi, s)) return *t;
  // Edited preferences: start the clock afresh rather than fail every check.
  const DateTime now = gm.Clock().UtcNow();
  gm.Log().Warning("Boost clock " + std::to_string(y) + "-" + std::to_string(mo) + "-" +
                   std::to_string(d) + " " + std::to_string(h) + ":" + std::to_string(mi) + ":" +
                   std::to_string(s) + " is not a valid date; using the current time");
  SetTime(now);
  return now;
}

// Whole seconds since the reference time, negative if that lies in the future. The clamp comes
// before the cast because converting an out-of-range double to int is undefined.
int BoostStatic::CompareTime() {
  const double span = std::trunc(gm.Clock().UtcNow().SecondsSince(GetTime()));
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(span, lo, hi));
}

void BoostStatic::SetBoostedTime(int value) {
  gm.Prefs().SetInt("BoostTime", value);
}

int BoostStatic::GetBoostedTime() const {
  return gm.Prefs().GetInt("BoostTime", 0);
}

void BoostStatic::UpdateBoostTime(int value) {
  SetBoostedTime(value);
  curBoostTime = value;
  BoostsContainerCount.Invoke();
}

// Unlike the boost time, the wait is not stored: CheckBoost works it out again from the reference
// time.
void BoostStatic::UpdateWaitTime(int value) {
  curBoostCooldown = value;
  BoostsContainerCount.Invoke();
}

// ---- Timed boost countdowns ----

void Boosts::CheckBoost(bool activate) {
  countdown_.Stop();
  auto& b = gm.BoostStatic;
  if (b.GetBoostedTime() > 0) {
    countdown_ = gm.Scheduler().Start(BoostedTime());
    return;
  }
  const int elapsed = b.CompareTime();
  if (elapsed < b.boostCooldown) {
    countdown_ = gm.Scheduler().Start(yieldTime(b.boostCooldown - elapsed));
    return;
  }
  b.UpdateBoostTime(-1);
  if (activate) {
    // Must be stored before ActivateBoost, because BoostedTime reads its starting value from
    // preferences.
    b.UpdateBoostTime(b.boostTime);
    ActivateBoost();
  }
}

void Boosts::ActivateBoost() {
  gm.BoostStatic.SetTime(gm.Clock().UtcNow());
  countdown_ = gm.Scheduler().Start(BoostedTime());
}

// Stores the remaining seconds at every step, so an interrupted boost continues from there. Zero
// is shown for a second too: a start of 2 publishes 2, 1, 0 and ends after three waits.
Sequence Boosts::BoostedTime() {
  auto& b = gm.BoostStatic;
  int a = b.GetBoostedTime();
  while (true) {
    if (a < 0) {
      b.UpdateBoostTime(-1);
      // Moves the reference to the end of the boost, so the cooldown is counted from here and not
      // from activation.
      b.SetTime(gm.Clock().UtcNow());
      CheckBoost(false);
      co_return;
    }
    b.UpdateBoostTime(a);
    co_await WaitSeconds{1.0f};
    a -= 1;
  }
}

Sequence Boosts::yieldTime(int time) {
  auto& b = gm.BoostStatic;
  int i = time;
  while (true) {
    if (i < 0) {
      b.UpdateWaitTime(-1);
      // Measures the elapsed time again instead of relying on the count: if the clock was set back
      // meanwhile, another wait starts. Passing false leaves a ready boost unstarted.
      CheckBoost(false);
      co_return;
    }
    b.UpdateWaitTime(i);
    co_await WaitSeconds{1.0f};
    i -= 1;
  }
}

}  // namespace korvanne
