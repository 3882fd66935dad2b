// The village's history: hours and days roll over where the clock says, an absence lands in the
// hours it lasted, the rings stay bounded however long the game runs, the stored text reads back
// and a damaged one is refused whole, and a game keeps its history across restarts, exports and
// imports without the history ever costing the record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/GameEvents.h"
#include "game/TicksStatic.h"
#include "platform/Preferences.h"
#include "progression/History.h"
#include "record/Data.h"
#include "support/TestGame.h"
#include "ui/Transfer.h"
#include "ui/UI.h"

namespace korvanne::test {
namespace {

constexpr int64_t kHour = History::HourSeconds, kDay = History::DaySeconds;
constexpr int64_t kStart = 1'767'225'600;  // 2026-01-01T00:00:00Z, the test clock's start

Resources Wood(float n) {
  return Resources(n, 0, 0, 0, 0, 0);
}

float GainedWood(const std::deque<HistoryBucket>& ring, int64_t index) {
  const HistoryBucket* b = History::Find(ring, index);
  return b ? b->Gained().Wood() : 0.0f;
}

TEST(History, AmountsLandInTheirHourAndDayBySource) {
  History h;
  // The last second of an hour, the first of the next, the last of the day, the first of the
  // next day: four hours, two days.
  h.Add(kStart + kHour - 1, ResourceSource::Farming, Wood(1), {});
  h.Add(kStart + kHour, ResourceSource::Workers, Wood(2), {});
  h.Add(kStart + kDay - 1, ResourceSource::Market, Wood(4), Resources(0, 0, 0, 0, 9, 0));
  h.Add(kStart + kDay, ResourceSource::Chests, Wood(8), {});
  h.Add(kStart + kDay, ResourceSource::Chests, {}, {});  // nothing moved: no bucket
  const int64_t hour0 = kStart / kHour, day0 = kStart / kDay;
  ASSERT_EQ(h.Hourly().size(), 4u);
  EXPECT_EQ(GainedWood(h.Hourly(), hour0), 1);
  EXPECT_EQ(GainedWood(h.Hourly(), hour0 + 1), 2);
  EXPECT_EQ(GainedWood(h.Hourly(), hour0 + 23), 4);
  EXPECT_EQ(GainedWood(h.Hourly(), hour0 + 24), 8);
  ASSERT_EQ(h.Daily().size(), 2u);
  const HistoryBucket& first = h.Daily().front();
  EXPECT_EQ(first.index, day0);
  EXPECT_EQ(first.Gained().Wood(), 7);
  EXPECT_EQ(first.gained[static_cast<int>(ResourceSource::Workers)].Wood(), 2);
  EXPECT_EQ(first.spent[static_cast<int>(ResourceSource::Market)].Values(), 9);
  EXPECT_EQ(GainedWood(h.Daily(), day0 + 1), 8);
  // A late amount for an hour still in the week goes into that hour, in order.
  h.Add(kStart + 5 * kHour, ResourceSource::Raids, Wood(16), {});
  h.Add(kStart + 2 * kHour, ResourceSource::Raids, Wood(32), {});
  for (size_t i = 1; i < h.Hourly().size(); ++i)
    EXPECT_LT(h.Hourly()[i - 1].index, h.Hourly()[i].index);
  EXPECT_EQ(GainedWood(h.Hourly(), hour0 + 2), 32);
}

TEST(History, AnAbsenceIsSpreadOverTheHoursItLasted) {
  struct Case {
    const char* what;
    int64_t from, to;
    std::vector<std::pair<int64_t, float>> hours;  // hour after kStart, wood
    std::vector<std::pair<int64_t, float>> days;
  };
  const Case cases[] = {
      {"twelve whole hours",
       kStart,
       kStart + 12 * kHour,
       {{0, 100}, {5, 100}, {11, 100}},
       {{0, 1200}}},
      {"from half past, across midnight",
       kStart + kDay - 6 * kHour - kHour / 2,
       kStart + kDay + 5 * kHour + kHour / 2,
       {{17, 50}, {18, 100}, {23, 100}, {24, 100}, {29, 50}},
       {{0, 650}, {1, 550}}},
      {"a span of no length lands at its end",
       kStart + 3 * kHour,
       kStart + 3 * kHour,
       {{3, 1200}},
       {{0, 1200}}},
  };
  for (const Case& c : cases) {
    History h;
    h.AddSpread(c.from, c.to, ResourceSource::Workers, Wood(1200), {});
    float total = 0;
    for (const auto& b : h.Hourly()) total += b.Gained().Wood();
    EXPECT_NEAR(total, 1200, 0.01) << c.what;
    for (auto [hour, wood] : c.hours)
      EXPECT_NEAR(GainedWood(h.Hourly(), kStart / kHour + hour), wood, 0.01)
          << c.what << " " << hour;
    for (auto [day, wood] : c.days)
      EXPECT_NEAR(GainedWood(h.Daily(), kStart / kDay + day), wood, 0.01) << c.what << " " << day;
  }
}

TEST(History, RingsStayBoundedOverAThousandDays) {
  History h;
  for (int64_t hour = 0; hour < 1000 * 24; ++hour) {
    const int64_t at = kStart + hour * kHour;
    h.Add(at, static_cast<ResourceSource>(hour % ResourceSourceCount), Wood(1), Wood(0.5f));
    if (hour % 3 == 0) h.AddRun({at, 120, Wood(5), 2, 1, {3, 1, 1, 1, 1}});
  }
  // A long absence once more: only what the rings hold is walked.
  h.AddSpread(kStart, kStart + 5000 * kDay, ResourceSource::Workers, Wood(5000), {});
  EXPECT_EQ(h.Hourly().size(), History::Hours);
  EXPECT_EQ(h.Daily().size(), History::Days);
  EXPECT_EQ(h.LastRuns().size(), History::Runs);
  EXPECT_EQ(h.Hourly().back().index - h.Hourly().front().index + 1,
            static_cast<int64_t>(History::Hours));
  // Every source moved in every day: the largest the stored text gets.
  EXPECT_LT(h.ToText().size(), 200'000u);
  // An amount older than the ring's week is not kept.
  const size_t before = h.Hourly().size();
  h.Add(kStart, ResourceSource::Farming, Wood(1), {});
  EXPECT_EQ(h.Hourly().size(), before);
  EXPECT_NE(h.Hourly().front().index, kStart / kHour);
}

TEST(History, TheStoredTextReadsBackAsItWas) {
  History h;
  h.Add(kStart + 10, ResourceSource::Farming, Resources(0.1f, 2.5f, 3, 1e7f, 0, 1), {});
  h.Add(kStart + kDay + 10, ResourceSource::Upgrades, {}, Resources(40, 0, 12.25f, 0, 0, 0));
  h.AddRun({kStart + 5, 93.5, Resources(12, 3, 0, 0, 0, 1), 2, 1, {4, 2, 1, 1, 1}});
  History back;
  std::string why;
  ASSERT_TRUE(back.FromText(h.ToText(), why)) << why;
  EXPECT_EQ(back.ToText(), h.ToText());
  ASSERT_EQ(back.Hourly().size(), 2u);
  EXPECT_EQ(back.Hourly()[0].gained[0], h.Hourly()[0].gained[0]);
  ASSERT_EQ(back.LastRuns().size(), 1u);
  EXPECT_EQ(back.LastRuns()[0].levels, (std::vector<int>{4, 2, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(back.LastRuns()[0].seconds, 93.5);
}

TEST(History, ADamagedTextIsRefusedWholeAndChangesNothing) {
  std::ifstream in(std::string(KORVANNE_TEST_FIXTURES) + "/history/damaged.txt");
  ASSERT_TRUE(in) << "fixture missing";
  History h;
  h.Add(kStart, ResourceSource::Farming, Wood(3), {});
  const std::string kept = h.ToText();
  int cases = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    std::string why;
    EXPECT_FALSE(h.FromText(line.substr(tab + 1), why)) << line.substr(0, tab);
    EXPECT_FALSE(why.empty()) << line.substr(0, tab);
    EXPECT_EQ(h.ToText(), kept) << line.substr(0, tab);
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

// The game: the events feed the history, the save stores it beside the record, a restart reads
// it back; a damaged stored history costs one log line and nothing of the record.
TEST(HistoryInGame, FedByTheEventsSavedWithTheRecordAndReadAtTheNextStart) {
  TestGame t;
  GameManager& gm = t.Boot();
  gm.History.Clear();
  const int64_t start = static_cast<int64_t>(t.clock.UtcNow().ToUnixSeconds());
  ASSERT_EQ(start % kHour, 0) << "the test clock starts on the hour";
  gm.Events().ResourcesChanged.Invoke({ResourceSource::Farming, Wood(30), {}});
  gm.Events().RunEnded.Invoke({Resources(30, 4, 0, 0, 0, 0), 2, 1, 95.0});
  gm.Events().ResourcesChanged.Invoke({ResourceSource::Other, Wood(1e6f), {}});  // not play
  // While the return from an absence is counted, what it brought lands in the hours away.
  t.clock.Advance(3 * kHour);
  gm.TicksStatic.OfflineSpan = 2 * kHour;
  gm.Events().ResourcesChanged.Invoke({ResourceSource::Workers, Wood(200), {}});
  gm.TicksStatic.OfflineSpan = 0;
  const int64_t hour0 = start / kHour;
  EXPECT_EQ(GainedWood(gm.History.Hourly(), hour0), 30);
  EXPECT_NEAR(GainedWood(gm.History.Hourly(), hour0 + 1), 100, 0.01);
  EXPECT_NEAR(GainedWood(gm.History.Hourly(), hour0 + 2), 100, 0.01);
  ASSERT_EQ(gm.History.LastRuns().size(), 1u);
  EXPECT_EQ(gm.History.LastRuns()[0].start, start - 95);
  EXPECT_EQ(gm.History.LastRuns()[0].levels, gm.Data.Record().Levels);
  ASSERT_TRUE(gm.Data.SaveData());
  const std::string stored = gm.History.ToText();
  const std::string record = gm.Data.ToText();
  EXPECT_EQ(t.prefs->GetString(History::StoreKey, ""), stored);

  // The next start reads it back.
  auto prefs = t.Quit();
  TestGame again({.stored = std::move(prefs)});
  again.Boot();
  EXPECT_EQ(again.game->History.ToText(), stored);

  // A damaged history is dropped with one line; the record comes through whole.
  const Save before = again.save();
  auto damaged = again.Quit();
  damaged->Set(History::StoreKey, PrefValue{stored.substr(0, stored.size() / 2)});
  TestGame third({.stored = std::move(damaged)});
  third.Boot();
  EXPECT_TRUE(third.game->History.Empty());
  int told = 0;
  for (const auto& line : third.capture.Lines())
    told += line.Text.find("history could not be read") != std::string::npos;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(third.save().Levels, before.Levels);
  EXPECT_EQ(third.save().Resources, before.Resources);
  EXPECT_GE(third.save().revision, before.revision);
}

TEST(HistoryInGame, AnExportCarriesItAndAnImportRestoresIt) {
  TestGame from;
  from.Boot();
  from.game->History.Clear();
  from.save().Resources[0] = 4321;
  from.game->Events().ResourcesChanged.Invoke({ResourceSource::Chests, Wood(77), {}});
  from.game->Events().RunEnded.Invoke({Wood(12), 1, 0, 40.0});
  const std::string copy = from.game->UI_.Transfer.ExportText();
  const std::string history = from.game->History.ToText();

  auto import = [](const std::string& text) {
    auto to = std::make_unique<TestGame>();
    to->Boot();
    to->game->History.Clear();
    to->game->Events().ResourcesChanged.Invoke({ResourceSource::Market, Wood(5), {}});
    auto& transfer = to->game->UI_.Transfer;
    EXPECT_TRUE(transfer.OfferText(text));
    if (transfer.Preview()) {
      EXPECT_TRUE(transfer.Preview()->Press("Confirm", -1));
    }
    return to;
  };
  {
    auto to = import(copy);
    EXPECT_EQ(to->game->History.ToText(), history);
    // Stored with the imported record, so a restart keeps both.
    EXPECT_EQ(to->prefs->GetString(History::StoreKey, ""), history);
  }
  // An older copy without a history, and one whose history was damaged, still give their record;
  // the history kept here stays.
  nlohmann::json older = nlohmann::json::parse(copy);
  older.erase("history");
  older.erase("historySha256");
  nlohmann::json damaged = nlohmann::json::parse(copy);
  damaged["history"] = history.substr(0, history.size() - 3);
  for (const auto& [what, text] : {std::pair{"older", older.dump()}, {"damaged", damaged.dump()}}) {
    auto to = import(text);
    const auto& hourly = to->game->History.Hourly();
    ASSERT_EQ(hourly.size(), 1u) << what;
    EXPECT_EQ(hourly[0].Gained().Wood(), 5) << what;
    EXPECT_FLOAT_EQ(to->save().Resources[0], 4321) << what;
    EXPECT_EQ(to->save().Levels, from.save().Levels) << what;
  }
}

}  // namespace
}  // namespace korvanne::test
