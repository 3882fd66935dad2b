// Result windows nobody closes: the stack stays bounded, and the headless player closes them
// as a player reads them.
#include <gtest/gtest.h>

#include "sim/Autoplay.h"
#include "support/TestGame.h"
#include "ui/HuntsmansUI.h"
#include "ui/MarketUI.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

TEST(WindowPile, OpeningPastTheBoundClosesTheOldest) {
  test::TestGame t;
  t.Boot();
  for (int i = 0; i < 40; ++i) t.game->UI_.OpenChestOpened({1, 0, 0, 0, 0, 0}, 1);
  const auto open = t.game->UI_.WindowsOf<ChestOpened>();
  EXPECT_EQ(open.size(), UI::MaxOpenWindows);
  t.Frames(1, 0.02f);
  EXPECT_LE(t.game->UI_.AllWindows().size(), UI::MaxOpenWindows);
}

TEST(WindowPile, TheHeadlessPlayerClosesWhatItHasRead) {
  test::TestGame t({.seed = 1});
  t.Boot();
  sim::Player player(*t.game, t.clock, *sim::FindStrategy("balanced"));
  player.Play(12 * 3600.0);
  ASSERT_GT(t.game->Data.Record().OpenAllChests + t.game->Data.Record().ChestsGetted, 0);
  // At most the windows of the round just played are open.
  EXPECT_LE(t.game->UI_.WindowsOf<ChestOpened>().size(), 1u);
  EXPECT_LE(t.game->UI_.WindowsOf<TradeComplete>().size(), 1u);
}

}  // namespace
}  // namespace korvanne
