/*
 * Works the village's building markers and their panels, and checks that what they show agrees
 * with the record, the stock and the cost data. A test opens a panel with Clicked, which is a
 * toggle: a second click on the same marker closes it, so the number of clicks matters. Changes
 * reach the views by different ways. Stock fires the store's callback, and experience changes show
 * in the marks directly, while levels and food written by hand are followed by UpdateClikers or a
 * newly opened panel. A paid upgrade refreshes the whole village and closes the panels.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "progression/ExpirienceController.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

// The constructor boots first and then enters the village, so each test body starts there with the
// panels closed.
struct VillagePanels : ::testing::Test, test::EconomyGame {
  VillagePanels() {
    BootNow();
    game->GameControll.ToVillage();
  }
  VillageButtons& buttons() { return game->LocationControll_.VillageControll.VillageButtons; }
  // Find's result is used unchecked, so ask only for a building that has a marker.
  VillageClicker& clicker(Building b) { return *buttons().Find(b); }
  // Returned as a copy, so a test can change the amounts without touching the game's data.
  std::vector<float> Cost(Building b) { return *game->ItemMapper.Data->GetUpgradeCost(b); }
  // With the store's change callback, so the views hear of it as they would in play.
  void Stock(const std::vector<float>& amounts) {
    // Needs six amounts, one for each kind. The callback comes after the loop, so its listeners
    // compare a complete stock and not one half written.
    for (int k = 0; k < 6; ++k) game->ResourcesS.SetResource(k, amounts[static_cast<size_t>(k)]);
    game->ResourcesS.ResourcesContainerCount.Invoke();
  }
  // One kind of the cost short by half a unit.
  std::vector<float> JustShort(const std::vector<float>& cost) {
    // Takes the last kind that costs anything: {60, 0, 20, 0, 0, 0} becomes {60, 0, 19.5, 0, 0,
    // 0}. The other kinds stay covered, so a refusal can rest on this one alone. A cost of nothing
    // but zeros comes back unchanged.
    auto r = cost;
    for (int k = 5; k >= 0; --k)
      if (r[static_cast<size_t>(k)] > 0) {
        r[static_cast<size_t>(k)] -= 0.5f;
        break;
      }
    return r;
  }
};

TEST_F(VillagePanels, EveryBuildingHasAMarkerWithItsLevelAndLook) {
  ASSERT_EQ(buttons().Clickers.size(), 9u);
  // Levels are stored from 0 and shown from 1, so the Quarry's marker must read 3. The marker is
  // rewritten by the UpdateClikers that follows.
  game->VillageStatic.SetLevel(Building::Quarry, 2);
  game->LocationControll_.VillageControll.UpdateClikers();
  for (auto& c : buttons().Clickers) {
    const bool usable = game->UnlockProgress.CheckUnlockBuilding(c->building);
    EXPECT_EQ(c->Canvas, usable) << static_cast<int>(c->building);
    EXPECT_EQ(c->CanvasInactive, !usable) << static_cast<int>(c->building);
    EXPECT_EQ(c->Level.text, std::to_string(game->VillageStatic.GetLevel(c->building) + 1));
    // The workers' status is optional and exists only on production buildings, so check it before
    // reading it elsewhere.
    EXPECT_EQ(c->WorkersStatus.has_value(), IsProductionBuilding(c->building));
    EXPECT_FALSE(c->opened);
  }
  EXPECT_EQ(clicker(Building::Quarry).Level.text, "3");
}

TEST_F(VillagePanels, LockedBuildingStillShowsLevelAndGlow) {
  // Houses open at player level 4.
  game->ExpirienceController.SetLVL(ExperienceKind::Player, 0);
  game->LocationControll_.VillageControll.UpdateClikers();
  auto& houses = clicker(Building::Houses);
  ASSERT_TRUE(houses.CanvasInactive);
  EXPECT_FALSE(houses.Canvas);
  EXPECT_EQ(houses.Level.text, "1");
  Stock(Cost(Building::Houses));
  // The glow says only that the upgrade can be paid for. It does not wait for the building to be
  // unlocked.
  EXPECT_TRUE(houses.Glow);
  game->ExpirienceController.SetLVL(ExperienceKind::Player, 4);
  game->LocationControll_.VillageControll.UpdateClikers();
  EXPECT_TRUE(houses.Canvas);
  EXPECT_FALSE(houses.CanvasInactive);
}

TEST_F(VillagePanels, GlowAndUpgradeButtonFollowTheStock) {
  auto& c = clicker(Building::Market);
  c.Clicked();
  const auto cost = Cost(Building::Market);
  // First half a unit short, then exactly the cost: having just enough counts as payable.
  Stock(JustShort(cost));
  EXPECT_FALSE(c.Glow);
  EXPECT_FALSE(c.FormGeneral.ButtonUpgrade.ActiveState);
  Stock(cost);
  EXPECT_TRUE(c.Glow);
  EXPECT_TRUE(c.FormGeneral.ButtonUpgrade.ActiveState);
  // The cost rows compare each kind with the stock.
  for (int k = 0; k < 6; ++k) {
    const auto& row = c.FormGeneral._ResourcesShow.Resources[static_cast<size_t>(k)];
    // A kind that costs less than 1 gets no row. With the stock equal to the cost, each row shown
    // is white.
    EXPECT_EQ(row.shown, cost[static_cast<size_t>(k)] >= 1.0f) << k;
    if (row.shown) {
      EXPECT_EQ(row.Count.color, Colors::White) << k;
    }
  }
}

TEST_F(VillagePanels, TopLevelOffersNoUpgrade) {
  // Past the last row of the data: nothing to pay reads as covered, yet nothing can be bought.
  game->VillageStatic.SetLevel(Building::Alchemy, 500);
  // So much of every kind that a lack of resources cannot be the reason for the refusal.
  GiveAll(1e9f);
  auto& c = clicker(Building::Alchemy);
  c.Clicked();
  EXPECT_TRUE(c.maxLevel);
  EXPECT_FALSE(c.Glow);
  EXPECT_FALSE(c.FormGeneral.ButtonUpgrade.ActiveState);
  // The alchemy panel does have this field, but with no next level there is no potion to show.
  EXPECT_FALSE(c.FormGeneral.NewPotion->shown);
  // Pressed although it looks inactive: the call itself has to refuse too, and the level stays at
  // 500.
  EXPECT_FALSE(c.FormGeneral.UpgradeButton());
  EXPECT_EQ(game->VillageStatic.GetLevel(Building::Alchemy), 500);
}

TEST_F(VillagePanels, UpgradeFromThePanelPaysRaisesAndRefreshes) {
  auto& c = clicker(Building::Sawmill);
  const auto cost = Cost(Building::Sawmill);
  std::vector<float> stock = cost;
  // Seven above the cost in every kind, so exactly 7 of each must be left after paying. A kind
  // charged twice or not at all would show.
  for (auto& v : stock) v += 7;
  Stock(stock);
  c.Clicked();
  ASSERT_TRUE(c.Form);
  // The instrument level shown goes up by 5 with each building level: 5 to 10 at level 0, then 10
  // to 15 at level 1.
  EXPECT_EQ(c.FormGeneral.CurInstrumentLevel->text, "5");
  EXPECT_EQ(c.FormGeneral.NextInstrumentLevel->text, "10");
  ASSERT_TRUE(c.FormGeneral.UpgradeButton());
  EXPECT_EQ(game->VillageStatic.GetLevel(Building::Sawmill), 1);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(save().Resources[static_cast<size_t>(k)], 7.0f) << k;
  EXPECT_EQ(c.Level.text, "2");
  // The upgrade refreshes the village, which closes the panels.
  EXPECT_FALSE(c.opened);
  // Opened again because the upgrade closed it, and the panel must now read the new level.
  c.Clicked();
  EXPECT_EQ(c.FormGeneral.CurInstrumentLevel->text, "10");
  EXPECT_EQ(c.FormGeneral.NextInstrumentLevel->text, "15");
  EXPECT_EQ(c.FormGeneral.CurInstrumentIcon->icon, InstrumentIconIndex(10));
  EXPECT_EQ(c.FormGeneral.NextInstrumentIcon->icon, InstrumentIconIndex(15));
}

TEST_F(VillagePanels, RefusedUpgradeChangesNothing) {
  auto& c = clicker(Building::Raids);
  const auto shortStock = JustShort(Cost(Building::Raids));
  Stock(shortStock);
  c.Clicked();
  // A copy taken before the press, to compare the levels of all buildings and not just this one.
  const auto levels = save().BuildingLvls;
  EXPECT_FALSE(c.FormGeneral.UpgradeButton());
  EXPECT_EQ(save().BuildingLvls, levels);
  EXPECT_EQ(save().Resources, shortStock);
  EXPECT_EQ(c.Level.text, "1");
  // A refusal does not refresh the village, so the panel stays open, unlike after a paid upgrade.
  EXPECT_TRUE(c.opened);
}

TEST_F(VillagePanels, OnePanelAtATime) {
  auto& a = clicker(Building::Alchemy);
  auto& m = clicker(Building::Market);
  a.Clicked();
  EXPECT_TRUE(a.opened);
  m.Clicked();
  EXPECT_TRUE(m.opened);
  // Opening one panel closes the other, and its form is hidden along with it.
  EXPECT_FALSE(a.opened);
  EXPECT_FALSE(a.FormGeneral.shown);
  EXPECT_EQ(buttons().Opened(), &m);
  m.Clicked();  // its own marker again closes it
  EXPECT_EQ(buttons().Opened(), nullptr);
  // Escape closes the panel once, then has nothing left to close here.
  a.Clicked();
  EXPECT_TRUE(game->UI_.CloseTop());
  EXPECT_FALSE(a.opened);
  // Entering the village starts with every panel closed.
  m.Clicked();
  game->GameControll.ToVillage();
  EXPECT_EQ(buttons().Opened(), nullptr);
}

TEST_F(VillagePanels, GeneralTabNamesTheBuildingAndOpensItsWindow) {
  struct Case {
    Building b;
    const char* window;
  };
  // A null window marks a building that has none: the call must return false and leave the stack
  // alone.
  const Case cases[] = {{Building::Alchemy, "AlchemyUI"},
                        {Building::Market, "MarketUI"},
                        {Building::Raids, "RaidsUI"},
                        {Building::Huntsmans, "HuntsmansUI"},
                        {Building::Fishery, nullptr}};
  for (const auto& tc : cases) {
    auto& c = clicker(tc.b);
    c.Clicked();
    EXPECT_EQ(c.FormGeneral.Name.text, game->Localization.GetText(20000 + static_cast<int>(tc.b)));
    EXPECT_FALSE(c.FormGeneral.Name.text.empty());
    // The windows are never closed in this loop and pile up, so each case compares with the size
    // just before its own call.
    const size_t before = game->UI_.Stack().size();
    EXPECT_EQ(c.FormGeneral.OpenBuildingInterface(), tc.window != nullptr);
    if (!tc.window) {
      EXPECT_EQ(game->UI_.Stack().size(), before);
      continue;
    }
    ASSERT_EQ(game->UI_.Stack().size(), before + 1);
    EXPECT_EQ(game->UI_.Stack().back()->WindowName(), tc.window);
  }
  EXPECT_EQ(game->UI_._market->type, PackType::Bank);  // the bank tab first
  // The alchemy panel shows the potion its next level brings.
  auto& alchemy = clicker(Building::Alchemy);
  // The last marker clicked in the loop was the Fishery's, which closed this panel, so the click
  // opens it again.
  alchemy.Clicked();
  const int next = game->VillageStatic.GetLevel(Building::Alchemy) + 1;
  EXPECT_EQ(alchemy.FormGeneral.NewPotion->icon, next);
  // Named in the player's language, and again when it changes.
  const TextStatic* name = game->ItemMapper.Data->FindText(11321 + 10 * next);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(alchemy.FormGeneral.NewPotionName.text, name->English);
  // The open panel has to take the new language without another click.
  game->UI_.Settings.SetLocalization(1);
  EXPECT_EQ(alchemy.FormGeneral.NewPotionName.text, name->Russian);
  game->UI_.Settings.SetLocalization(0);
  EXPECT_FALSE(clicker(Building::Market).FormGeneral.NewPotion.has_value());
}

TEST_F(VillagePanels, WorkersTabOnlyOnProductionBuildings) {
  for (auto& c : buttons().Clickers) {
    c->Clicked();
    // On a building without workers this call changes nothing: the general tab stays in view.
    c->OpenTabWorkes();
    const bool production = IsProductionBuilding(c->building);
    EXPECT_EQ(c->FormWokers.has_value(), production);
    EXPECT_EQ(c->FormGeneral.shown, !production) << static_cast<int>(c->building);
    if (production) {
      EXPECT_TRUE(c->FormWokers->shown);
    }
    // Closes the panel again, so the next pass starts with none open.
    c->Clicked();
  }
  // The tab shown last comes back when the panel opens again.
  auto& q = clicker(Building::Quarry);
  q.Clicked();
  q.OpenTabWorkes();
  // The first click closes the panel and the second opens it, with no tab chosen in between.
  q.Clicked();
  q.Clicked();
  EXPECT_TRUE(q.FormWokers->shown);
  EXPECT_FALSE(q.FormGeneral.shown);
  EXPECT_FALSE(q.ButtonWorkers->ActiveState);  // the shown tab's button looks pressed
  EXPECT_TRUE(q.ButtonGeneral.ActiveState);
  q.OpenTabGeneral();
  EXPECT_TRUE(q.FormGeneral.shown);
  EXPECT_FALSE(q.FormWokers->shown);
}

TEST_F(VillagePanels, WorkersTabShowsFoodAndBuysIt) {
  auto& w = game->IdleMiningStatic.Workers[1];
  // The row is filled by hand before the panel opens, so the texts below can be worked out from
  // round numbers.
  w.count = 3;
  // Wood per second: 1.5 * 3600 = 5400 for the hour shown, and 1.5 * 43200 = 64800 for a full
  // absence of 12 hours.
  w.tickResources = {1.5f, 0, 0, 0, 0, 0};
  // The price of one whole hour of food. Only 43200 - 41400 = 1800 seconds are missing, so filling
  // up will cost half of it, 15.
  w.ResourcesCost = {0, 30, 0, 0, 0, 0};
  save().WorkersFood[1] = 41400;  // 11 h 30 min
  auto& c = clicker(Building::Sawmill);
  c.Clicked();
  c.OpenTabWorkes();
  auto& tab = *c.FormWokers;
  EXPECT_EQ(tab.WorkersCount.text, "3");
  EXPECT_FLOAT_EQ(tab.Progress.fillAmount, 11.5f / 12.0f);
  EXPECT_EQ(tab.ProgressTime.text, TimeCalc::ConvertToTime(41400));
  EXPECT_EQ(tab.ResourcesWillGet.Resources[0].Count.text, CountSteps::Convert(5400));
  EXPECT_TRUE(tab.ResourcesWillGet.Resources[0].shown);
  EXPECT_FALSE(tab.ResourcesWillGet.Resources[1].shown);
  // What a full absence brings and how long the food lasts.
  const UiTexts& t = game->UI_.Texts;
  EXPECT_EQ(tab.FullAbsence.text,
            t.FullAbsence + ": " + t.Resources[0] + " " + CountSteps::Convert(1.5f * 43200));
  EXPECT_EQ(tab.FoodLasts.text, Fill(t.FoodLasts, "{time}", TimeCalc::ConvertToTime(41400)));
  EXPECT_EQ(tab.ResourcesFeed.Resources[1].Count.text, CountSteps::Convert(30));
  // Neither of the two states is set, which leaves the button with its third look.
  EXPECT_EQ(tab.Boost.ActiveState || tab.Boost.InactiveState, false);  // the advert look
  // Half an hour would cost 15, but the button is judged on the full hour shown.
  Stock({0, 20, 0, 0, 0, 0});
  EXPECT_FALSE(tab.Feed.ActiveState);
  EXPECT_EQ(tab.ResourcesFeed.Resources[1].Count.color, Colors::Red);
  // The call keeps to the same rule as the button: 20 would pay for the missing half hour, yet
  // nothing is bought and the food stays as it was.
  EXPECT_FALSE(tab.FeedWorkers());
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 41400);
  Stock({0, 30, 0, 0, 0, 0});
  EXPECT_TRUE(tab.Feed.ActiveState);
  ASSERT_TRUE(tab.FeedWorkers());
  // The full 30 was needed to be allowed to buy, but only 15 is taken.
  EXPECT_FLOAT_EQ(save().Resources[1], 15);
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 43200);
  EXPECT_FLOAT_EQ(tab.Progress.fillAmount, 1.0f);
  // Full: nothing left to buy.
  EXPECT_FALSE(tab.Feed.ActiveState);
  EXPECT_TRUE(c.WorkersStatus->ActiveState);
  // The tab follows the production ticks as the food runs down.
  Ticks(60);
  // Each tick uses up one second of food, so 60 ticks take 60 from the 43200.
  EXPECT_FLOAT_EQ(tab.Progress.fillAmount, (43200.0f - 60) / 43200.0f);
  // No workers yet: nothing to feed, though it would cost nothing. (The tick rebuilt the table.)
  auto& none = game->IdleMiningStatic.Workers[1];
  none.count = 0;
  none.ResourcesCost = Resources();
  save().WorkersFood[1] = 0;
  // The values above were written directly, so the tab is set up again by hand to show them.
  tab.Setup(nullptr);
  EXPECT_EQ(tab.FoodLasts.text, t.NoFood);
  EXPECT_FALSE(tab.Feed.ActiveState);
  EXPECT_FALSE(tab.FeedWorkers());
}

TEST_F(VillagePanels, WorkersStatusShowsWhetherTheyHaveFood) {
  save().WorkersFood[2] = 0;
  // Ten seconds of food are enough for the good status. Only an empty store, as for the Herbalist
  // above, turns it off.
  save().WorkersFood[3] = 10;
  game->LocationControll_.VillageControll.UpdateClikers();
  EXPECT_FALSE(clicker(Building::Herbalist).WorkersStatus->ActiveState);
  EXPECT_TRUE(clicker(Building::Quarry).WorkersStatus->ActiveState);
}

TEST_F(VillagePanels, ExclamationWhileExperienceWaitsForAnUpgrade) {
  auto& xp = game->ExpirienceController;
  auto& sawmill = clicker(Building::Sawmill);
  auto& mark = buttons().ExclamationMark;
  // Every kind is set to 0 first, so no experience from the booted record can raise a mark of its
  // own.
  for (ExperienceKind k : {ExperienceKind::Player, ExperienceKind::Axe, ExperienceKind::Scythe,
                           ExperienceKind::Pickaxe, ExperienceKind::Fishrod})
    xp.SetExp(k, 0, false);
  EXPECT_FALSE(mark.Mark);
  EXPECT_FALSE(sawmill.ExclamationMark);
  xp.SetExp(ExperienceKind::Axe, 1e9f, false);  // clamped to the cap
  ASSERT_TRUE(xp.GetLimitetExp(ExperienceKind::Axe));
  // There are two marks: one for the village as a whole and one on the building whose upgrade
  // would help. Axe experience belongs to the Sawmill, so the other markers stay clear.
  EXPECT_TRUE(mark.Mark);
  EXPECT_TRUE(sawmill.ExclamationMark);
  EXPECT_FALSE(clicker(Building::Quarry).ExclamationMark);
  EXPECT_FALSE(clicker(Building::Market).ExclamationMark);
  // The upgrade raises the cap and the mark goes.
  Stock(Cost(Building::Sawmill));
  sawmill.Clicked();
  ASSERT_TRUE(sawmill.FormGeneral.UpgradeButton());
  // With the cap raised the axe is no longer at its limit, and both marks drop without any further
  // refresh from the test.
  EXPECT_FALSE(sawmill.ExclamationMark);
  EXPECT_FALSE(mark.Mark);
}

}  // namespace
}  // namespace korvanne
