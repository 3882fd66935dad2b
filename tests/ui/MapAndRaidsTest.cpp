// The raids window, the world map's markers, the leaderboard window and the village slider as
// the player meets them.
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameControll.h"
#include "raids/RaidsStatic.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using Status = RaidsStatic::RaidStatus;

class MapAndRaidsTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  UI& ui = gm.UI_;
  std::vector<Raid>& raids = gm.Data.EditRecord().Raids;

  void SetUp() override {
    // The start's offline step may have made offers: every case starts from none.
    raids.clear();
    gm.RaidsStatic.raidsTicks = 0;
  }

  void Offer(int n) {
    for (int i = 0; i < n; ++i) gm.RaidsStatic.AddRaid();
    ASSERT_EQ(raids.size(), static_cast<size_t>(n));
  }
  void Fill() {
    for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 1e5f);
  }
  RaidsUI& Open(int id) {
    ui.OpenRaids(id);
    return *ui._raids;
  }
  static bool Has(const std::vector<ButtonState>& buttons, const std::string& name, Look look) {
    for (const auto& b : buttons)
      if (b.name == name) return b.look == look;
    return false;
  }
  float RankLength() { return gm.ItemMapper.Data->GetRaidTerms(1)->Length; }
};

TEST_F(MapAndRaidsTest, ASelectedRaidIsHighlightedAndScrolledIntoView) {
  Offer(5);
  RaidsUI& w = Open(2);
  EXPECT_FLOAT_EQ(w.Container.ScrollRect, 0.5f);  // 1 - 2/4
  EXPECT_EQ(w.Container.ItemCounter.text, "3/5");
  EXPECT_EQ(w.Container.Lots[2]->Form->Animator.last, "Highlight");
  EXPECT_EQ(w.Container.Lots[1]->Form->Animator.Count("Highlight"), 0);
  // Scrolling moves the counter: the bottom shows the last lot.
  w.Container.Scroll(0.0f);
  EXPECT_EQ(w.Container.ItemCounter.text, "5/5");
  // A rebuild keeps the list where the player left it, and the counter with it.
  gm.RaidsStatic.ClearClaimed();
  EXPECT_FLOAT_EQ(w.Container.ScrollRect, 0.0f);
  EXPECT_EQ(w.Container.ItemCounter.text, "5/5");
  EXPECT_EQ(w.Container.Lots[2]->Form->Animator.Count("Highlight"), 0);

  // With one raid, a selection keeps the list at its top.
  w.Close();
  raids.resize(1);
  RaidsUI& one = Open(0);
  EXPECT_FLOAT_EQ(one.Container.ScrollRect, 1.0f);
  EXPECT_EQ(one.Container.ItemCounter.text, "1/1");
}

TEST_F(MapAndRaidsTest, WithNoRaidsThePlaceholderCountsDownToTheNextOffer) {
  RaidsUI& w = Open(-1);
  ASSERT_TRUE(w.Container.Empty.has_value());
  EXPECT_FALSE(w.Container.ItemCounter.shown);
  EXPECT_EQ(w.WindowLots(), 0);
  const std::string first = w.Container.Empty->Timer.text;
  t.Frames(12, 0.1f);  // a tick
  EXPECT_NE(w.Container.Empty->Timer.text, first);
  EXPECT_EQ(w.Container.Empty->Timer.text,
            TimeCalc::ConvertToTime(gm.RaidsStatic.raidTimeAdd - gm.RaidsStatic.raidsTicks));
  // The next offer replaces the placeholder with its lot.
  gm.RaidsStatic.raidsTicks = gm.RaidsStatic.raidTimeAdd;
  t.Frames(12, 0.1f);
  EXPECT_FALSE(w.Container.Empty.has_value());
  EXPECT_EQ(w.WindowLots(), 1);
  EXPECT_TRUE(w.Container.ItemCounter.shown);
}

TEST_F(MapAndRaidsTest, ALotSendsItsRaidShowsItReturnAndClaimsItOnce) {
  Offer(2);
  RaidsUI& w = Open(-1);
  // Short of supplies: the send button is inactive, says what is missing and refuses.
  EXPECT_TRUE(Has(w.LotButtons(0), "ToExpedition", Look::Inactive));
  EXPECT_TRUE(w.Container.Lots[0]->Form->Shortfall.shown);
  EXPECT_FALSE(w.Press("ToExpedition", 0));
  EXPECT_EQ(raids[0].Status, Status::Ready);

  Fill();
  t.Frames(12, 0.1f);  // the lots re-read the stock every tick
  ASSERT_TRUE(Has(w.LotButtons(0), "ToExpedition", Look::Active));
  EXPECT_FALSE(w.Container.Lots[0]->Form->Shortfall.shown);
  // An offer of a rank the tables do not know (a record from another version) cannot be sent,
  // and its button says so rather than taking a press that does nothing.
  const int rank = raids[1].Rank;
  raids[1].Rank = 999;
  t.Frames(12, 0.1f);
  EXPECT_TRUE(Has(w.LotButtons(1), "ToExpedition", Look::Inactive));
  EXPECT_FALSE(w.Press("ToExpedition", 1));
  EXPECT_EQ(raids[1].Status, Status::Ready);
  raids[1].Rank = rank;
  const float wood = gm.ResourcesS.GetResource(0);
  ASSERT_TRUE(w.Press("ToExpedition", 0));
  EXPECT_EQ(raids[0].Status, Status::InExpedition);
  EXPECT_LT(gm.ResourcesS.GetResource(0), wood);
  EXPECT_EQ(w.Container.Lots[0]->FormKind, RaidLotForm::InExpedition);
  EXPECT_NE(w.LotTexts(0)[2].find(gm.Localization.GetText(11407)), std::string::npos);
  EXPECT_FALSE(Has(w.LotButtons(0), "ToExpedition", Look::Active));

  // Back while the window is open: the loot shows at once.
  raids[0].Progress = 0.5f;
  t.Frames(12, 0.1f);
  ASSERT_EQ(raids[0].Status, Status::Complete);
  EXPECT_EQ(w.Container.Lots[0]->FormKind, RaidLotForm::Complete);
  const auto loot = raids[0].Resources;
  const float before = gm.ResourcesS.GetResource(0);
  const int score = gm.Data.Record().Score;
  ASSERT_TRUE(w.Press("Claim", 0));
  EXPECT_FLOAT_EQ(gm.ResourcesS.GetResource(0), before + loot[0]);
  EXPECT_EQ(gm.Data.Record().Score, score + 50);
  // The claimed lot has no claim button any more, and folds away.
  EXPECT_FALSE(w.Press("Claim", 0));
  EXPECT_EQ(raids.size(), 2u);
  t.Frames(6, 0.1f);
  EXPECT_EQ(raids.size(), 1u);
  EXPECT_EQ(w.WindowLots(), 1);
  EXPECT_FLOAT_EQ(gm.ResourcesS.GetResource(0), before + loot[0]);
  EXPECT_FALSE(w.Press("Nope", 0));
}

TEST_F(MapAndRaidsTest, TheMapButtonClosesTheWindowAndShowsThePlaceAndClosingDropsClaimed) {
  Offer(3);
  raids[1].Status = Status::Claimed;
  RaidsUI& w = Open(-1);
  EXPECT_TRUE(w.LotButtons(1).empty());  // a claimed raid shows nothing
  ASSERT_TRUE(w.Press("ToMap", 2));
  EXPECT_FALSE(w.open);
  EXPECT_EQ(raids.size(), 2u);  // closing removed the claimed raid
  EXPECT_EQ(gm.GameControll.Mode, GameControll::GameModes::Map);
  const float* p = gm.RaidsStatic.RaidElements()[static_cast<size_t>(raids[1].PositionID)].Position;
  EXPECT_EQ(gm.Navigation_.targetPosition, glm::vec3(p[0], p[1], p[2]));
  EXPECT_TRUE(ui.MapControll.shown);
}

TEST_F(MapAndRaidsTest, TheMapShowsTheSectorRaidsWithTheirLabelsAndTheRivals) {
  ui.SwitchGameMode.ToMap();
  MapClickers& m = ui.MapControll.Clickers;
  // No raids: the sector and the rivals only; the map opens on the sector.
  ASSERT_TRUE(m.UserSector.has_value());
  EXPECT_TRUE(m.Raids.empty());
  EXPECT_EQ(gm.Navigation_.targetPosition, m.SectorPosition());
  EXPECT_EQ(m.UserSector->Element.Name.text, gm.Localization.GetText(11501));
  EXPECT_EQ(m.UserSector->Element.Description.text, gm.Localization.GetText(11502) + ": 0");
  ASSERT_EQ(m.Users.size(), 9u);
  EXPECT_EQ(m.Users[8].Name.text, "Chor_X");
  EXPECT_EQ(m.Users[8].Description.text, gm.Localization.GetText(11502) + ": 1.4K");

  // Every change of the raids rebuilds the markers.
  Offer(3);
  raids[1].Status = Status::InExpedition;
  raids[1].Progress = RankLength() / 4;  // three quarters of the way out
  raids[2].Status = Status::Claimed;
  gm.RaidsStatic.RaidsContainerCount.Invoke();
  ASSERT_EQ(m.Raids.size(), 3u);
  EXPECT_EQ(m.Raids[0].Label, MapRaidLabel::Ready);
  EXPECT_EQ(m.Raids[0]._element->Name.text, gm.Localization.GetText(11503) + " (1)");
  EXPECT_EQ(m.Raids[0]._element->Description.text, gm.Localization.GetText(11504));
  EXPECT_FALSE(m.Raids[0]._raid.has_value());
  EXPECT_FALSE(m.Raids[2]._element.has_value());  // claimed: a marker without a label
  const MapClickerRaidPath& path = *m.Raids[1]._raid;
  const glm::vec3 expect = m.Raids[1].Position + (m.SectorPosition() - m.Raids[1].Position) * 0.25f;
  EXPECT_NEAR(glm::distance(path.PathTimeRoot, expect), 0.0f, 1e-4f);
  EXPECT_EQ(path.Time.text, TimeCalc::ConvertToTime(RankLength() / 4));
  // In Russian the time and the rivals' scores read in Russian.
  gm.UI_.Settings.SetLocalization(1);
  gm.RaidsStatic.RaidsContainerCount.Invoke();
  EXPECT_EQ(m.Raids[1]._raid->Time.text,
            TimeCalc::ConvertToTime(RankLength() / 4, gm.UI_.Texts.Numbers));
  EXPECT_NE(m.Raids[1]._raid->Time.text.find("\u0441\u0435\u043a"), std::string::npos);
  ui.MapControll.Show();
  EXPECT_EQ(m.Users[8].Description.text, gm.Localization.GetText(11502) + ": 1,4\u043a");
  gm.UI_.Settings.SetLocalization(0);
  gm.RaidsStatic.RaidsContainerCount.Invoke();
  // The label rides on with the ticks.
  t.Frames(12, 0.1f);
  EXPECT_LT(glm::distance(m.Raids[1]._raid->PathTimeRoot, m.Raids[1].Position),
            glm::distance(expect, m.Raids[1].Position));

  // A claimed raid's marker opens nothing; a labelled one opens the window on its raid.
  EXPECT_FALSE(m.ToRaid(2));
  ASSERT_TRUE(m.ToRaid(1));
  ASSERT_NE(ui._raids, nullptr);
  EXPECT_EQ(ui._raids->Container.Lots[1]->Form->Animator.last, "Highlight");
  ui._raids->Close();
  m.ToHome();
  EXPECT_EQ(gm.GameControll.Mode, GameControll::GameModes::Village);
  EXPECT_FALSE(ui.MapControll.shown);
  EXPECT_TRUE(m.Raids.empty());
}

TEST_F(MapAndRaidsTest, TheLeaderboardListsTheRivalsLastSlotFirst) {
  ui.MapUI.LeaderboardButton.OpenLeaderBoard();
  ASSERT_NE(ui._leaderboard, nullptr);
  LeaderboardUI& w = *ui._leaderboard;
  EXPECT_EQ(ui.Stack().back(), &w);
  EXPECT_EQ(w.UserName.text, "Player");  // nobody is signed in
  EXPECT_EQ(w.UserScore.text, "0");
  ASSERT_EQ(w.WindowLots(), 9);
  EXPECT_EQ(w.LotTexts(0), (std::vector<std::string>{"1", "", "Chor_X", "1.4K"}));
  EXPECT_EQ(w.LotTexts(8), (std::vector<std::string>{"9", "", "TheDestroyer", "0"}));
  EXPECT_FALSE(w.Press("Close", 0));
  ASSERT_TRUE(w.Press("Close", -1));
  t.Frames(1, 0.1f);
  EXPECT_EQ(ui._leaderboard, nullptr);
}

TEST_F(MapAndRaidsTest, TheSliderPansTheVillageAndItsArrowsSwitchAtFourFifths) {
  VillageSlider& s = ui.VillageUI.VillageSlider;
  const float max = gm.Navigation_.MaxOffset;
  struct Case {
    float x;
    bool left, right;
  };
  for (const Case& c :
       {Case{0.0f, true, true}, Case{0.79f, true, true}, Case{0.8f, true, false},
        Case{1.0f, true, false}, Case{-0.8f, false, true}, Case{-0.81f, false, true}}) {
    s.UpdateSlider({c.x * max, 0, 0});
    EXPECT_EQ(s.ArrowLeft.isActive, c.left) << c.x;
    EXPECT_EQ(s.ArrowRight.isActive, c.right) << c.x;
    EXPECT_EQ(s.ArrowRight.InActve, !c.right) << c.x;
  }
  // The slider moves the camera only while grabbed; the village follows its path.
  s.SliderMove(0.5f);
  EXPECT_EQ(gm.Navigation_.targetPosition.x, 0.0f);
  s.SetDrag(true);
  s.SliderMove(1.0f);
  EXPECT_FLOAT_EQ(gm.Navigation_.targetPosition.x, max);
  EXPECT_FLOAT_EQ(gm.Navigation_.targetPosition.z, gm.Navigation_.GetVillageVerticalOffset(max));
  s.SetDrag(false);
  t.Frames(3, 0.1f);  // the camera gets there; the slider follows it
  EXPECT_FLOAT_EQ(s.value, 1.0f);
  EXPECT_FALSE(s.ArrowClick(true));  // the end of the village
  ASSERT_TRUE(s.ArrowClick(false));
  EXPECT_FLOAT_EQ(gm.Navigation_.targetPosition.x, max * (1.0f - VillageSlider::ArrowStep));
}

TEST(MapLayout, TheSceneDataPlacesTheSectorAndNineRivalsOnTheMap) {
  std::string error;
  const auto layout =
      LoadMapUsers(std::string(KORVANNE_SOURCE_DIR) + "/assets/scene/raid_places.json", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(layout.UserElements.size(), 1u);
  EXPECT_GE(layout.UsersElements.size(), 9u);
  LoadMapUsers("/nonexistent/raid_places.json", error);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace korvanne
