/*
 * Takes potions through crafting, time away and drinking, and checks the multipliers that result.
 * The tests write recipes and potion states straight into the game's data, let time pass, then
 * read the record, the log and BoostStatic. A craft moves on with Ticks and a boost with Frames.
 * For each kind of bonus the strongest potion still boosting sets the multiplier, so it has to be
 * worked out again when one runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "kit/Save.h"
#include "village/EconomyGame.h"

namespace korvanne {
namespace {

using State = Potion::PotionState;

// The helpers p and row return references into the live record and recipe table, so an assignment
// through them changes what the game itself reads.
struct Potions : ::testing::Test, test::EconomyGame {
  Potions() { BootNow(); }
  AlchemyStatic& al() { return game->AlchemyStatic; }
  Potion& p(int id) { return save().Potions[id]; }
  PotionsCraftStatic& row(int id) { return game->ItemMapper.Data->PotionsCraft[id]; }
};

TEST_F(Potions, CraftRefusals) {
  struct Case {
    const char* name;
    int count;
    State state;
    bool rich;
    const char* line;
  };
  // Each case breaks a single condition, with the others met, so the logged line shows which check
  // refused: 5 is a full stock, while a count of 1 or 0 leaves room.
  for (Case c : {Case{"full stock", 5, State::None, true, "Potion max count."},
                 Case{"crafting", 1, State::inProgress, true, "Already in crafting."},
                 Case{"poor", 0, State::None, false, "Not enought resources for this potion."}}) {
    p(0) = Potion{0, 7, c.count, c.state};
    row(0).Cost.Wood() = 10;  // some cost, so being poor can refuse
    GiveAll(c.rich ? 1e6f : 0);
    const auto before = save().Resources;
    capture.Clear();
    EXPECT_FALSE(al().CraftPotion(0)) << c.name;
    EXPECT_TRUE(capture.Contains(c.line)) << c.name;
    EXPECT_EQ(save().Resources, before) << c.name;
    // A refusal must charge nothing and leave the potion as it was, including the 7 seconds of
    // CraftTime that the running craft logs.
    EXPECT_EQ(p(0), (Potion{0, 7, c.count, c.state})) << c.name;
    // A running craft logs its time left before the refusal.
    if (c.state == State::inProgress) {
      EXPECT_TRUE(capture.Contains("7")) << c.name;
    }
  }
}

TEST_F(Potions, ArrivesOnTheFourthTickOfAThreeSecondCraft) {
  row(1).CraftTime = 3;
  p(1) = Potion{};
  p(1).count = 4;  // a craft may start at 4 and end at 5
  // Exactly the cost of one potion, so a successful start leaves all six amounts at zero.
  save().Resources = game->ItemMapper.Data->GetPotionRecipe(1)->Cost;
  int finished = 0, notices = 0;
  auto token = al().CraftContainerCount.Subscribe([&](bool f) {
    ++notices;
    // The flag adds 1 only when it is true, so finished counts completed crafts while notices
    // counts every call.
    finished += f;
  });
  ASSERT_TRUE(al().CraftPotion(1));
  EXPECT_TRUE(capture.Contains("Potion start crafting."));
  EXPECT_EQ(save().Resources, std::vector<float>(6, 0.0f));
  // Three ticks use up the 3 seconds but the potion is still inProgress; the tick after that hands
  // it over and takes the count from 4 to 5.
  Ticks(3);
  EXPECT_EQ(p(1).count, 4);
  EXPECT_EQ(p(1).State, State::inProgress);
  Ticks(1);
  EXPECT_EQ(p(1).count, 5);
  EXPECT_EQ(p(1).State, State::None);
  EXPECT_EQ(notices, 4);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(al().isMaxCount(1));
  al().CraftContainerCount.Unsubscribe(token);
}

TEST_F(Potions, OfflineCreditCompletesAtTheNextTick) {
  p(2) = Potion{0, 50, 0, State::inProgress};
  game->OnApplicationPause(true);
  clock.Advance(3600);
  game->OnApplicationPause(false);
  // Coming back takes the hour off the 50 seconds left but does not finish the craft. That is left
  // to the next tick, so the count is still 0 here.
  EXPECT_EQ(p(2).count, 0);
  EXPECT_LE(p(2).CraftTime, 0);
  Ticks(1);
  EXPECT_EQ(p(2).count, 1);
  p(3) = Potion{0, 500, 0, State::inProgress};
  EXPECT_DOUBLE_EQ(al().LatestPotionCraft(), 500);
}

TEST_F(Potions, DrinkingSetsTheMultiplierUntilTheBoostEnds) {
  auto& b = game->BoostStatic;
  // Both potions give Speed, and the weaker one lasts longer, so the multiplier has to fall from
  // 0.25 to 0.1 before it reaches 0.
  row(0).BonusType = PotionBonus::Speed;
  row(0).BonusMultiplier = 0.25f;
  row(0).BoostTime = 1;
  row(3).BonusType = PotionBonus::Speed;
  row(3).BonusMultiplier = 0.1f;
  row(3).BoostTime = 2;
  p(0).count = 2;
  p(3).count = 1;
  b.RageBoost = 0.5f;
  ASSERT_TRUE(al().UsePotion(0));
  EXPECT_TRUE(capture.Contains("Potion used."));
  EXPECT_FLOAT_EQ(b.SpeedBoost, 0.25f);
  EXPECT_EQ(save().PotionUsed, 1);
  EXPECT_EQ(p(0).count, 1);
  // Already boosting: refused, the stock stays.
  capture.Clear();
  EXPECT_FALSE(al().UsePotion(0));
  EXPECT_TRUE(capture.Contains("Already boosted."));
  EXPECT_EQ(p(0).count, 1);
  // The refusal applies to each potion by itself: another potion of the same kind can be drunk
  // while the first still boosts.
  ASSERT_TRUE(al().UsePotion(3));
  EXPECT_FLOAT_EQ(b.SpeedBoost, 0.25f);  // the strongest counts
  int ended = 0;
  auto token = game->AlchemyBoostStatic.BoostContainerCount.Subscribe([&](bool e) { ended += e; });
  int raised = 0;
  auto all = game->AlchemyBoostStatic.BoostContainerCount.Subscribe([&](bool) { ++raised; });
  // Counts exact matches since the last Clear and reads the log afresh at every call.
  auto lines = [&](const std::string& text) {
    const auto& l = capture.Lines();
    return std::count_if(l.begin(), l.end(), [&](const LogLine& x) { return x.Text == text; });
  };
  // Five frames of 0.25 s make 1.25 s: past the 1 s of potion 0, short of the 2 s of potion 3. The
  // next five reach 2.5 s and end that one too.
  Frames(5, 0.25f);  // potion 0 runs out after a second
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(b.SpeedBoost, 0.1f);
  EXPECT_EQ(lines("Boost end."), 1);
  // The views hear of every boosting frame; the log only of each boost's start.
  EXPECT_GE(raised, 8);
  EXPECT_EQ(lines("Boost active."), 2);
  Frames(5, 0.25f);
  EXPECT_EQ(lines("Boost active."), 2);
  EXPECT_EQ(lines("Boost end."), 2);
  game->AlchemyBoostStatic.BoostContainerCount.Unsubscribe(all);
  EXPECT_EQ(b.SpeedBoost, 0.0f);
  EXPECT_FLOAT_EQ(b.RageBoost, 0.5f);  // potions never touch rage
  game->AlchemyBoostStatic.BoostContainerCount.Unsubscribe(token);
  p(4).count = 0;
  capture.Clear();
  EXPECT_FALSE(al().UsePotion(4));
  EXPECT_TRUE(capture.Contains("Not enought potions."));
}

TEST_F(Potions, StrongestOfAKindWins) {
  row(2).BonusType = PotionBonus::Resources;
  row(2).BonusMultiplier = 0.5f;
  row(4).BonusType = PotionBonus::Resources;
  row(4).BonusMultiplier = 1.0f;
  row(1).BonusType = PotionBonus::Power;
  row(1).BonusMultiplier = 0.3f;
  p(2).BoostTime = 10;
  p(4).BoostTime = 10;
  p(1).BoostTime = 10;
  // The boost times were set by hand, without drinking, so the multipliers are worked out by this
  // call. Resources takes the larger of 0.5 and 1.0, not their sum of 1.5, and Speed stays 0
  // because no potion here gives it.
  game->AlchemyBoostStatic.UpdateBoost();
  auto& b = game->BoostStatic;
  EXPECT_FLOAT_EQ(b.ResourcesBoost, 1.0f);
  EXPECT_FLOAT_EQ(b.PowerBoost, 0.3f);
  EXPECT_EQ(b.SpeedBoost, 0.0f);
}

}  // namespace
}  // namespace korvanne
