// The record's field table: every member through write, read and merge; the writer's text
// against the texts the earlier writer produced; hostile numbers refused.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "alchemy/Alchemy.h"
#include "alchemy/RewardedAds.h"
#include "data/Limits.h"
#include "kit/Save.h"
#include "online/Online.h"
#include "support/TestGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

// The bounds in the record follow the rules' own limits.
static_assert(record::MaxPotionCount == AlchemyStatic::maxCount);
static_assert(record::MaxLockPicks == HuntsmansStatic::MaxPickLocks);
static_assert(record::MaxVillageBoost == RewardedAds::VillageBoostSeconds);
static_assert(record::MaxRaidRank == limits::MaxRaidRank);

// Every member with a value of its own, inside its bounds.
struct RecordMaker {
  std::mt19937_64 rng;
  explicit RecordMaker(uint64_t seed) : rng(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  float Float(float lo, float hi) {
    switch (rng() % 5) {
      case 0:
        return std::max(lo, std::min(hi, 0.0f));
      case 1: {  // any bit pattern inside the bounds
        float x;
        do {
          uint32_t b = static_cast<uint32_t>(rng());
          std::memcpy(&x, &b, 4);
        } while (!std::isfinite(x) || x < lo || x > hi || (x == 0 && std::signbit(x)));
        return x;
      }
      case 2:
        return std::floor(
            std::uniform_real_distribution<float>(std::max(lo, -1e6f), std::min(hi, 1e6f))(rng));
      default:
        return std::uniform_real_distribution<float>(std::max(lo, -1e7f), std::min(hi, 1e7f))(rng);
    }
  }
  std::string Text() {
    const char* parts[] = {"hint_", "a\"b", "\\", "\n\t", "\x01", "\xd0\x9f\xd1\x80", "/", "\x7f"};
    std::string s;
    for (int i = Int(1, 4); i > 0; --i) s += parts[rng() % 8];
    return s;
  }
  std::vector<float> Floats(size_t n, float lo = 0, float hi = FLT_MAX) {
    std::vector<float> v(n);
    for (auto& x : v) x = Float(lo, hi);
    return v;
  }

  Save Make() {
    Save s;
    s.UserId = Text();
    s.revision = rng() % 2 ? Int(1, 1000) : static_cast<int64_t>(rng() % record::MaxRevision) + 1;
    s.Resources = Floats(6);
    s.Expiriences = Floats(5);
    for (size_t k = 0; k < 5; ++k) s.Levels.push_back(Int(0, record::MaxLevel(k)));
    for (size_t b = 0; b < 14; ++b) s.BuildingLvls.push_back(Int(0, record::MaxBuildingLevel(b)));
    for (int i = 0; i < 5; ++i)
      s.Potions.push_back({Float(-1e9f, 1e9f), Float(-1e9f, 1e9f), Int(0, 5),
                           static_cast<Potion::PotionState>(Int(0, 1))});
    for (int i = Int(1, 4); i > 0; --i) s.Notifications.push_back(Text());
    for (int i = Int(1, 5); i > 0; --i)
      s.Raids.push_back({Int(0, 11), Float(-1e9f, 1e9f), Int(0, 999), Floats(6),
                         static_cast<Raid::Status_>(Int(0, 3))});
    for (int i = 0; i < 50; ++i)
      s.Huntsmans.push_back({Int(0, record::MaxChests), Int(0, 5), Float(-1e9f, 1e9f),
                             static_cast<Huntsman::Status_>(Int(0, 2))});
    s.Score = Int(0, record::MaxCounter);
    s.WorkersFood = Floats(6);
    s.PauseTime = PackTime(DateTime{static_cast<int64_t>(rng() % DateTime::MaxTicks)});
    s.VillageBoost = Float(-FLT_MAX, 600);
    s.Energy = Int(0, record::MaxEnergy);
    s.Prestige = Int(2, 9);
    for (int32_t* c : {&s.Sessions, &s.Runs, &s.ChestsGetted, &s.OpenChest, &s.OpenAllChests,
                       &s.RaidSended, &s.WorkersFeeded, &s.PotionUsed, &s.BuildingUpgraded})
      *c = Int(0, record::MaxCounter);
    return s;
  }
};

TEST(RecordTable, EveryMemberIsInTheTable) {
  // A member added to Save changes its size: give it a row in the field table (src/core/Save.cpp)
  // and a value in RecordMaker, then update this figure.
  EXPECT_EQ(sizeof(Save), 360u);
}

TEST(RecordTable, WriteReadWriteIsIdenticalAndMergeTakesEveryMember) {
  RecordMaker maker(7);
  for (int n = 0; n < 100; ++n) {
    Save s = maker.Make();
    std::string text = SaveToText(s);
    Save back = SaveFromText(text);
    ASSERT_EQ(SaveToText(back), text);
    // Every stored number reads back to the same bits.
    ASSERT_EQ(back.revision, s.revision);
    ASSERT_EQ(back.PauseTime, s.PauseTime);
    ASSERT_EQ(0, std::memcmp(back.Resources.data(), s.Resources.data(), 6 * sizeof(float)));
    ASSERT_EQ(back.VillageBoost, s.VillageBoost);
    ASSERT_EQ(back.Huntsmans, s.Huntsmans);
    ASSERT_EQ(back.Potions, s.Potions);
    ASSERT_EQ(back.Raids, s.Raids);
    ASSERT_EQ(back.Notifications, s.Notifications);

    // The merge takes every member except the identifier and Prestige.
    test::TestGame t;
    t.game->Constants.Setup();
    t.game->Data.Initialize();
    const std::string id = t.save().UserId;
    t.game->Data.Load(text);
    ASSERT_FALSE(t.capture.Contains(LogLevel::Error, "not loaded")) << text;
    Save expected = s;
    expected.UserId = id;
    expected.Prestige = 1;
    ASSERT_EQ(t.game->Data.ToText(), SaveToText(expected));
    ASSERT_EQ(t.save().Enemies[0].Score, 0);  // the rival list is not stored
  }
}

// The texts agree but for numbers the earlier writer spelled with more digits than the float
// needs: there the new one is shorter and names the same 32-bit float.
void ExpectSameButShorterFloats(const std::string& now, const std::string& earlier) {
  auto tokens = [](const std::string& t) {
    std::vector<std::string> out(1);
    for (char c : t) {
      if (std::strchr(",:{}[]", c)) {
        out.push_back(std::string(1, c));
        out.emplace_back();
      } else {
        out.back() += c;
      }
    }
    return out;
  };
  const auto a = tokens(now), b = tokens(earlier);
  ASSERT_EQ(a.size(), b.size()) << now;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    EXPECT_LT(a[i].size(), b[i].size()) << a[i] << " for " << b[i];
    EXPECT_EQ(std::strtof(a[i].c_str(), nullptr), std::strtof(b[i].c_str(), nullptr))
        << a[i] << " for " << b[i];
  }
}

TEST(RecordTable, TextIsTheEarlierWritersText) {
  // Records written by the earlier tree-building writer: the stored form keeps its bytes, except
  // where that writer printed a float with more digits than its shortest form.
  std::ifstream in(std::string(KORVANNE_TEST_FIXTURES) + "/core/records_old_writer.txt");
  std::string line;
  int lines = 0, same = 0;
  while (std::getline(in, line)) {
    ++lines;
    const std::string now = SaveToText(SaveFromText(line));
    same += now == line;
    ExpectSameButShorterFloats(now, line);
  }
  EXPECT_EQ(lines, 25);
  EXPECT_GE(same, 24);
  const std::pair<float, const char*> floats[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {0x1.99999ap-4f, "0.1"},
      {0x1.555556p-2f, "0.33333334"},
      {10.0f, "10"},
      {16777217.0f, "16777216"},
      {0x1.e240cap+16f, "123456.79"},
      {1e15f, "1e+15"},
      {1e14f, "100000000000000"},
      {3.4e38f, "3.4e+38"},
      {FLT_MAX, "3.4028235e+38"},
      {1e-5f, "1e-05"},
      {1e-4f, "0.0001"},
      {-2.5f, "-2.5"},
      {1e-30f, "1e-30"},
      {0x1.884p-139f, "2.199e-42"},       // below the normal range
      {6.5577073e+19f, "6.5577073e+19"},  // the earlier writer: 6.5577072999999996e+19
      {33752352.0f, "33752352"},          // whole: the exact value where it is no longer
      {3.4e10f, "34000000000"},
      {FLT_MIN, "1.1754944e-38"},
  };
  for (auto [v, want] : floats) {
    std::string got;
    AppendFloat(got, v);
    EXPECT_EQ(got, want) << v;
  }
}

TEST(RecordTable, EveryFloatReadsBackThroughADouble) {
  // As the reader takes them: a double, then the nearest float. A spread of bit patterns over
  // the whole range, and the one float whose shortest text would land on its neighbour.
  std::vector<uint32_t> patterns = {0x15ae43fdu, 0x95ae43fdu, 0x00000001u, 0x7f7fffffu};
  for (uint64_t b = 1; b < 0x7f800000u; b += 40009) {
    patterns.push_back(static_cast<uint32_t>(b));
    patterns.push_back(static_cast<uint32_t>(b) | 0x80000000u);
  }
  for (uint32_t b : patterns) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    std::string text;
    AppendFloat(text, v);
    EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), v) << text;
  }
}

TEST(RecordTable, HostileNumbersAreRefusedAndChangeNothing) {
  const char* hostile[] = {
      R"({"revision":9,"VillageBoost":1e39})",  // beyond a 32-bit float
      R"({"revision":9,"Resources":[1e39]})",
      R"({"revision":9,"Resources":[1e400]})",    // beyond a double
      R"({"revision":9,"Resources":[-3.4e38]})",  // resources are never negative
      R"({"revision":9,"Expiriences":[-1]})",
      R"({"revision":9,"Levels":[2147483647]})",
      R"({"revision":9,"Levels":[56]})",                           // past the level table
      R"({"revision":9,"BuildingLvls":[11]})",                     // past the building's table
      R"({"revision":9,"BuildingLvls":[0,0,0,0,0,0,0,0,0,0,6]})",  // the market stops at 5
      R"({"revision":9,"BuildingLvls":[0,0,0,0,0,1]})",            // 5-9 name no building
      R"({"revision":9,"Energy":2147483647})",
      R"({"revision":9,"Energy":-1})",
      R"({"revision":9,"Potions":[{"count":6}]})",
      R"({"revision":9,"Potions":[{"BoostTime":1e38}]})",
      R"({"revision":9,"Huntsmans":[{"LockPicks":6}]})",
      R"({"revision":9,"Huntsmans":[{"Chests":-1}]})",
      R"({"revision":9,"Huntsmans":[{"Chests":2147483647}]})",
      R"({"revision":9,"Raids":[{"Rank":12}]})",
      R"({"revision":9,"Raids":[{"Resources":[-1]}]})",
      R"({"revision":9,"Score":2147483647})",
      R"({"revision":9,"Sessions":-1})",
      R"({"revision":9007199254740993})",  // past 2^53
      R"({"revision":-1})",
      R"({"revision":9,"PauseTime":4611686018427387903})",  // no calendar date
      R"({"revision":9,"WorkersFood":[1e39]})",
  };
  for (const char* text : hostile) {
    EXPECT_THROW(SaveFromText(text), SaveFormatError) << text;
    test::TestGame t;
    t.game->Constants.Setup();
    t.game->Data.Initialize();
    std::string before = t.game->Data.ToText();
    t.game->Data.Load(text);
    EXPECT_EQ(t.game->Data.ToText(), before) << text;
    EXPECT_TRUE(t.capture.Contains(LogLevel::Error, "Save record not loaded")) << text;
    EXPECT_FALSE(GameServicesManager::CheckCloudRecord(text).empty()) << text;
  }
  // The bounds themselves are fine.
  EXPECT_NO_THROW(SaveFromText(
      R"({"revision":9007199254740992,"Resources":[3.4028235e+38,0],"VillageBoost":-3.4e38,)"
      R"("Levels":[55,55,55,55,55],"BuildingLvls":[10,10,10,10,10,0,0,0,0,0,5,5,10,10],)"
      R"("Energy":1000,"Potions":[{"count":5,"BoostTime":-0.5}]})"));
}

TEST(RecordTable, WriterNeverWritesWhatTheReaderRefuses) {
  Save s = RecordMaker(3).Make();
  s.Resources = {INFINITY, -INFINITY, NAN, -5.0f, 1.5f, FLT_MAX};
  s.VillageBoost = INFINITY;
  s.Levels = {99, -3, 5, 5, 5};
  s.BuildingLvls.assign(14, 77);
  s.Energy = 1 << 30;
  s.Potions[0].count = -2;
  s.Potions[1].State = static_cast<Potion::PotionState>(9);
  s.Huntsmans[0].LockPicks = 1000;
  s.revision = INT64_MAX;
  s.PauseTime = (int64_t{1} << 62) - 1;
  s.UserId = "bad \xff byte";
  std::string text = SaveToText(s);
  Save back;
  ASSERT_NO_THROW(back = SaveFromText(text)) << text;
  EXPECT_EQ(back.Resources, (std::vector<float>{FLT_MAX, 0, 0, 0, 1.5f, FLT_MAX}));
  EXPECT_EQ(back.VillageBoost, 600.0f);
  EXPECT_EQ(back.Levels, (std::vector<int32_t>{55, 0, 5, 5, 5}));
  EXPECT_EQ(back.BuildingLvls[0], 10);
  EXPECT_EQ(back.BuildingLvls[5], 0);
  EXPECT_EQ(back.BuildingLvls[11], 5);
  EXPECT_EQ(back.Energy, record::MaxEnergy);
  EXPECT_EQ(back.Potions[0].count, 0);
  EXPECT_EQ(back.Huntsmans[0].LockPicks, 5);
  EXPECT_EQ(back.revision, record::MaxRevision);
  EXPECT_EQ(back.PauseTime, 0);
  EXPECT_EQ(back.UserId, "bad \xEF\xBF\xBD byte");
}

TEST(RecordTable, RevisionStopsAtItsBound) {
  test::TestGame t;
  t.game->Constants.Setup();
  t.game->Data.Initialize();
  t.game->Data.Load(R"({"revision":9007199254740992})");
  t.game->Data.SaveData();
  EXPECT_EQ(t.save().revision, record::MaxRevision);
  // What was stored still reads, so the next start and the cloud still take it.
  EXPECT_TRUE(GameServicesManager::CheckCloudRecord(t.prefs->GetString("Save")).empty());
}

}  // namespace
}  // namespace korvanne
