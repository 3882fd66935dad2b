/*
 * Checks the raid cycle: offers made as ticks add up, sending against a cost, coming back,
 * claiming the reward and leaving the list. The fixture boots an economy game, then empties the
 * saved raid list and the tick counter, so each test counts from zero. Time moves either with
 * Ticks or by pausing, advancing the clock and resuming, and results are read straight from the
 * save record.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/ItemMapper.h"
#include "kit/Save.h"
#include "raids/RaidsStatic.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

using Status = Raid::Status_;

struct Raids : ::testing::Test, test::EconomyGame {
  Raids() {
    BootNow();
    save().Raids.clear();
    rs().raidsTicks = 0;
  }
  RaidsStatic& rs() { return game->RaidsStatic; }
  std::vector<Raid>& raids() { return save().Raids; }
};

TEST_F(Raids, FirstOfferOnThe301stTick) {
  Ticks(300);
  EXPECT_TRUE(raids().empty());
  Ticks(1);
  ASSERT_EQ(raids().size(), 1u);
  EXPECT_EQ(raids()[0].Rank, 1);
  EXPECT_EQ(raids()[0].Status, Status::Ready);
  EXPECT_FLOAT_EQ(raids()[0].Progress, game->ItemMapper.Data->GetRaidTerms(1)->Length);
  EXPECT_TRUE(raids()[0].Resources.empty());
  // Offers then come 300 ticks apart: 301 + 299 = 600 ticks give nothing new, and the 601st brings
  // the second raid.
  Ticks(299);
  EXPECT_EQ(raids().size(), 1u);
  Ticks(1);
  EXPECT_EQ(raids().size(), 2u);
}

TEST_F(Raids, LongAbsenceMakesOneOfferThenOnePerTick) {
  game->OnApplicationPause(true);
  clock.Advance(43200);
  game->OnApplicationPause(false);
  EXPECT_EQ(raids().size(), 1u);
  // The 43200 seconds away count as 2160 ticks, and the one offer made on return has used 300 of
  // them, leaving 1860.
  EXPECT_FLOAT_EQ(rs().raidsTicks, 2160 - 300);
  for (size_t expected = 2; expected <= 5; ++expected) {
    Ticks(1);
    EXPECT_EQ(raids().size(), expected);
  }
  // The limit holds while the surplus is still being spent.
  Ticks(2);
  EXPECT_EQ(raids().size(), 5u);
  // 2160 less five offers at 300 leaves about 660, so two more ticks bring the counter below 300
  // although the full list takes no sixth raid.
  EXPECT_LT(rs().raidsTicks, 300);
}

TEST_F(Raids, SendReturnClaim) {
  rs().AddRaid();
  ASSERT_EQ(raids().size(), 1u);
  auto cost = game->ItemMapper.Data->GetRaidTerms(1)->Cost;
  // Not enough to send: nothing changes.
  save().Resources = std::vector<float>(6, 0.0f);
  bool costsSomething = false;
  for (float c : cost) costsSomething = costsSomething || c > 0;
  // If rank 1 were free, an empty stock would be enough to send it, so the refusal is tested only
  // when some kind costs something.
  if (costsSomething) {
    rs().StartRaid(raids()[0]);
    EXPECT_EQ(raids()[0].Status, Status::Ready);
  }
  save().Resources = cost;
  rs().StartRaid(raids()[0]);
  EXPECT_EQ(raids()[0].Status, Status::InExpedition);
  EXPECT_EQ(save().Resources, std::vector<float>(6, 0.0f));
  EXPECT_EQ(save().RaidSended, 1);
  // Sending again is refused and charges nothing.
  GiveAll(1e6f);
  rs().StartRaid(raids()[0]);
  EXPECT_EQ(save().Resources, std::vector<float>(6, 1e6f));
  EXPECT_EQ(save().RaidSended, 1);
  // Claiming before the return does nothing.
  const int score = save().Score;
  rs().Claim(raids()[0]);
  EXPECT_EQ(raids()[0].Status, Status::InExpedition);
  // Rank 3 makes the claim worth 3 * 50 = 150 points, and a Progress of 30 runs out within the 100
  // seconds of absence.
  raids()[0].Rank = 3;
  raids()[0].Progress = 30;
  game->OnApplicationPause(true);
  clock.Advance(100);
  game->OnApplicationPause(false);
  ASSERT_EQ(raids()[0].Status, Status::Complete);
  const auto reward = raids()[0].Resources;
  ASSERT_EQ(reward.size(), 6u);
  Ticks(3);
  EXPECT_EQ(raids()[0].Resources, reward);  // rolled once
  // Taken right before the claim, after the ticks above, so that the differences below come from
  // the claim alone.
  const auto before = save().Resources;
  const auto revision = save().revision;
  rs().Claim(raids()[0]);
  EXPECT_EQ(save().Score, score + 150);
  EXPECT_EQ(raids()[0].Status, Status::Claimed);
  EXPECT_EQ(save().revision, revision + 1);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(save().Resources[k], before[k] + reward[k]);
  rs().Claim(raids()[0]);
  EXPECT_EQ(save().Score, score + 150);
  rs().ClearClaimed();
  EXPECT_TRUE(raids().empty());
}

TEST_F(Raids, ByIndexTheWindowsRaidOrNothing) {
  rs().AddRaid();
  rs().AddRaid();
  ASSERT_EQ(raids().size(), 2u);
  GiveAll(1e6f);
  const auto revision = save().revision;
  // A lot whose raid has left the list names an index that is no longer there.
  for (int index : {-1, 2, 99}) {
    rs().StartRaidAt(index);
    rs().ClaimAt(index);
  }
  EXPECT_EQ(raids()[0].Status, Status::Ready);
  EXPECT_EQ(raids()[1].Status, Status::Ready);
  EXPECT_EQ(save().Resources, std::vector<float>(6, 1e6f));
  EXPECT_EQ(save().revision, revision);
  rs().StartRaidAt(1);
  EXPECT_EQ(raids()[0].Status, Status::Ready);
  EXPECT_EQ(raids()[1].Status, Status::InExpedition);
  rs().Complete(raids()[1]);
  const int score = save().Score;
  rs().ClaimAt(0);  // still an offer: nothing to claim
  EXPECT_EQ(save().Score, score);
  rs().ClaimAt(1);
  EXPECT_EQ(raids()[1].Status, Status::Claimed);
  EXPECT_EQ(save().Score, score + raids()[1].Rank * 50);
}

// The rank is set when AddRaid runs, so the upgrade affects the second raid and leaves the first
// at 1.
TEST_F(Raids, RankIsFixedWhenOffered) {
  rs().AddRaid();
  game->VillageStatic.IncreaseLevel(Building::Raids);
  rs().AddRaid();
  ASSERT_EQ(raids().size(), 2u);
  EXPECT_EQ(raids()[0].Rank, 1);
  EXPECT_EQ(raids()[1].Rank, 2);
}

TEST_F(Raids, OffersTakeFreePlacesOnly) {
  const int places = static_cast<int>(rs().RaidElements().size());
  ASSERT_GE(places, 5);
  // Repeated because one lucky round could give five different places even if taken ones were not
  // left out.
  for (int round = 0; round < 20; ++round) {
    raids().clear();
    for (int i = 0; i < 5; ++i) rs().AddRaid();
    ASSERT_EQ(raids().size(), 5u);
    std::set<int> used;
    for (const auto& r : raids()) {
      EXPECT_GE(r.PositionID, 0);
      EXPECT_LT(r.PositionID, places);
      used.insert(r.PositionID);
    }
    EXPECT_EQ(used.size(), 5u);
  }
  // A place freed by a claimed raid can be chosen again.
  rs().SetRaidElements(std::vector<MapRaidElement>(5));
  raids().clear();
  for (int i = 0; i < 5; ++i) rs().AddRaid();
  const int freed = raids()[2].PositionID;
  raids()[2].Status = Status::Claimed;
  rs().AddRaid();
  ASSERT_EQ(raids().size(), 5u);
  EXPECT_EQ(raids().back().PositionID, freed);
}

TEST_F(Raids, NoOfferWhenEveryPlaceIsTaken) {
  rs().SetRaidElements(std::vector<MapRaidElement>(2));
  rs().AddRaid();
  rs().AddRaid();
  capture.Clear();
  const auto revision = save().revision;
  rs().AddRaid();
  EXPECT_EQ(raids().size(), 2u);
  EXPECT_EQ(save().revision, revision);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "every raid place"));
  EXPECT_EQ(rs().GetAvailablePositionID(), -1);
  rs().SetRaidElements({});
  raids().clear();
  rs().AddRaid();
  EXPECT_TRUE(raids().empty());
}

TEST(RaidPlaces, SceneDataHasAtLeastFivePlaces) {
  std::string error;
  auto places =
      LoadRaidPlaces(std::string(KORVANNE_SOURCE_DIR) + "/assets/scene/raid_places.json", error);
  EXPECT_EQ(error, "");
  EXPECT_GE(places.size(), 5u);
  std::set<std::pair<float, float>> spots;
  // Only the first and third coordinates are compared, so two places differing in Position[1]
  // alone would count as one spot and fail the size check.
  for (const auto& p : places) spots.insert({p.Position[0], p.Position[2]});
  EXPECT_EQ(spots.size(), places.size());
  LoadRaidPlaces("/nonexistent/raid_places.json", error);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace korvanne
