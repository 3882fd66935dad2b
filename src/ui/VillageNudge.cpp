/*
 * Boils the village's state down to one suggested action and a forecast for the next upgrade.
 * Update first refreshes the remembered run tally, then turns Income into waiting times through
 * LookAhead, and settles on a single action in the order upgrade, feed, raid, brew. Press later
 * acts on the action and building that the last Update left behind, so it does nothing useful
 * before an Update has run.
 */
#include "ui/VillageNudge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "farming/Location.h"
#include "game/GameManager.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// The order settles ties: LookAhead compares with a strict less-than, so of two equally good
// buildings the earlier one here wins.
constexpr Building kBuildings[] = {Building::Sawmill, Building::Houses,  Building::Herbalist,
                                   Building::Quarry,  Building::Fishery, Building::Huntsmans,
                                   Building::Raids,   Building::Alchemy, Building::Market};

// What an upgrade costs now; nothing while the building is locked or at its top level.
std::optional<std::vector<float>> UpgradeCost(GameManager& gm, Building b) {
  // An empty result makes LookAhead pass over the building entirely, so it is neither payable nor
  // next.
  if (!gm.UnlockProgress.CheckUnlockBuilding(b) || gm.VillageBuildings.AtTopLevel(b))
    return std::nullopt;
  return gm.ItemMapper.Data->GetUpgradeCost(b);
}

// Kinds count one for one: a cost of 30 of one and 10 of another totals 40. This ranks payable
// upgrades and says nothing about whether they are payable.
float Total(const std::vector<float>& v) {
  float t = 0;
  for (float x : v) t += x;
  return t;
}

}  // namespace

std::string NextLevelName(GameManager& gm, Building b) {
  // Stored levels start at 0 and panels show them plus one, so the upgrade's result is plus two:
  // stored 0 is shown as 1 and named here with 2.
  return gm.Localization.GetText(20000 + static_cast<int>(b)) + " " +
         std::to_string(gm.VillageStatic.GetLevel(b) + 2);
}

UpgradeOutlook LookAhead(GameManager& gm, const std::vector<float>& perSecond) {
  UpgradeOutlook o;
  float cheapest = std::numeric_limits<float>::max();
  float soonest = std::numeric_limits<float>::max();
  float leastMissing = std::numeric_limits<float>::max();
  for (Building b : kBuildings) {
    auto cost = UpgradeCost(gm, b);
    if (!cost) continue;
    // A payable building competes for `affordable` alone; skipping the rest keeps it out of
    // `next`.
    if (gm.ResourcesS.EnoughResources(*cost)) {
      if (Total(*cost) < cheapest) {
        cheapest = Total(*cost);
        o.affordable = b;
      }
      continue;
    }
    // Until the slowest missing kind is in: with no income of one, never at this rate.
    float wait = 0, missing = 0;
    // Kinds come in side by side, so the slowest decides: lacking 30 at 0.5 per second and 10 at
    // 0.1 gives waits of 60 and 100, and the result is 100. If several kinds have no income, the
    // last one is reported.
    int unreachable = -1;
    for (size_t k = 0; k < cost->size(); ++k) {
      const float lack = (*cost)[k] - gm.ResourcesS.GetResource(static_cast<int>(k));
      if (lack <= 0) continue;
      missing += lack;
      const float rate = k < perSecond.size() ? perSecond[k] : 0.0f;
      if (rate <= 0)
        unreachable = static_cast<int>(k);
      else
        wait = std::max(wait, lack / rate);
    }
    // The largest float puts an unreachable upgrade behind any with a finite wait. Among
    // unreachable ones the waits are equal, so the smallest total lack decides, which is also how
    // the first one gets in against the starting values.
    if (unreachable >= 0) wait = std::numeric_limits<float>::max();
    if (wait < soonest || (wait == soonest && missing < leastMissing)) {
      soonest = wait;
      leastMissing = missing;
      o.next = b;
      // The sentinel wait is for comparing only; callers see -1 together with a valid missingKind.
      o.seconds = unreachable >= 0 ? -1.0f : wait;
      o.missingKind = unreachable;
    }
  }
  return o;
}

// The rate vector has a slot for each resource kind, and shorter source lists simply add nothing
// to the remaining slots.
std::vector<float> VillageNudge::Income() const {
  std::vector<float> rate(ResourcesTypesCount, 0.0f);
  const auto& food = gm.Data.Record().WorkersFood;
  const auto& workers = gm.IdleMiningStatic.Workers;
  for (size_t i = 0; i < workers.size() && i < food.size(); ++i) {
    if (food[i] <= 0) continue;
    for (size_t k = 0; k < rate.size() && k < workers[i].tickResources.size(); ++k)
      rate[k] += workers[i].tickResources[k];
  }
  // Spreads the last run over the time one energy takes: a tally of 60 with a period of 300 adds
  // 0.2 per second. The check avoids dividing by zero, and until a run has been seen lastRun_ is
  // empty and adds nothing.
  const float period = gm.Energy.GetDefaultRestoreTime();
  if (period > 0)
    for (size_t k = 0; k < rate.size() && k < lastRun_.size(); ++k) rate[k] += lastRun_[k] / period;
  return rate;
}

void VillageNudge::Update() {
  const UiTexts& t = gm.UI_.Texts;
  // A run's tally stays until the next run starts; remember it for the income.
  const auto& tally = gm.ResourcesS.LastResources;
  // A tally without a positive amount is ignored, so the reset at a run's start does not wipe the
  // income estimate.
  if (std::any_of(tally.begin(), tally.end(), [](float v) { return v > 0; })) lastRun_ = tally;

  OutOfEnergy = gm.Energy.EnergyCounter() < 1;
  NextRun.text = Fill(t.OutOfEnergy, "{time}",
                      TimeCalc::ConvertToTime(std::max(gm.Energy.RestoreTime(), 0.0f), t.Numbers));

  // Has to follow the tally update above, since Income reads lastRun_.
  const UpgradeOutlook o = LookAhead(gm, Income());
  // Starts from nothing on each refresh so that a suggestion that no longer holds disappears.
  // `building` keeps its old value, which matters only for Upgrade and Feed, and both set it.
  action = Action::None;
  ActionText.text.clear();
  if (o.affordable) {
    action = Action::Upgrade;
    building = *o.affordable;
    ActionText.text = Fill(t.DoUpgrade, "{name}", NextLevelName(gm, building));
  }
  // Workers with nothing to eat, and an hour of food the player can pay.
  const auto& food = gm.Data.Record().WorkersFood;
  const auto& workers = gm.IdleMiningStatic.Workers;
  // The loop condition gives a payable upgrade precedence and also ends the search at the first
  // match. The index serves both as the workers' slot and as the Building value.
  for (size_t i = 0; action == Action::None && i < workers.size() && i < food.size(); ++i) {
    if (workers[i].count <= 0 || food[i] > 0 ||
        !gm.ResourcesS.EnoughResources(workers[i].ResourcesCost))
      continue;
    action = Action::Feed;
    building = static_cast<Building>(i);
    ActionText.text =
        Fill(t.DoFeed, "{name}", gm.Localization.GetText(20000 + static_cast<int>(building)));
  }
  if (action == Action::None && gm.UnlockProgress.CheckUnlockBuilding(Building::Raids))
    for (const Raid& r : gm.Data.Record().Raids) {
      if (r.Status != Raid::Status_::Ready) continue;
      // A rank may have no terms, so the result is tested before its cost is read. The first ready
      // raid that can be paid is enough, as the text names no particular raid.
      auto terms = gm.ItemMapper.Data->GetRaidTerms(r.Rank);
      if (!terms || !gm.ResourcesS.EnoughResources(terms->Cost)) continue;
      action = Action::Raid;
      ActionText.text = t.DoRaid;
      break;
    }
  if (action == Action::None && gm.UnlockProgress.CheckUnlockBuilding(Building::Alchemy)) {
    const auto& potions = gm.Data.Record().Potions;
    // Bounded by the record's list as well as the potion count, because the record may hold fewer
    // entries. A potion qualifies when it is idle, below its maximum count and payable.
    for (int id = 0; id < AlchemyStatic::PotionsCount && id < static_cast<int>(potions.size());
         ++id) {
      if (potions[id].State != Potion::PotionState::None || gm.AlchemyStatic.isMaxCount(id) ||
          !gm.ResourcesS.EnoughResources(gm.ItemMapper.Data->GetPotionResources(id)))
        continue;
      action = Action::Brew;
      ActionText.text = t.DoBrew;
      break;
    }
  }

  NextUpgrade.text.clear();
  // Shown independently of the action, so a suggestion to feed can stand beside the forecast.
  if (o.next) {
    // Rounding up turns 12.2 seconds into 13 and keeps a short remaining wait from becoming 0. In
    // the other branch LookAhead has set missingKind, so it can index the resource names.
    if (o.seconds >= 0)
      NextUpgrade.text = Fill(Fill(t.NextUpgradeIn, "{name}", NextLevelName(gm, *o.next)), "{time}",
                              TimeCalc::ConvertToTime(std::ceil(o.seconds), t.Numbers));
    else
      NextUpgrade.text = Fill(Fill(t.NextUpgradeNeeds, "{name}", NextLevelName(gm, *o.next)),
                              "{kind}", t.Resources[o.missingKind]);
  }
}

bool VillageNudge::Press() {
  switch (action) {
    case Action::Upgrade:
    case Action::Feed: {
      VillageClicker* k = gm.LocationControll_.VillageControll.VillageButtons.Find(building);
      if (!k) return false;
      // Clicked toggles, so calling it on an open panel would close it. When it opens this one, it
      // also closes the others. The tab is chosen afterwards because opening restores the tab used
      // last.
      if (!k->opened) k->Clicked();
      if (action == Action::Feed)
        k->OpenTabWorkes();
      else
        k->OpenTabGeneral();
      return true;
    }
    case Action::Raid:
      gm.UI_.OpenRaids(-1);
      return true;
    case Action::Brew:
      gm.UI_.OpenAlchemy();
      return true;
    case Action::None:
      return false;
  }
  return false;
}

}  // namespace korvanne
