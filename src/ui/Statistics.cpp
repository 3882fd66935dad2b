/*
 * Collects the village's figures from the game's controllers and the record, then turns them into
 * the texts of the statistics window. GatherStatistics does the reading and arithmetic, and
 * StatisticsUI::Setup formats its result into a title, counters, an income line and one card per
 * building. The window methods hand out those stored strings, so what is shown is a snapshot that
 * stays the same until Setup runs again.
 */
#include "ui/Statistics.h"

#include <algorithm>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Limits.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/Counters.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// Seconds until `cost` is in the stock at `perSecond`; 0 when it is already, -1 never.
float TimeToPay(GameManager& gm, const std::vector<float>& cost,
                const std::vector<float>& perSecond) {
  // Resources accumulate side by side, so the longest single wait decides. Lacking 10 at 2 per
  // second and 30 at 3 per second gives max(5, 10) = 10 seconds.
  float wait = 0;
  for (size_t k = 0; k < cost.size(); ++k) {
    const float lack = cost[k] - gm.ResourcesS.GetResource(static_cast<int>(k));
    if (lack <= 0) continue;
    const float rate = k < perSecond.size() ? perSecond[k] : 0.0f;
    // One lacking resource without income puts the whole cost out of reach, however soon the
    // others arrive. A resource beyond the end of perSecond counts as having none.
    if (rate <= 0) return -1;
    wait = std::max(wait, lack / rate);
  }
  return wait;
}

}  // namespace

VillageStatistics GatherStatistics(GameManager& gm) {
  const Save& r = gm.Data.Record();
  VillageStatistics s;
  // The order matters: Setup pairs these entries with StatCounters by position, so a counter added
  // or moved here needs its label at the same place.
  s.counters = {{"Sessions", r.Sessions},
                {"Runs", r.Runs},
                {"ChestsGetted", r.ChestsGetted},
                {"OpenChest", r.OpenChest},
                {"OpenAllChests", r.OpenAllChests},
                {"RaidSended", r.RaidSended},
                {"WorkersFeeded", r.WorkersFeeded},
                {"PotionUsed", r.PotionUsed},
                {"BuildingUpgraded", r.BuildingUpgraded}};
  for (ExperienceKind k : limits::kAllExperience)
    s.levels.push_back(gm.ExpirienceController.GetLVL(k));
  s.score = r.Score;
  // These rates stay per second for TimeToPay further down; the copy in the result is scaled to an
  // hour.
  const std::vector<float> perSecond = gm.UI_.VillageUI.Nudge.Income();
  for (float v : perSecond) s.incomePerHour.push_back(v * IdleMiningStatic::Hour);

  const auto& workers = gm.IdleMiningStatic.Workers;
  for (Building b : limits::kAllBuildings) {
    BuildingStatistics bs;
    bs.building = b;
    bs.level = gm.VillageStatic.GetLevel(b);
    bs.available = gm.UnlockProgress.CheckUnlockBuilding(b);
    bs.top = gm.VillageBuildings.AtTopLevel(b);
    const int id = static_cast<int>(b);
    // The building's number doubles as its index into the workers. A building outside that range
    // keeps an empty perHour, which Setup takes as a sign to write no production line.
    if (id < IdleMiningStatic::BuildingsCount && static_cast<size_t>(id) < workers.size()) {
      for (float v : workers[id].tickResources) bs.perHour.push_back(v * IdleMiningStatic::Hour);
      bs.fed = static_cast<size_t>(id) < r.WorkersFood.size() && r.WorkersFood[id] > 0;
    }
    // The wait is worked out only for an open building below its top level that has an upgrade
    // cost. Setup therefore tests available and top before it looks at upgradeIn.
    if (bs.available && !bs.top)
      if (auto cost = gm.ItemMapper.Data->GetUpgradeCost(b))
        bs.upgradeIn = TimeToPay(gm, *cost, perSecond);
    s.buildings.push_back(std::move(bs));
  }
  return s;
}

namespace {

// "Wood 36, Stone 4.5": the kinds with an amount, in the player's language.
std::string AmountList(const UiTexts& t, const std::vector<float>& amounts) {
  // The position in the list is the resource's number and picks its name, with six at most. The
  // separator depends on the text so far, not on k, so skipped kinds leave no stray comma.
  std::string out;
  for (size_t k = 0; k < amounts.size() && k < 6; ++k) {
    if (amounts[k] <= 0) continue;
    if (!out.empty()) out += ", ";
    out += t.Resources[k] + " " + CountSteps::Convert(amounts[k], t.Numbers);
  }
  return out.empty() ? t.StatNothing : out;
}

}  // namespace

void StatisticsUI::Setup() {
  const UiTexts& t = gm.UI_.Texts;
  const VillageStatistics s = GatherStatistics(gm);
  Title = t.StatisticsTitle;
  // Counters and Cards are emptied before being filled, as Setup can run repeatedly and would
  // otherwise append a second set.
  Counters.clear();
  for (size_t i = 0; i < s.counters.size() && i < 9; ++i)
    Counters.emplace_back(t.StatCounters[i], std::to_string(s.counters[i].second));
  Counters.emplace_back(t.StatScore, std::to_string(s.score));
  Income = Fill(t.StatIncome, "{list}", AmountList(t, s.incomePerHour));
  Cards.clear();
  for (const auto& b : s.buildings) {
    Card c;
    // The stored level counts from 0 and the player sees it from 1, so level 0 is shown as 1. The
    // name's text id is 20000 plus the building's number.
    c.name = gm.Localization.GetText(20000 + static_cast<int>(b.building)) + " — " + t.Level + " " +
             std::to_string(b.level + 1);
    // A building whose workers aren't fed passes an empty list, which AmountList turns into the
    // "nothing" text, even though its rates are known.
    if (!b.perHour.empty())
      c.production =
          Fill(t.StatMakes, "{list}", AmountList(t, b.fed ? b.perHour : std::vector<float>()));
    // The order of these tests carries meaning: upgradeIn counts only once the first two are ruled
    // out. Then 0 is affordable now, a negative value is never, and a positive one is a wait in
    // seconds.
    if (!b.available)
      c.upgrade = t.StatNotOpen;
    else if (b.top)
      c.upgrade = t.StatTop;
    else if (b.upgradeIn == 0)
      c.upgrade = t.StatNextNow;
    else if (b.upgradeIn < 0)
      c.upgrade = t.StatNextNever;
    else
      c.upgrade = Fill(t.StatNextIn, "{time}", TimeCalc::ConvertToTime(b.upgradeIn, t.Numbers));
    Cards.push_back(std::move(c));
  }
}

std::vector<std::string> StatisticsUI::WindowTexts() const {
  std::vector<std::string> out = {Title};
  for (const auto& [label, value] : Counters) out.push_back(label + ": " + value);
  out.push_back(Income);
  return out;
}

// A valid row gives three texts in a fixed order, and production may be empty among them.
std::vector<std::string> StatisticsUI::LotTexts(int lot) const {
  if (lot < 0 || static_cast<size_t>(lot) >= Cards.size()) return {};
  const Card& c = Cards[static_cast<size_t>(lot)];
  return {c.name, c.production, c.upgrade};
}

// Close belongs to the window itself, so it is accepted only with a negative lot.
bool StatisticsUI::Press(const std::string& button, int lot) {
  if (button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

}  // namespace korvanne
