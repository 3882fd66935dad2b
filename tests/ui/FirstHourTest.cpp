// What a newcomer is told in the window: the timed boost's label, locked buildings, the sound
// switch, the first-run hint, and the short-lived toasts that carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "farming/Location.h"
#include "progression/ExpirienceController.h"
#include "services/Sound.h"
#include "support/TestGame.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

class FirstHourTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  UI& ui = gm.UI_;

  bool HasToast(const std::string& text, ToastIcon icon) const {
    for (const Toast& toast : ui.Toasts.Shown())
      if (toast.text == text && toast.icon == icon) return true;
    return false;
  }
};

TEST_F(FirstHourTest, EveryWindowLabelIsInTheDocumentInBothLanguages) {
  const auto& data = *gm.ItemMapper.Data;
  std::set<int> seen;
  for (int id : UiTexts::Ids()) {
    EXPECT_TRUE(seen.insert(id).second) << "text " << id << " is asked for twice";
    const TextStatic* row = data.FindText(id);
    ASSERT_NE(row, nullptr) << "text " << id;
    EXPECT_FALSE(row->English.empty()) << id;
    EXPECT_FALSE(row->Russian.empty()) << id;
  }
  EXPECT_EQ(ui.Texts.Play, data.FindText(13000)->English);
}

TEST_F(FirstHourTest, TheTimedBoostSaysWhatItGivesOrWhatItWaitsFor) {
  auto& b = ui.BoostButton;
  // A fresh game waits six hours for its first boost.
  t.Frames(1, 0.1f);
  ASSERT_TRUE(b.Inactive);
  EXPECT_EQ(b.Label.text, ui.Texts.FreeBoostWait + "\n" + b.WaitTime.text);
  EXPECT_NE(b.Label.text.find("hrs"), std::string::npos);
  gm.BoostStatic.UpdateWaitTime(-1);
  gm.BoostStatic.UpdateBoostTime(-1);
  ASSERT_TRUE(b.Ready);
  EXPECT_EQ(b.Label.text, ui.Texts.FreeBoostReady);
  gm.BoostStatic.UpdateBoostTime(900);
  ASSERT_TRUE(b.Active);
  EXPECT_EQ(b.Label.text, ui.Texts.FreeBoostActive + "\n" + TimeCalc::ConvertToTime(900));
}

TEST_F(FirstHourTest, ALockedMarkerTellsWhatOpensTheBuilding) {
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  const struct {
    Building building;
    const char* text;
  } cases[] = {
      {Building::Houses, "Unlocks at player level 4"},
      {Building::Herbalist, "Unlocks at scythe level 4"},
      {Building::Quarry, "Unlocks at pickaxe level 4"},
      {Building::Fishery, "Unlocks at fishing rod level 4"},
  };
  for (const auto& c : cases) {
    VillageClicker* k = buttons.Find(c.building);
    ASSERT_TRUE(k->CanvasInactive) << c.text;
    EXPECT_EQ(k->LockedHint.text, c.text);
    k->TapLocked();
    EXPECT_TRUE(HasToast(c.text, ToastIcon::Lock)) << c.text;
    EXPECT_FALSE(k->opened);
  }
  // A usable building has nothing to tell.
  VillageClicker* alchemy = buttons.Find(Building::Alchemy);
  const size_t before = ui.Toasts.Shown().size();
  alchemy->TapLocked();
  EXPECT_EQ(ui.Toasts.Shown().size(), before);
}

TEST_F(FirstHourTest, UnlockRequirementsMatchTheUnlockRule) {
  for (Building b : {Building::Houses, Building::Sawmill, Building::Herbalist, Building::Quarry,
                     Building::Fishery, Building::Alchemy, Building::Market, Building::Raids,
                     Building::Huntsmans}) {
    const BuildingUnlock need = UnlockProgress::UnlockRequirement(b);
    gm.ExpirienceController.SetLVL(need.kind, std::max(0, need.level - 1));
    if (need.level > 0) {
      EXPECT_FALSE(gm.UnlockProgress.CheckUnlockBuilding(b)) << int(b);
    }
    gm.ExpirienceController.SetLVL(need.kind, need.level);
    EXPECT_TRUE(gm.UnlockProgress.CheckUnlockBuilding(b)) << int(b);
  }
}

TEST_F(FirstHourTest, TheSoundSwitchIsStoredAppliedAndSaid) {
  ASSERT_FALSE(ui.Settings.Muted());
  ui.Settings.ToggleSound();
  EXPECT_TRUE(ui.Settings.Muted());
  EXPECT_EQ(gm.Prefs().GetInt("Sounds", 0), 1);
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 0.0f);
  EXPECT_TRUE(HasToast(ui.Texts.SoundOff, ToastIcon::SoundOff));
  ui.Settings.ToggleSound();
  EXPECT_FALSE(ui.Settings.Muted());
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 1.0f);
  EXPECT_TRUE(HasToast(ui.Texts.SoundOn, ToastIcon::SoundOn));
}

TEST_F(FirstHourTest, TheHoldHintShowsInRunsUntilTheFirstCut) {
  t.Frames(1, 0.1f);
  EXPECT_FALSE(ui.GameUI.HoldHint.shown);  // the village has no trees to hold
  ui.SwitchGameMode.StartGame();
  t.Frames(1, 0.1f);
  EXPECT_FALSE(ui.GameUI.HoldHint.shown);  // the tutorial's own bubble says it
  // Without the tutorial (a restart in the middle of it) the hint is the one to say it.
  ui.Notifications.DiscardTutorial();
  t.Frames(1, 0.1f);
  EXPECT_TRUE(ui.GameUI.HoldHint.shown);
  EXPECT_EQ(ui.GameUI.HoldHint.text, ui.Texts.HoldHint);
  // A building upgrade's point of experience is not a cut.
  gm.ExpirienceController.SetExp(ExperienceKind::Axe, 1, true);
  t.Frames(1, 0.1f);
  EXPECT_TRUE(ui.GameUI.HoldHint.shown);
  gm.ExpirienceController.SetExp(ExperienceKind::Player, 1, true);
  t.Frames(1, 0.1f);
  EXPECT_FALSE(ui.GameUI.HoldHint.shown);
}

TEST_F(FirstHourTest, ToastsAreFewShortLivedAndNotRepeated) {
  Toasts toasts;
  toasts.Show("a");
  toasts.Show("b");
  toasts.Show("a");  // again: moves to the end with a fresh clock, no second copy
  ASSERT_EQ(toasts.Shown().size(), 2u);
  EXPECT_EQ(toasts.Shown().back().text, "a");
  toasts.Show("c");
  toasts.Show("d");
  ASSERT_EQ(toasts.Shown().size(), Toasts::Max);
  EXPECT_EQ(toasts.Shown().front().text, "a");
  toasts.Update(Toasts::Life - 0.01f);
  EXPECT_EQ(toasts.Shown().size(), Toasts::Max);
  toasts.Update(0.02f);
  EXPECT_TRUE(toasts.Shown().empty());
}

}  // namespace
}  // namespace korvanne
