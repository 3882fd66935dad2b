// The first-run tutorial: each step waits for what it asks, the drags move the village camera,
// the delays and buttons advance once; the start pages and their language choice.
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "platform/Input.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {
namespace {

using Mode = GameControll::GameModes;

class TutorialTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  UI& ui = gm.UI_;

  TutorialController& tutorial() {
    TutorialController* tc = ui.Notifications.tutorial();
    if (!tc) throw std::runtime_error("no tutorial");
    return *tc;
  }
  int Step() { return ui.Notifications.tutorial() ? ui.Notifications.tutorial()->_step : -1; }
  void Frame() { t.Frames(1, 0.1f); }
  // One frame in which the held finger moves sideways by dx pixels.
  void Drag(float dx) {
    gm.Input.Hold({540, 900});
    Frame();
    gm.Input.Hold({540 + dx, 900});
    Frame();
    gm.Input.Release();
    Frame();
  }
  void PassStartPages() {
    while (ui.Notifications.startPages()) ui.Notifications.startPages()->Press("Set");
  }
  // Plays the tutorial up to a step by doing what each step asks.
  void PlayTo(int step) {
    PassStartPages();
    while (Step() < step) {
      switch (Step()) {
        case 1:
          ui.SwitchGameMode.StartGame();
          break;
        case 2:
          gm.ResourcesS.AddResource(static_cast<int>(ResourceType::Wood), 20);
          gm.ResourcesS.LastResources[0] = 20;
          break;
        case 3:
          ui.SwitchGameMode.ToVillage();
          break;
        case 4:
          ui.Notifications.farmingEnd()->Press("Close", -1);
          break;
        case 5:
          Drag(-1000);
          break;
        case 6:
          ASSERT_TRUE(gm.VillageBuildings.UpgradeBuilding(Building::Sawmill));
          break;
        case 9:
          Drag(1000);
          break;
        default:
          ASSERT_TRUE(tutorial().Press(tutorial().WindowButtons().at(0).name));
      }
      Frame();
    }
    ASSERT_EQ(Step(), step);
  }
};

TEST_F(TutorialTest, ANewRecordStartsTheStartPagesAndTheFirstStepOnly) {
  ASSERT_NE(ui.Notifications.startPages(), nullptr);
  TutorialController& tc = tutorial();
  EXPECT_EQ(tc._step, 0);
  ASSERT_GE(tc.Steps.size(), 11u);
  for (size_t i = 0; i < tc.Steps.size(); ++i) EXPECT_EQ(tc.Steps[i].shown, i == 0) << i;
  EXPECT_EQ(tc.WindowTexts().at(0), ui.Texts.Tutorial[0]);
  // Condition steps have no button; the others have one.
  EXPECT_EQ(tc.WindowButtons().size(), 1u);
  EXPECT_FALSE(tc.Press("OpenAlchemy"));  // not this step's button
  EXPECT_TRUE(tc.Press("NextStep"));
  EXPECT_EQ(tc._step, 1);
  EXPECT_TRUE(tc.WindowButtons().empty());
  EXPECT_FALSE(tc.Press("NextStep"));
  EXPECT_TRUE(tc.Steps[1].shown);
  EXPECT_FALSE(tc.Steps[0].shown);
  EXPECT_EQ(tc.CharacterStep, 1);
}

TEST_F(TutorialTest, TheRunStepsWaitForTheRunTheWoodAndTheWayHome) {
  PlayTo(1);
  Frame();
  EXPECT_EQ(Step(), 1);  // the village: still waiting for the run
  ui.SwitchGameMode.StartGame();
  Frame();
  ASSERT_EQ(Step(), 2);
  EXPECT_FALSE(ui.GameUI.HoldHint.shown);  // the bubble says it instead
  const int wood = static_cast<int>(ResourceType::Wood);
  gm.ResourcesS.AddResource(wood, 19.9f);
  Frame();
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(tutorial().WindowTexts().at(1), "Wood: 19 of 20");
  gm.ResourcesS.AddResource(wood, 0.1f);
  gm.ResourcesS.LastResources[0] = 20;
  Frame();
  EXPECT_EQ(Step(), 3);  // the frame Wood reaches exactly 20
  Frame();
  EXPECT_EQ(Step(), 3);
  ui.SwitchGameMode.ToVillage();
  Frame();
  ASSERT_EQ(Step(), 4);
  ASSERT_NE(ui.Notifications.farmingEnd(), nullptr);
  Frame();
  EXPECT_EQ(Step(), 4);  // the summary is still up
  ui.Notifications.farmingEnd()->Press("Close", -1);
  Frame();
  EXPECT_EQ(Step(), 5);
}

TEST_F(TutorialTest, TheSawmillDragCountsOnlyMovesTowardsItAndSnaps) {
  PlayTo(5);
  auto& nav = gm.Navigation_;
  Drag(300);  // the finger to the right: the camera would move away, ignored
  EXPECT_FLOAT_EQ(tutorial().position, 0.0f);
  Drag(-400);  // 6 units towards the sawmill
  EXPECT_NEAR(tutorial().position, 6.0f, 1e-4);
  EXPECT_NEAR(nav.targetPosition.x, 6.0f, 1e-4);
  EXPECT_EQ(Step(), 5);
  Drag(-400);  // past 8.5: snaps there and moves on
  EXPECT_EQ(Step(), 6);
  EXPECT_FLOAT_EQ(tutorial().position, 8.5f);
  EXPECT_FLOAT_EQ(nav.targetPosition.x, 8.5f);
  EXPECT_FLOAT_EQ(nav.targetPosition.z, nav.GetVillageVerticalOffset(8.5f));
  // While the Sawmill waits to be built the camera stays on it, drags or not.
  Drag(-300);
  EXPECT_FLOAT_EQ(nav.targetPosition.x, 8.5f);
  EXPECT_EQ(tutorial().PointerNow(), TutorialPointer::Sawmill);
  gm.LocationControll_.VillageControll.VillageButtons.Find(Building::Sawmill)->Clicked();
  Frame();
  EXPECT_EQ(tutorial().PointerNow(), TutorialPointer::SawmillUpgrade);
  ASSERT_TRUE(gm.VillageBuildings.UpgradeBuilding(Building::Sawmill));
  Frame();
  EXPECT_EQ(Step(), 7);
}

TEST_F(TutorialTest, OneLargeDragFrameAdvancesAtOnce) {
  PlayTo(5);
  gm.Input.Hold({1040, 900});
  Frame();
  gm.Input.Hold({40, 900});  // -1000 pixels: 15 units in one frame
  EXPECT_FLOAT_EQ(tutorial().MoveCamera(), 15.0f);
  Frame();
  EXPECT_EQ(Step(), 6);
  EXPECT_FLOAT_EQ(tutorial().position, 8.5f);
  gm.Input.Release();
  EXPECT_FLOAT_EQ(tutorial().MoveCamera(), 0.0f);  // nothing held
}

TEST_F(TutorialTest, ADelayAdvancesItsStepOnceAndNotAfterAButton) {
  PlayTo(7);
  t.Frames(58, 0.1f);
  EXPECT_EQ(Step(), 7);
  t.Frames(4, 0.1f);
  EXPECT_EQ(Step(), 8);  // six seconds: the delay moved it on
  t.Frames(80, 0.1f);
  EXPECT_EQ(Step(), 8);  // step 8 waits for its button
}

TEST_F(TutorialTest, AButtonBeforeTheDelayLeavesNothingBehind) {
  PlayTo(7);
  t.Frames(30, 0.1f);
  ASSERT_TRUE(tutorial().Press("NextStep"));
  EXPECT_EQ(Step(), 8);
  t.Frames(80, 0.1f);
  EXPECT_EQ(Step(), 8);
}

TEST_F(TutorialTest, TheAlchemistStepsDragBackOpenTheLabAndEnd) {
  PlayTo(9);
  Drag(-300);  // towards the sawmill again: ignored
  EXPECT_FLOAT_EQ(tutorial().position, 8.5f);
  Drag(400);
  EXPECT_NEAR(tutorial().position, 2.5f, 1e-4);
  Drag(400);
  ASSERT_EQ(Step(), 10);
  EXPECT_FLOAT_EQ(gm.Navigation_.targetPosition.x, -2.0f);
  Drag(-1000);  // held on the alchemist
  EXPECT_FLOAT_EQ(gm.Navigation_.targetPosition.x, -2.0f);
  ASSERT_TRUE(tutorial().Press("OpenAlchemy"));
  ASSERT_NE(ui._alchemy, nullptr);
  EXPECT_EQ(Step(), 11);
  EXPECT_EQ(tutorial().ButtonLabel("NextStep"), ui.Texts.TutorialDone);
  ASSERT_TRUE(tutorial().Press("NextStep"));
  Frame();
  EXPECT_EQ(ui.Notifications.tutorial(), nullptr);
  EXPECT_TRUE(ui._alchemy->open);  // the lab stays open to look at
}

TEST_F(TutorialTest, ARunStartedDuringACameraStepKeepsItsFlight) {
  PlayTo(6);
  ui.SwitchGameMode.StartGame();
  t.Frames(20, 0.1f);
  // The start move heads to the farming placement, not the village camera the step holds.
  EXPECT_GT(gm.Navigation_.targetPosition.z, 1.0f);
  EXPECT_NE(gm.Navigation_.targetPosition.x, 8.5f);
}

TEST_F(TutorialTest, StartPagesShowOneByOneAndCloseOnTheFourthCall) {
  StartTutorial* pages = ui.Notifications.startPages();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->Page(), 0);  // shown at creation
  EXPECT_EQ(pages->state, 1);
  gm.GameTime.GameSpeed = 0.5f;
  pages->Set();
  EXPECT_EQ(pages->Page(), 1);
  EXPECT_EQ(pages->Steps, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(pages->Press("English"));  // only the first page has the language choice
  pages->Set();
  EXPECT_EQ(pages->Page(), 2);
  EXPECT_EQ(pages->ButtonLabel("Set"), ui.Texts.StartPlay);
  pages->Set();
  EXPECT_EQ(pages->Page(), -1);
  EXPECT_FLOAT_EQ(gm.GameTime.GameSpeed, 1.0f);
  Frame();
  EXPECT_EQ(ui.Notifications.startPages(), nullptr);
  EXPECT_NE(ui.Notifications.tutorial(), nullptr);  // the tutorial goes on behind them
}

TEST_F(TutorialTest, TheRussianChoiceSwitchesEveryTextAndBack) {
  StartTutorial* pages = ui.Notifications.startPages();
  const auto& data = *gm.ItemMapper.Data;
  ASSERT_TRUE(pages->Press("Russian"));
  EXPECT_EQ(gm.Prefs().GetInt("Localization", 0), 1);
  EXPECT_TRUE(pages->Chosen(1));
  EXPECT_EQ(pages->WindowTexts().at(0), data.FindText(13310)->Russian);
  EXPECT_EQ(ui.Texts.Play, data.FindText(13000)->Russian);
  EXPECT_EQ(tutorial().WindowTexts().at(0), data.FindText(12000)->Russian);
  EXPECT_EQ(tutorial().ButtonLabel("NextStep"), data.FindText(13300)->Russian);
  ASSERT_TRUE(pages->Press("English"));
  EXPECT_EQ(gm.Prefs().GetInt("Localization", 0), 0);
  EXPECT_EQ(ui.Texts.Play, data.FindText(13000)->English);
  EXPECT_EQ(tutorial().WindowTexts().at(0), data.FindText(12000)->English);
}

TEST_F(TutorialTest, TheSummaryStepNamesTheSummarysButtonInEitherLanguage) {
  PlayTo(4);
  ASSERT_TRUE(ui.Notifications.farmingEnd());
  const auto& data = *gm.ItemMapper.Data;
  for (int language : {0, 1}) {
    ui.Settings.SetLocalization(language);
    const std::string collect =
        language == 0 ? data.FindText(13035)->English : data.FindText(13035)->Russian;
    EXPECT_EQ(ui.Texts.Collect, collect);
    EXPECT_NE(tutorial().WindowTexts().at(0).find(collect), std::string::npos)
        << tutorial().WindowTexts().at(0);
  }
}

}  // namespace
}  // namespace korvanne
