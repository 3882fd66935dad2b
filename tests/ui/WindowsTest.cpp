// Windows as the player meets them: the stack of what waits for an answer, each window's
// buttons with their looks, and presses that do what a tap does or are refused.
#include <gtest/gtest.h>

#include "farming/Location.h"
#include "platform/Adverts.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {
namespace {

class WindowsTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  UI& ui = gm.UI_;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Window* w : ui.Stack()) names.push_back(w->WindowName());
    return names;
  }
  Look LookOf(const Window& w, const std::string& button) const {
    ButtonState state;
    EXPECT_TRUE(FindButton(w, button, -1, state)) << button;
    return state.look;
  }
};

TEST_F(WindowsTest, TheStackListsWhatWaitsBottomFirstAndEscClosesTheTop) {
  t.Frames(1, 0.1f);
  EXPECT_TRUE(Names().empty());
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  buttons.Find(Building::Alchemy)->Clicked();
  ASSERT_TRUE(ui.Stack().back()->Press("Open", -1));
  ui.OpenMarket();
  EXPECT_EQ(Names(), (std::vector<std::string>{"VillageClicker", "AlchemyUI", "MarketUI"}));
  EXPECT_TRUE(ui.CloseTop());
  t.Frames(1, 0.1f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"VillageClicker", "AlchemyUI"}));
  EXPECT_TRUE(ui.CloseTop());
  EXPECT_TRUE(ui.CloseTop());
  EXPECT_TRUE(Names().empty());
}

TEST_F(WindowsTest, TheRunSummaryOffersTheAdvertOnlyWhenOneIsReady) {
  ui.SwitchGameMode.StartGame();
  gm.ResourcesS.LastResources = {12, 0, 3, 0, 0, 0};
  ui.SwitchGameMode.ToVillage();
  t.Frames(2, 0.1f);  // the first advert loads a frame after it is asked for
  FarmingEnd& end = *ui.Notifications.farmingEnd();
  EXPECT_EQ(Names(), (std::vector<std::string>{"FarmingEnd"}));
  EXPECT_EQ(LookOf(end, "X2Button"), Look::Advert);
  EXPECT_EQ(LookOf(end, "Close"), Look::Active);
  const auto texts = end.WindowTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), ui.Texts.Resources[0] + " 12"), texts.end());
  // While the advert plays no second one is ready: the offer waits, and a press does nothing.
  ASSERT_TRUE(end.Press("X2Button", -1));
  t.Frames(1, 0.1f);
  EXPECT_EQ(LookOf(end, "X2Button"), Look::Inactive);
  EXPECT_FALSE(end.Press("X2Button", -1));
  EXPECT_FALSE(end.Press("Nope", -1));
  EXPECT_FALSE(end.Press("Close", 0));  // the summary has no lots
  dynamic_cast<DesktopAdvertService&>(gm.RewardedAds.Service()).Answer(true);
  t.Frames(2, 0.1f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"X2Complete"}));
  EXPECT_EQ(gm.ResourcesS.GetResource(0), 12);  // the tally, paid out once more
  ASSERT_TRUE(ui.Stack().back()->Press("Close", -1));
  EXPECT_TRUE(Names().empty());
}

TEST_F(WindowsTest, TheBuildingPanelRefusesWhatItsButtonsWouldRefuse) {
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  VillageClicker& sawmill = *buttons.Find(Building::Sawmill);
  sawmill.Clicked();
  EXPECT_EQ(LookOf(sawmill, "ButtonUpgrade"), Look::Inactive);  // nothing in stock yet
  EXPECT_FALSE(sawmill.Press("ButtonUpgrade", -1));
  EXPECT_EQ(gm.VillageStatic.GetLevel(Building::Sawmill), 0);
  // The shown tab's button is the inactive one; the other switches tabs.
  EXPECT_EQ(LookOf(sawmill, "ButtonGeneral"), Look::Inactive);
  ASSERT_TRUE(sawmill.Press("ButtonWorkers", -1));
  EXPECT_TRUE(sawmill.FormWokers->shown);
  ButtonState none;
  EXPECT_FALSE(FindButton(sawmill, "ButtonUpgrade", -1, none));  // not on the workers tab
  EXPECT_EQ(ControlName(sawmill, "Feed"), "VillageClicker.Feed");
}

}  // namespace
}  // namespace korvanne
