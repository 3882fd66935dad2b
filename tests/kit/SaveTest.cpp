/*
 * Pins the stored form of the save record: which members are written, in what order, and which
 * texts the reader refuses. The first test boots a game and reads the text it would store, while
 * the number and type tests call SaveToText and SaveFromText directly. A refusal shows as a
 * SaveFormatError. The last tests cover the packed 64-bit time and the ISO date parser that
 * supplies its values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kit/Save.h"
#include "record/Data.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

using nlohmann::json;
using test::TestGame;

TEST(SaveRecord, FreshRecordStoredForm) {
  TestGame t;
  t.game->Constants.Setup();
  t.game->Data.Initialize();
  json j = json::parse(t.game->Data.ToText());
  EXPECT_EQ(j["Potions"].size(), 5u);
  EXPECT_EQ(j["Huntsmans"].size(), 50u);
  for (auto& h : j["Huntsmans"])
    EXPECT_EQ(h, json::parse(R"({"Chests":0,"LockPicks":0,"CraftTime":0,"Status":0})"));
  for (auto& p : j["Potions"])
    EXPECT_EQ(p, json::parse(R"({"BoostTime":0,"CraftTime":0,"count":0,"State":0})"));
  EXPECT_FALSE(j.contains("Enemies"));
  EXPECT_FALSE(j.contains("InitiateTime"));
  EXPECT_EQ(j["Energy"], 10);
  EXPECT_EQ(j["Prestige"], 1);
  EXPECT_EQ(j["UserId"].get<std::string>().size(), 36u);
  // Members in declaration order, compact.
  std::vector<std::string> order;
  // The default json type sorts its keys, so the written order can be seen only through
  // ordered_json.
  auto ordered = nlohmann::ordered_json::parse(t.game->Data.ToText());
  for (auto& [k, v] : ordered.items()) order.push_back(k);
  std::vector<std::string> expected = {
      "UserId",        "revision",    "Resources",     "Expiriences",  "Levels",
      "BuildingLvls",  "Potions",     "Notifications", "Raids",        "Huntsmans",
      "Score",         "WorkersFood", "PauseTime",     "VillageBoost", "Energy",
      "Prestige",      "Sessions",    "Runs",          "ChestsGetted", "OpenChest",
      "OpenAllChests", "RaidSended",  "WorkersFeeded", "PotionUsed",   "BuildingUpgraded"};
  EXPECT_EQ(order, expected);
  // The search covers the whole text, strings included, so it holds because a fresh record has no
  // text with a space.
  EXPECT_EQ(t.game->Data.ToText().find('\n'), std::string::npos);
  EXPECT_EQ(t.game->Data.ToText().find(' '), std::string::npos);
}

TEST(SaveRecord, NumbersRoundTripExactly) {
  Save s;
  // 2^53 - 1, one below the highest revision the reader accepts.
  s.revision = (int64_t{1} << 53) - 1;
  // Far beyond a double's exact range.
  s.PauseTime = PackTime(*DateTime::ParseIso("2026-05-04T03:02:01Z")) + 7;
  // 16777217 is 2^24 + 1, which a float cannot hold: the literal is already 16777216 before it is
  // written.
  const float floats[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4e38f, 1e-30f, 2.5f, 123456.789f};
  s.Resources.assign(std::begin(floats), std::end(floats));
  s.VillageBoost = -0.30000001f;
  Save back = SaveFromText(SaveToText(s));
  EXPECT_EQ(back.revision, s.revision);
  EXPECT_EQ(back.PauseTime, s.PauseTime);
  ASSERT_EQ(back.Resources.size(), s.Resources.size());
  // Bits are compared, not values, so even a zero that lost its sign would fail.
  for (size_t i = 0; i < s.Resources.size(); ++i)
    EXPECT_EQ(std::memcmp(&back.Resources[i], &s.Resources[i], sizeof(float)), 0) << i;
  EXPECT_EQ(back.VillageBoost, s.VillageBoost);
  EXPECT_NE(SaveToText(s).find("0.1,"), std::string::npos);  // short, not 0.100000001
}

TEST(SaveRecord, StrictTypes) {
  // Each text is well-formed JSON with one wrong type or value. 4294967296 is 2^32 and would
  // become 0 if it were cut to 32 bits.
  const char* bad[] = {
      R"({"revision":"7"})",
      R"({"Energy":1.5})",
      R"({"Resources":[1,"x"]})",
      R"({"Resources":{}})",
      R"({"Potions":[{"State":9}]})",
      R"({"Raids":[{"Rank":[1]}]})",
      R"({"Score":4294967296})",
      R"([1,2,3])",
      R"({"UserId":5})",
      R"({"Notifications":[1]})",
  };
  for (const char* text : bad) EXPECT_THROW(SaveFromText(text), SaveFormatError) << text;
  // Text that ends too early must surface as the same exception type, not as the JSON library's
  // own.
  EXPECT_THROW(SaveFromText("{\"revision\":"), SaveFormatError);
}

TEST(SaveRecord, PackedTime) {
  EXPECT_EQ(UnpackTime(0).ToIso(), "0001-01-01T00:00:00Z");
  DateTime t = *DateTime::ParseIso("2026-12-23T10:20:30Z");
  int64_t packed = PackTime(t);
  // The ticks, about 6.4e17, stay below 2^62, about 4.6e18, so the 1 up there is a mark that
  // PackTime adds and UnpackTime has to strip.
  EXPECT_EQ(packed >> 62, 1);
  EXPECT_EQ(UnpackTime(packed), t);
  EXPECT_EQ(t.Ticks, 639336180300000000);  // .NET ticks for that instant
}

TEST(DateTimeText, ParsesOnlyRealDates) {
  EXPECT_TRUE(DateTime::ParseIso("2024-02-29T23:59:59Z"));
  // In turn: 29 February outside a leap year, month 13, a space for the T, hour 24, empty text,
  // and a missing Z.
  for (const char* bad : {"2023-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-01-01 00:00:00Z",
                          "2026-01-01T24:00:00Z", "", "2026-01-01T00:00:00"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
  EXPECT_EQ(DateTime::FromUnixSeconds(0).ToIso(), "1970-01-01T00:00:00Z");
}

}  // namespace
}  // namespace korvanne
