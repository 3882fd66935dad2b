#include "ui/Statistics.h"

#include <algorithm>
#include <cmath>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Limits.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "progression/ExpirienceController.h"
#include "progression/History.h"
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
  float wait = 0;
  for (size_t k = 0; k < cost.size(); ++k) {
    const float lack = cost[k] - gm.ResourcesS.GetResource(static_cast<int>(k));
    if (lack <= 0) continue;
    const float rate = k < perSecond.size() ? perSecond[k] : 0.0f;
    if (rate <= 0) return -1;
    wait = std::max(wait, lack / rate);
  }
  return wait;
}

}  // namespace

VillageStatistics GatherStatistics(GameManager& gm) {
  const Save& r = gm.Data.Record();
  VillageStatistics s;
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
    if (id < IdleMiningStatic::BuildingsCount && static_cast<size_t>(id) < workers.size()) {
      for (float v : workers[id].tickResources) bs.perHour.push_back(v * IdleMiningStatic::Hour);
      bs.fed = static_cast<size_t>(id) < r.WorkersFood.size() && r.WorkersFood[id] > 0;
    }
    if (bs.available && !bs.top)
      if (auto cost = gm.ItemMapper.Data->GetUpgradeCost(b))
        bs.upgradeIn = TimeToPay(gm, *cost, perSecond);
    s.buildings.push_back(std::move(bs));
  }
  return s;
}

std::vector<std::vector<float>> GainedSeries(const History& h, bool daily, int64_t now) {
  const int64_t unit = daily ? History::DaySeconds : History::HourSeconds;
  const size_t points = daily ? History::Days : History::Hours;
  const auto& ring = daily ? h.Daily() : h.Hourly();
  const int64_t last = now >= 0 ? now / unit : -((-now + unit - 1) / unit);
  std::vector<std::vector<float>> out(Resources::Kinds, std::vector<float>(points, 0.0f));
  for (size_t p = 0; p < points; ++p) {
    const HistoryBucket* b = History::Find(ring, last - static_cast<int64_t>(points - 1 - p));
    if (!b) continue;
    const Resources g = b->Gained();
    for (size_t k = 0; k < Resources::Kinds; ++k) out[k][p] = g[k];
  }
  return out;
}

ChartAxis RoundAxis(float highest) {
  ChartAxis a;
  if (!(highest > 0) || !std::isfinite(highest)) highest = 1;
  // The step is 1, 2 or 5 times a power of ten, the smallest that reaches the top in four.
  const double magnitude = std::pow(10.0, std::floor(std::log10(highest / 4.0)));
  double step = magnitude;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * magnitude;
    if (step * 4 >= highest) break;
  }
  // Amounts read as whole numbers: a step below one would repeat its labels ("0, 0, 1").
  step = std::max(step, 1.0);
  // A float a hair over a round number (0.3f) still tops out at it.
  const int steps = static_cast<int>(std::ceil(highest / step - 1e-6));
  a.top = static_cast<float>(step * std::max(1, steps));
  for (int i = 0; i <= std::max(1, steps); ++i) a.ticks.push_back(static_cast<float>(step * i));
  return a;
}

namespace {

// "Wood 36, Stone 4.5": the kinds with an amount, in the player's language.
std::string AmountList(const UiTexts& t, const std::vector<float>& amounts) {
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
  PageLabels = {t.StatOverview, t.StatCharts};
  ModeLabels = {t.StatHourly, t.StatDaily};
  SetupCharts();
  Counters.clear();
  for (size_t i = 0; i < s.counters.size() && i < 9; ++i)
    Counters.emplace_back(t.StatCounters[i], std::to_string(s.counters[i].second));
  Counters.emplace_back(t.StatScore, std::to_string(s.score));
  Income = Fill(t.StatIncome, "{list}", AmountList(t, s.incomePerHour));
  Cards.clear();
  for (const auto& b : s.buildings) {
    Card c;
    c.name = gm.Localization.GetText(20000 + static_cast<int>(b.building)) + " — " + t.Level + " " +
             std::to_string(b.level + 1);
    if (!b.perHour.empty())
      c.production =
          Fill(t.StatMakes, "{list}", AmountList(t, b.fed ? b.perHour : std::vector<float>()));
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

void StatisticsUI::SetupCharts() {
  const UiTexts& t = gm.UI_.Texts;
  const int64_t now = static_cast<int64_t>(std::floor(gm.Clock().UtcNow().ToUnixSeconds()));
  Caption = daily ? t.StatPerDay : t.StatPerHour;
  RunsCaption = t.StatRuns;
  NoHistory = t.StatNoHistory;
  Chart = LineChart{};
  Chart.daily = daily;
  // The span shown starts at the oldest amount kept, at least a day (a week of days) back, so a
  // young village's first hours fill the chart rather than its last sliver.
  const auto series = GainedSeries(gm.History, daily, now);
  const size_t full = daily ? History::Days : History::Hours, least = daily ? 7 : 24;
  const int64_t unit = daily ? History::DaySeconds : History::HourSeconds;
  const auto& ring = daily ? gm.History.Daily() : gm.History.Hourly();
  const int64_t last = now >= 0 ? now / unit : -((-now + unit - 1) / unit);
  size_t points = least;
  if (!ring.empty() && ring.front().index <= last)
    points = static_cast<size_t>(
        std::min<int64_t>(last - ring.front().index + 1, static_cast<int64_t>(full)));
  points = std::clamp(points, least, full);
  float highest = 0;
  for (size_t k = 0; k < series.size(); ++k) {
    LineChart::Series line{
        static_cast<int>(k), t.Resources[k],
        std::vector<float>(series[k].end() - static_cast<long>(points), series[k].end()),
        hidden[k]};
    for (float v : line.values) {
      if (v > 0) Chart.empty = false;
      if (!line.hidden) highest = std::max(highest, v);
    }
    Chart.series.push_back(std::move(line));
  }
  Chart.axis = RoundAxis(highest);
  for (float v : Chart.axis.ticks) Chart.yLabels.push_back(CountSteps::Convert(v, t.Numbers));
  // Back from now: every six hours of the first two days, then each day; every fifth day of
  // the first month, then every fifteenth.
  const bool hoursAgo = !daily && points <= 48;
  const int step = hoursAgo ? 6 : daily ? (points <= 30 ? 5 : 15) : 24;
  for (int n = step; n < static_cast<int>(points); n += step) {
    const float at = 1.0f - static_cast<float>(n) / static_cast<float>(points - 1);
    const std::string count = std::to_string(daily || hoursAgo ? n : n / 24);
    Chart.xLabels.emplace_back(at, Fill(hoursAgo ? t.StatHoursAgo : t.StatDaysAgo, "{n}", count));
  }
  Chart.xLabels.emplace_back(1.0f, t.StatNow);

  Runs = RunBars{};
  float tallest = 0;
  const auto& runs = gm.History.LastRuns();
  // The run's number counts back from the record's count of runs.
  const long long first = gm.Data.Record().Runs - static_cast<long long>(runs.size()) + 1;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::vector<float> tally(runs[i].tally.begin(), runs[i].tally.end());
    // The legend hides a kind in the bars too.
    for (size_t k = 0; k < tally.size() && k < 6; ++k)
      if (hidden[k]) tally[k] = 0;
    float sum = 0;
    for (float v : tally) sum += std::max(0.0f, v);
    tallest = std::max(tallest, sum);
    Runs.tallies.push_back(std::move(tally));
    Runs.labels.push_back(std::to_string(std::max(1LL, first + static_cast<long long>(i))));
  }
  Runs.axis = RoundAxis(tallest);
  for (float v : Runs.axis.ticks) Runs.yLabels.push_back(CountSteps::Convert(v, t.Numbers));
}

std::vector<ButtonState> StatisticsUI::WindowButtons() const {
  std::vector<ButtonState> out = {
      {"Close", Look::Active}, {"Overview", Look::Active}, {"Charts", Look::Active}};
  if (page != Page::Charts) return out;
  out.push_back({"Hourly", Look::Active});
  out.push_back({"Daily", Look::Active});
  for (int k = 0; k < 6; ++k) out.push_back({"Series" + std::to_string(k), Look::Active});
  return out;
}

std::vector<std::string> StatisticsUI::WindowTexts() const {
  std::vector<std::string> out = {Title};
  if (page == Page::Charts) {
    out.push_back(Caption);
    if (Chart.empty) out.push_back(NoHistory);
    for (const auto& line : Chart.series)
      out.push_back(line.name + (line.hidden ? " (-)" : " (+)"));
    out.push_back(RunsCaption + ": " + std::to_string(Runs.tallies.size()));
    return out;
  }
  for (const auto& [label, value] : Counters) out.push_back(label + ": " + value);
  out.push_back(Income);
  return out;
}

std::vector<std::string> StatisticsUI::LotTexts(int lot) const {
  if (lot < 0 || static_cast<size_t>(lot) >= Cards.size()) return {};
  const Card& c = Cards[static_cast<size_t>(lot)];
  return {c.name, c.production, c.upgrade};
}

bool StatisticsUI::Press(const std::string& button, int lot) {
  if (lot >= 0) return false;
  ButtonState state;
  if (!FindButton(*this, button, lot, state)) return false;
  if (button == "Close") {
    Close();
  } else if (button == "Overview" || button == "Charts") {
    page = button == "Charts" ? Page::Charts : Page::Overview;
  } else if (button == "Hourly" || button == "Daily") {
    daily = button == "Daily";
  } else {
    const int k = button.back() - '0';
    hidden[k] = !hidden[k];
  }
  SetupCharts();
  return true;
}

}  // namespace korvanne
