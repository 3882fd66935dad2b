// The village's windows as the player meets them: the huntsmen's lodge with its order and
// chests, the alchemist's tabs, brew and drink, the potions in the farming HUD, the market's
// lists, its item counter and the test store's dialog, and the welcome-back summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "kit/Format.h"
#include "progression/Energy.h"
#include "raids/RaidsStatic.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

// Every test here starts from a freshly booted game, since gtest builds a new fixture for each
// one. Window state is read through `ui()` and progress through `save()`. Direct writes to
// `save()` skip the game's own updates, so after one a test runs a tick, announces the stock or
// calls an update method before it looks at a window.
struct VillageWindows : ::testing::Test, test::EconomyGame {
  VillageWindows() {
    BootNow();
    Frames(1, 0.1f);  // the store initialises, the first advert loads
  }
  UI& ui() { return game->UI_; }
  // Bottom window first, so the last name is the one on top. Comparing the whole list also catches
  // a window left open underneath.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Window* w : ui().Stack()) names.push_back(w->WindowName());
    return names;
  }
  // A missing button is recorded as a failure under its name, but the test goes on and compares
  // the look of an unfilled state, so read that first failure before the second. A lot of -1 means
  // a button of the window itself, not one inside a lot.
  static Look LookOf(const Window& w, const std::string& button, int lot = -1) {
    ButtonState state;
    EXPECT_TRUE(FindButton(w, button, lot, state)) << button;
    return state.look;
  }
  // Matches a whole text, not a part of one: "30" does not find an entry that reads "Wood 30".
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  const UiTexts& t() { return ui().Texts; }
  // A change of the stock, announced as the store announces its changes: the windows that
  // show a price follow it.
  void Stock(float amount) {
    // Every kind is written before the event is raised here, so a window redrawn by this
    // announcement reads the finished stock, not a half-changed one.
    for (int k = 0; k < ResourcesTypesCount; ++k) game->ResourcesS.SetResource(k, amount);
    game->ResourcesS.ResourcesContainerCount.Invoke();
  }
  // Changes one kind and leaves the others, so it belongs after `Stock`, which would overwrite it.
  void Set(ResourceType kind, float amount) {
    game->ResourcesS.SetResource(static_cast<int>(kind), amount);
    game->ResourcesS.ResourcesContainerCount.Invoke();
  }
  // Gold is kept under the kind called Values. It is read from the save record, so the tests see
  // what was really paid or granted, not what a window claims.
  float Gold() { return save().Resources[static_cast<int>(ResourceType::Values)]; }
};

// ---- Huntsmen ----

TEST_F(VillageWindows, TheLockPickOrderFollowsItsRecord) {
  ui().OpenHuntsmans();
  HuntsmansUI& w = *ui()._huntsmans;
  // A reference into the save, so later reads see the game's changes and the writes below change
  // the game itself. Entry 0 carries the lock-pick order, while stored chests are counted in the
  // entry of their quality.
  auto& record = save().Huntsmans[0];
  constexpr int Picks = HuntsmansUI::PicksLot;
  Stock(0);  // the price is not covered: the button is off and the shortfall shown
  const auto short_ = w.LotTexts(Picks);
  EXPECT_EQ(LookOf(w, "CraftButton", Picks), Look::Inactive);
  EXPECT_TRUE(Has(short_, t().NotEnough));
  // With nothing in stock the shortfall is the whole price, 30 of the first resource.
  EXPECT_TRUE(Has(short_, t().Resources[0] + " 30"));
  // A press on an inactive button must be refused and leave the order idle, not merely look
  // disabled.
  EXPECT_FALSE(w.Press("CraftButton", Picks));
  EXPECT_EQ(record.Status, Huntsman::Status_::Idle);

  Stock(100);  // the window follows the stock
  EXPECT_EQ(LookOf(w, "CraftButton", Picks), Look::Active);
  EXPECT_FALSE(Has(w.LotTexts(Picks), t().NotEnough));
  ASSERT_TRUE(w.Press("CraftButton", Picks));
  EXPECT_EQ(record.Status, Huntsman::Status_::InCrafting);
  // The price is taken when the order is placed, not when it is finished: 100 - 30 = 70.
  EXPECT_FLOAT_EQ(save().Resources[0], 70);
  // Under way: the button offers time x10 for an advert, the timer counts down each tick.
  EXPECT_EQ(LookOf(w, "CraftButton", Picks), Look::Advert);
  EXPECT_TRUE(
      Has(w.LotTexts(Picks), t().ReadyIn + " " + TimeCalc::ConvertToTime(record.CraftTime)));
  // The expected timer text is built from the record's own remaining time, so the test assumes no
  // crafting duration, only that window and record agree.
  Ticks(5);
  EXPECT_EQ(w.Container.Lot.CraftTime.text, TimeCalc::ConvertToTime(record.CraftTime));
  ASSERT_TRUE(w.Press("CraftButton", Picks));
  EXPECT_TRUE(adverts.Showing());

  // A full stock: nothing to order.
  record.CraftTime = 0.5f;
  // Half a second is left and four of five picks are held, so one tick finishes the order. The
  // fifth pick fills the stock, and the status must become Full instead of going back to Idle.
  record.LockPicks = 4;
  Ticks(1);
  EXPECT_EQ(record.Status, Huntsman::Status_::Full);
  EXPECT_EQ(w.Container.Lot.Count.text, "5 / 5");
  EXPECT_EQ(LookOf(w, "CraftButton", Picks), Look::Inactive);
  EXPECT_TRUE(Has(w.LotTexts(Picks), t().PicksFull));
}

TEST_F(VillageWindows, TheCartPanelShowsEnergyAndItsTimer) {
  ui().OpenHuntsmans();
  HuntsmansUI& w = *ui()._huntsmans;
  const int max = game->Energy.EnergyMax();
  game->Energy.SetEnergyCounter(max);
  auto texts = w.LotTexts(HuntsmansUI::CartLot);
  EXPECT_EQ(texts.size(), 2u);  // at the maximum there is nothing to wait for
  EXPECT_EQ(texts[0], t().EnergyLabel + " " + std::to_string(max) + "/" + std::to_string(max));
  game->Energy.SetEnergyCounter(max - 1);
  Ticks(1);
  texts = w.LotTexts(HuntsmansUI::CartLot);
  // An assertion that stops the test, because the next line reads the third entry and would run
  // past the end if the timer line were absent.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], t().NextEnergyIn + " " + TimeCalc::ConvertToTime(game->Energy.RestoreTime()));
}

TEST_F(VillageWindows, StoredChestsOpenOneByQualityOrAllAtOnce) {
  ui().OpenHuntsmans();
  HuntsmansUI& w = *ui()._huntsmans;
  constexpr int Chests = HuntsmansUI::ChestsLot;
  EXPECT_EQ(LookOf(w, "Open_btn", Chests), Look::Inactive);
  EXPECT_EQ(LookOf(w, "OpenAll_btn", Chests), Look::Inactive);
  EXPECT_FALSE(w.Press("Open_btn", Chests));
  EXPECT_TRUE(Has(w.LotTexts(Chests), t().NoChests));

  // Written straight into the save with no announcement. The total must be 2 + 1 = 3, with one
  // line for each quality held.
  save().Huntsmans[3].Chests = 2;
  save().Huntsmans[5].Chests = 1;
  Ticks(1);  // the panel redraws every tick
  const auto texts = w.LotTexts(Chests);
  EXPECT_TRUE(Has(texts, t().YourChests + " 3"));
  EXPECT_TRUE(Has(texts, "Quality 3: 2"));
  EXPECT_TRUE(Has(texts, "Quality 5: 1"));
  // The stock is emptied first so that what it holds after the opening is exactly what the chest
  // gave. The result window's amount can then be compared with the stock.
  Stock(0);
  ASSERT_TRUE(w.Press("Open_btn", Chests));
  EXPECT_EQ(save().Huntsmans[3].Chests, 1);  // the lowest quality first
  EXPECT_EQ(save().Huntsmans[5].Chests, 1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"HuntsmansUI", "ChestOpened"}));
  const Window& opened = *ui().Stack().back();
  EXPECT_EQ(opened.WindowTexts()[0], t().ChestOpenedTitle);
  EXPECT_TRUE(
      Has(opened.WindowTexts(), t().Resources[0] + " " + CountSteps::Convert(save().Resources[0])));
  ASSERT_TRUE(ui().Stack().back()->Press("Close", -1));
  Frames(1, 0.1f);

  ASSERT_TRUE(w.Press("OpenAll_btn", Chests));
  EXPECT_EQ(game->Energy.GetAllChests(), 0);
  // One of the three chests was already opened singly, so opening all covers the remaining two,
  // and the title must count those and not the original three.
  EXPECT_EQ(ui().Stack().back()->WindowTexts()[0], Fill(t().ChestsOpenedN, "{n}", "2"));
  EXPECT_EQ(LookOf(w, "Open_btn", Chests), Look::Inactive);
}

// ---- Alchemy ----

TEST_F(VillageWindows, PotionTabsShowTheStockInTheirBottle) {
  ui().OpenAlchemy();
  AlchemyUI& w = *ui()._alchemy;
  ASSERT_EQ(w.WindowLots(), 3);
  EXPECT_EQ(w.Potion.ID, 0);
  // The bottle has three levels: 0 for none, 1 for one to four potions, 2 for a full five. The
  // icon's fill is the level divided by two, so four potions give 1 / 2 = 0.5 and five give 1.
  const struct {
    int count;
    int fillnes;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}};
  for (const auto& c : cases) {
    save().Potions[1].count = c.count;
    // The count was set behind the window's back, so the redraw is asked for by hand. The argument
    // keeps potion 0 chosen, which the tab check after the loop relies on.
    ui().UpdateAlchemy(0);
    EXPECT_EQ(w.PotionsTabs.Tabs[1].fillnes, c.fillnes) << c.count;
    EXPECT_FLOAT_EQ(w.PotionsTabs.Tabs[1].icon.fillAmount, c.fillnes / 2.0f);
    EXPECT_EQ(w.LotTexts(1)[1], std::to_string(c.count) + "/5");
  }
  // The chosen tab is the shown one; another switches to its potion.
  EXPECT_EQ(LookOf(w, "PotionTab", 0), Look::Inactive);
  ASSERT_TRUE(w.Press("PotionTab", 1));
  EXPECT_EQ(w.Potion.ID, 1);
  EXPECT_TRUE(w.PotionsTabs.Tabs[1].Active);
  // The last case of the loop left five of this potion in the save, hence 5/5 beside the name.
  EXPECT_EQ(w.Potion.Name.text, game->Localization.GetText(11331) + " 5/5");
  EXPECT_EQ(w.Potion.Desription.text, game->Localization.GetText(11332));
}

TEST_F(VillageWindows, BrewingShowsTheShortfallTheTimerAndTheFullShelf) {
  ui().OpenAlchemy();
  AlchemyUI& w = *ui()._alchemy;
  Stock(0);
  // Must follow `Stock(0)`, which would wipe it. Holding a little wood shows that the window names
  // what is lacking, kind by kind, and not the full price.
  Set(ResourceType::Wood, 5);
  EXPECT_EQ(LookOf(w, "CraftButton"), Look::Inactive);
  auto texts = w.WindowTexts();
  EXPECT_TRUE(Has(texts, t().NotEnough));
  EXPECT_TRUE(Has(texts, t().Resources[0] + " 15"));  // 20 wood asked, 5 held
  EXPECT_TRUE(Has(texts, t().Resources[1] + " 30"));
  EXPECT_FALSE(w.Press("CraftButton", -1));

  Stock(1000);
  ASSERT_TRUE(w.Press("CraftButton", -1));
  EXPECT_EQ(save().Potions[0].State, Potion::PotionState::inProgress);
  EXPECT_EQ(LookOf(w, "CraftButton"), Look::Advert);
  Ticks(3);
  EXPECT_TRUE(Has(w.WindowTexts(),
                  t().BrewingReadyIn + " " + TimeCalc::ConvertToTime(save().Potions[0].CraftTime)));
  // A finished brew redraws everything, the same potion still chosen.
  w.Press("PotionTab", 2);
  w.Press("PotionTab", 0);
  // No brewing time is left, so a single tick completes the potion. The count goes from 0 to 1 and
  // the bottle to its middle level.
  save().Potions[0].CraftTime = 0;
  Ticks(1);
  EXPECT_EQ(save().Potions[0].count, 1);
  EXPECT_EQ(w.Potion.ID, 0);
  EXPECT_EQ(w.PotionsTabs.Tabs[0].fillnes, 1);
  EXPECT_EQ(LookOf(w, "CraftButton"), Look::Active);

  save().Potions[0].count = 5;
  // Refreshes the panel after the direct write. The earlier 1000 of everything still covers a
  // brew, so the full shelf is the only reason left for the button to be off, and the shortfall
  // text must be gone.
  ui().UpdateAlchemyInfo(0);
  EXPECT_EQ(LookOf(w, "CraftButton"), Look::Inactive);
  EXPECT_TRUE(Has(w.WindowTexts(), t().ShelfFull));
  EXPECT_FALSE(Has(w.WindowTexts(), t().NotEnough));
}

TEST_F(VillageWindows, ADrunkPotionWorksInTheWindowAndInTheFarmingHud) {
  ui().OpenAlchemy();
  AlchemyUI& w = *ui()._alchemy;
  EXPECT_EQ(LookOf(w, "UseButton"), Look::Inactive);
  EXPECT_TRUE(Has(w.WindowTexts(), t().NothingToDrink));
  // Two potions, so that one is left after drinking. The button then goes off because a boost is
  // running, not because the shelf is empty.
  save().Potions[0].count = 2;
  ui().UpdateAlchemy(0);
  ASSERT_TRUE(w.Press("UseButton", -1));
  EXPECT_GT(save().Potions[0].BoostTime, 0);
  EXPECT_EQ(save().Potions[0].count, 1);
  // One at a time: the second waits until the first has worked.
  EXPECT_EQ(LookOf(w, "UseButton"), Look::Inactive);
  EXPECT_TRUE(Has(w.WindowTexts(), t().AlreadyAtWork));
  ASSERT_EQ(w.BuffsTabs.Tabs.size(), 1u);
  // Ten half-second frames run five seconds off the boost. The timer shows whole seconds with the
  // fraction cut off, so the expected text is truncated the same way.
  Frames(10, 0.5f);
  EXPECT_EQ(w.BuffsTabs.Tabs[0].Timer.text,
            TimeCalc::ConvertToTime(std::trunc(save().Potions[0].BoostTime)));
  ASSERT_TRUE(w.Press("Close", -1));

  auto& row = ui().GameUI.BuffsPreview;
  // The boost was started in the village and must still be running in the farming mode, where the
  // row of icons has to pick it up.
  ui().SwitchGameMode.StartGame();
  ASSERT_EQ(row.Icons.size(), 1u);
  EXPECT_EQ(row.Icons[0].ID, 0);
  Frames(1, 1.0f);
  EXPECT_EQ(row.Icons[0].Timer.text,
            TimeCalc::ConvertToTime(std::trunc(save().Potions[0].BoostTime)));
  // One frame slightly longer than the remaining boost ends it in a single step, without counting
  // its length in ticks.
  Frames(1, save().Potions[0].BoostTime + 0.1f);
  EXPECT_TRUE(row.Icons.empty());  // gone with the boost
}

// ---- Market ----

TEST_F(VillageWindows, TheItemCounterSaysWhichLotTheListShows) {
  // The container is used alone, without opening the market, because the counter depends only on
  // the number of lots and the scroll position.
  MarketContainer list(*game);
  // Position 1 is the top of the list and 0 the bottom, so six lots read 1/6 and 6/6 there and 3/6
  // halfway. Positions beyond the ends are held to them: -2 reads like 0 and 7 like 1.
  const struct {
    int count;
    float position;
    const char* text;
  } cases[] = {{6, 1.0f, "1/6"},  {6, 0.0f, "6/6"}, {6, 0.5f, "3/6"},
               {6, -2.0f, "6/6"}, {6, 7.0f, "1/6"}, {1, 0.0f, "1/1"}};
  for (const auto& c : cases) {
    list.Count = c.count;
    list.UpdateCounter(c.position);
    EXPECT_EQ(list.ItemCounter.text, c.text) << c.count << " at " << c.position;
  }
}

TEST_F(VillageWindows, GoodsForGoldShowThePriceAndWhatTheGoldLacks) {
  ui().OpenMarket();
  MarketUI& w = *ui()._market;
  EXPECT_EQ(LookOf(w, "BankTab"), Look::Inactive);  // the bank tab first
  ASSERT_TRUE(w.Press("MarketTab", -1));
  ASSERT_EQ(w.WindowLots(), game->ItemMapper.Data->GetPacksCount(PackType::Market));
  EXPECT_TRUE(Has(w.WindowTexts(), "1/" + std::to_string(w.WindowLots())));
  const float price = game->ItemMapper.Data->GetPackPrice(100);
  save().Levels[0] = 4;
  Stock(0);
  // Half a coin short. The missing amount is shown further down as one whole coin, rounded up, so
  // the window never says that zero coins are lacking.
  Set(ResourceType::Values, price - 0.5f);  // the list follows the stock
  auto texts = w.LotTexts(0);
  EXPECT_EQ(texts[0], game->Localization.GetText(11210) + " " + t().Resources[0] + " " +
                          CountSteps::Convert(game->ItemMapper.Data->GetPackProduct(100)[0]));
  // A pack of several goods names every one of them, each before its amount, the most first
  // (in kind order among equal amounts).
  for (int lot = 0; lot < w.WindowLots(); ++lot) {
    const auto product =
        game->ItemMapper.Data->GetPackProduct(w.Container.Lots[static_cast<size_t>(lot)].id);
    const std::string title = w.LotTexts(lot)[0];
    // Each kind's place in the title is paired with its amount. Sorting by place gives the reading
    // order, along which the amounts must never rise.
    std::vector<std::pair<size_t, float>> named;  // where each kind is named, and its amount
    for (size_t k = 0; k < product.size(); ++k) {
      // Kinds the pack does not contain are skipped here, and the comma count below makes sure the
      // title does not name them either.
      if (!(product[k] > 0)) continue;
      // Name and amount are searched for as one piece, so a good shown with another's amount is
      // not found.
      const size_t where = title.find(t().Resources[k] + " " + CountSteps::Convert(product[k]));
      ASSERT_NE(where, std::string::npos) << title;
      named.emplace_back(where, product[k]);
    }
    std::sort(named.begin(), named.end());
    for (size_t i = 1; i < named.size(); ++i)
      EXPECT_GE(named[i - 1].second, named[i].second) << title;
    // Goods are separated by single commas, so three goods give two commas and 2 + 1 = 3. A good
    // too many or too few breaks the sum.
    EXPECT_EQ(static_cast<size_t>(std::count(title.begin(), title.end(), ',')) + 1, named.size())
        << title;
  }
  // The bank's chest of gold leads with its gold.
  const auto chest = game->ItemMapper.Data->GetPackProduct(1);
  // `rfind` from position 0 can only match at the very start, so a result of 0 means the text
  // begins with the gold and its amount.
  EXPECT_EQ(
      PackProductText(*game, 1).rfind(game->Localization.GetText(11210) + " " + t().Resources[4] +
                                          " " + CountSteps::Convert(chest[4]),
                                      0),
      0u)
      << PackProductText(*game, 1);
  EXPECT_EQ(texts[1],
            game->Localization.GetText(11211) + " " + Fill(t().CoinsN, "{n}", FormatFloat(price)));
  EXPECT_TRUE(Has(texts, t().NotEnough + " " + Fill(t().CoinsN, "{n}", "1")));
  EXPECT_EQ(LookOf(w, "TakeButton", 0), Look::Inactive);
  EXPECT_FALSE(w.Press("TakeButton", 0));

  // Exactly the price is enough. The purchase then leaves 0 gold, which shows that the full price
  // was taken.
  Set(ResourceType::Values, price);
  EXPECT_EQ(LookOf(w, "TakeButton", 0), Look::Active);
  ASSERT_TRUE(w.Press("TakeButton", 0));
  EXPECT_FLOAT_EQ(Gold(), 0);
  ASSERT_EQ(Names(), (std::vector<std::string>{"MarketUI", "TradeComplete"}));
  EXPECT_TRUE(Has(ui().Stack().back()->WindowTexts(),
                  t().Resources[0] + " " + CountSteps::Convert(save().Resources[0])));
}

TEST_F(VillageWindows, ARefillKeepsTheListWhereThePlayerScrolledIt) {
  ui().OpenMarket();
  MarketUI& w = *ui()._market;
  w.Press("MarketTab", -1);
  // Scrolls to the bottom, where the counter shows the last lot. The refill that follows must
  // leave this text unchanged, while switching tabs must bring back the first lot.
  w.Container.UpdateCounter(0.0f);
  const std::string bottom = w.Container.ItemCounter.text;
  Set(ResourceType::Wood, 3);  // a refill
  EXPECT_EQ(w.Container.ItemCounter.text, bottom);
  w.Press("BankTab", -1);  // another list starts at its top
  EXPECT_EQ(w.Container.ItemCounter.text, "1/" + std::to_string(w.Container.Count));
}

TEST_F(VillageWindows, StorePacksGoThroughTheStoresOwnDialog) {
  ui().OpenMarket();
  MarketUI& w = *ui()._market;
  ASSERT_EQ(w.WindowLots(), 3);
  EXPECT_EQ(w.LotTexts(1)[1], game->Localization.GetText(11211) + " $4.99");
  EXPECT_EQ(LookOf(w, "TakeButton", 1), Look::Active);
  // Remembered before any purchase: both cancelled attempts must leave the gold at this value, and
  // the confirmed one must raise it.
  const float gold = Gold();

  ASSERT_TRUE(w.Press("TakeButton", 1));
  ASSERT_EQ(Names(), (std::vector<std::string>{"MarketUI", "StoreConfirm"}));
  Window& dialog = *ui().Stack().back();
  EXPECT_TRUE(Has(dialog.WindowTexts(), PackProductText(*game, 1)));
  EXPECT_EQ(ui().StoreConfirm.PayText(), Fill(t().PayPrice, "{price}", "$4.99"));
  ASSERT_TRUE(dialog.Press("Cancel", -1));  // cancelled: nothing granted
  Frames(1, 0.1f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"MarketUI"}));
  EXPECT_FLOAT_EQ(Gold(), gold);

  w.Press("TakeButton", 1);
  ui().Stack().back()->CloseWindow();  // closing the dialog cancels too
  Frames(1, 0.1f);
  // Checks the store as well as the purse: no order may be left waiting after the dialog is
  // closed.
  EXPECT_TRUE(store.Awaiting().empty());
  EXPECT_FLOAT_EQ(Gold(), gold);

  w.Press("TakeButton", 1);
  ASSERT_TRUE(ui().Stack().back()->Press("Confirm", -1));
  EXPECT_FALSE(ui().Stack().back()->Press("Confirm", -1));  // answered once only
  Frames(1, 0.1f);                                          // the store delivers at the next frame
  EXPECT_EQ(Names(), (std::vector<std::string>{"MarketUI", "TradeComplete"}));
  EXPECT_GT(Gold(), gold);
}

TEST_F(VillageWindows, WithoutTheStoreTheBankTabSaysSo) {
  // A second game is needed because the fixture's constructor has already booted its own with a
  // working store. The failure has to be set before the boot, when the store initialises.
  test::EconomyGame other;
  other.store.failInitialization = true;
  other.BootNow();
  other.Frames(1, 0.1f);
  other.game->UI_.OpenMarket();
  MarketUI& w = *other.game->UI_._market;
  EXPECT_EQ(w.WindowLots(), 0);
  EXPECT_TRUE(w.Container.Empty);
  EXPECT_FALSE(w.Container.ItemCounter.shown);
  // An empty list still has a count of 1, so emptiness must be read from `Empty` or from the
  // number of lots, not from `Count`. The counter itself is hidden.
  EXPECT_EQ(w.Container.Count, 1);
  EXPECT_TRUE(Has(w.WindowTexts(), t().StoreUnavailable));
}

// ---- Welcome back ----

struct WelcomeBack : VillageWindows {
  // The sawmill with workers and food, then `seconds` away.
  void Away(float seconds) {
    // The level is written before `Setup` is called. The food lasts twelve hours, the same span
    // beyond which the summary says an absence was capped.
    save().BuildingLvls[static_cast<int>(Building::Sawmill)] = 3;
    game->IdleMiningStatic.Setup();
    save().WorkersFood[1] = IdleMiningStatic::Hour12;
    // The clock moves between the pause and the return, so the game sees the time as an absence.
    // The summary is there to read right after the return, with no frame in between.
    game->OnApplicationPause(true);
    clock.Advance(seconds);
    game->OnApplicationPause(false);
  }
};

TEST_F(WelcomeBack, ListsWhatTheWorkersMadeAndWhatElseTheAbsenceBrought) {
  game->Energy.SetEnergyCounter(game->Energy.EnergyMax() - 2);
  // Brewing and crafting have 100 seconds left, well inside the 7200 seconds away, so both finish
  // during the absence.
  save().Potions[1].State = Potion::PotionState::inProgress;
  save().Potions[1].CraftTime = 100;
  save().Huntsmans[0].Status = Huntsman::Status_::InCrafting;
  save().Huntsmans[0].CraftTime = 100;
  Raid raid;
  raid.Status = Raid::Status_::InExpedition;
  raid.Progress = 100;
  raid.Rank = 1;
  save().Raids = {raid};
  Away(7200);
  IdleMining* w = ui().Notifications.idleMining();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Names().back(), "IdleMining");
  const auto texts = w->WindowTexts();
  EXPECT_EQ(texts[0], t().WelcomeBack);
  EXPECT_EQ(texts[1], Fill(t().AwayFor, "{time}", TimeCalc::ConvertToTime(7200)));
  // The amount listed is what this absence produced, not the total in stock.
  EXPECT_TRUE(Has(texts, t().Resources[0] + " " +
                             CountSteps::Convert(game->IdleMiningStatic.LastSessionResources[0])));
  EXPECT_TRUE(Has(texts, Fill(t().EnergyRestoredN, "{n}", "2")));
  EXPECT_TRUE(Has(texts, Fill(t().RaidsBackN, "{n}", "1")));
  EXPECT_TRUE(Has(texts, Fill(t().PotionReadyN, "{name}", game->Localization.GetText(11331))));
  EXPECT_TRUE(Has(texts, Fill(t().LockPicksMadeN, "{n}", "1")));
  ASSERT_TRUE(w->Press("Close", -1));
  Frames(1, 0.1f);
  EXPECT_EQ(ui().Notifications.idleMining(), nullptr);
}

TEST_F(WelcomeBack, SaysHowLongThePlayerWasAwayEvenPastWhatTheVillageCounts) {
  const struct {
    float seconds;
    bool capped;
  } cases[] = {{4 * 3600, false}, {IdleMiningStatic::Hour12, false}, {3 * 24 * 3600, true}};
  for (const auto& c : cases) {
    // `Away` feeds the workers again each time, so a later case does not depend on food left by an
    // earlier one. Exactly twelve hours is not capped. Three days is, yet the time shown is still
    // the full 72 hours.
    Away(c.seconds);
    IdleMining* w = ui().Notifications.idleMining();
    ASSERT_NE(w, nullptr) << c.seconds;
    const auto texts = w->WindowTexts();
    EXPECT_EQ(texts[1], Fill(t().AwayFor, "{time}", TimeCalc::ConvertToTime(c.seconds)));
    EXPECT_EQ(Has(texts, Fill(t().AwayCapped, "{hours}", "12")), c.capped) << c.seconds;
    ASSERT_TRUE(w->Press("Close", -1));
    Frames(1, 0.1f);
  }
}

TEST_F(WelcomeBack, FourHoursAfterTheFirstSawmillBringAFirstRunsWood) {
  // Right after the tutorial: the first Sawmill, and the wood the first run left over.
  save().BuildingLvls[static_cast<int>(Building::Sawmill)] = 1;
  game->IdleMiningStatic.Setup();
  Give(ResourceType::Wood, 20);
  // Each feeding must be paid from the 20 wood given above, and together the four cover the four
  // hours away. A refusal stops the test at that hour.
  for (int hour = 0; hour < 4; ++hour) ASSERT_TRUE(game->IdleMiningStatic.FeedWorkers(1)) << hour;
  // Taken after the feeding, so the final comparison contains only production: the stock must grow
  // by exactly what the session reports.
  const float left = save().Resources[0];
  EXPECT_GT(left, 0.0f);  // the wood feeds four hours and some is left
  game->OnApplicationPause(true);
  clock.Advance(4 * 3600);
  game->OnApplicationPause(false);
  IdleMining* w = ui().Notifications.idleMining();
  ASSERT_NE(w, nullptr);
  // A first run fills a cart of birches at two wood each.
  const float firstRun = 2.0f * static_cast<float>(game->Energy.ResourcesCapacityMax());
  EXPECT_GE(game->IdleMiningStatic.LastSessionResources[0], firstRun);
  EXPECT_FLOAT_EQ(save().Resources[0], left + game->IdleMiningStatic.LastSessionResources[0]);
}

TEST_F(WelcomeBack, EveryAbsenceOfMoreThanFiveMinutesThatBroughtSomething) {
  // Exactly 300 seconds, the boundary itself, must still give no summary even though the workers
  // were fed.
  Away(300);  // five minutes are not an absence, whatever they brought
  EXPECT_EQ(ui().Notifications.idleMining(), nullptr);
  // Time away with nothing fed: each of these alone earns a welcome back.
  auto away = [this](float seconds) {
    game->OnApplicationPause(true);
    clock.Advance(seconds);
    game->OnApplicationPause(false);
  };
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string line;  // the one line it shows; empty: no summary at all
  };
  const std::vector<Case> cases = {
      {"nothing happened", [] {}, ""},
      {"energy refilled", [this] { game->Energy.SetEnergyCounter(game->Energy.EnergyMax() - 3); },
       Fill(t().EnergyRestoredN, "{n}", "3")},
      {"a raid offered", [this] { game->RaidsStatic.raidsTicks = 299; },
       Fill(t().RaidsOfferedN, "{n}", "1")},
      {"a potion brewed",
       [this] {
         save().Potions[2].State = Potion::PotionState::inProgress;
         save().Potions[2].CraftTime = 100;
       },
       Fill(t().PotionReadyN, "{name}", game->Localization.GetText(11341))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to a neutral state, so that no earlier case adds a line: no food, no raids, full
    // energy. `assign` zeroes the food but keeps the number of entries.
    save().WorkersFood.assign(save().WorkersFood.size(), 0.0f);
    save().Raids.clear();
    game->RaidsStatic.raidsTicks = 0;
    game->Energy.SetEnergyCounter(game->Energy.EnergyMax());
    // Runs after the reset, which would otherwise undo what the case sets up.
    c.before();
    away(3600);
    IdleMining* w = ui().Notifications.idleMining();
    if (c.line.empty()) {
      EXPECT_EQ(w, nullptr);
      continue;
    }
    ASSERT_NE(w, nullptr);
    const auto texts = w->WindowTexts();
    EXPECT_FALSE(Has(texts, t().WorkersMade));  // no production, no production heading
    EXPECT_TRUE(Has(texts, c.line));
    // One gain means one lot. A second would show that something from another case leaked in.
    EXPECT_EQ(w->WindowLots(), 1);
    ButtonState none;
    EXPECT_FALSE(FindButton(*w, "X2Button", -1, none));  // nothing to double
    w->CloseWindow();
    Frames(1, 0.1f);
  }
}

TEST_F(WelcomeBack, EachLineGoesWhereItsGainIsUsed) {
  GiveAll(5000);
  game->Energy.SetEnergyCounter(game->Energy.EnergyMax() - 2);
  save().Potions[1].State = Potion::PotionState::inProgress;
  save().Potions[1].CraftTime = 100;
  Raid raid;
  raid.Status = Raid::Status_::InExpedition;
  raid.Progress = 100;
  raid.Rank = 1;
  save().Raids = {raid};
  struct Case {
    std::string line;
    // Asked after the press has been followed by a frame. The raids and alchemy conditions test
    // the window pointer before reading it.
    std::function<bool()> arrived;
  };
  const std::vector<Case> cases = {
      {Fill(t().EnergyRestoredN, "{n}", "2"),
       [this] { return game->GameControll.Mode == GameControll::GameModes::Farming; }},
      {Fill(t().RaidsBackN, "{n}", "1"), [this] { return ui()._raids && ui()._raids->open; }},
      {Fill(t().PotionReadyN, "{name}", game->Localization.GetText(11331)),
       [this] { return ui()._alchemy && ui()._alchemy->open; }},
  };
  Away(7200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    IdleMining* w = ui().Notifications.idleMining();
    ASSERT_NE(w, nullptr);
    int lot = -1;
    // The line's place in the summary is not assumed but searched for. If it is missing, `lot`
    // stays at -1 and the assertion stops the test before a wrong button is pressed.
    for (int i = 0; i < w->WindowLots(); ++i)
      if (w->LotTexts(i) == std::vector<std::string>{c.line}) lot = i;
    ASSERT_GE(lot, 0);
    // The same summary again for the next line: the game is back where it was.
    const auto report = game->TicksStatic.LastOffline;
    ASSERT_TRUE(w->Press("Go", lot));
    Frames(1, 0.1f);
    EXPECT_EQ(ui().Notifications.idleMining(), nullptr);
    EXPECT_TRUE(c.arrived());
    // The lines end in different places, two in a window and one in the farming mode, so both the
    // window and the mode are put back before the next case.
    ui().CloseTop();
    if (game->GameControll.Mode != GameControll::GameModes::Village) game->GameControll.ToVillage();
    Frames(1, 0.1f);
    // Opens a new summary and fills it with the saved report, so a single absence serves all the
    // cases. The last pass leaves one open for the spending check after the loop.
    game->UI_.Notifications.IdleMiningForm();
    ui().Notifications.idleMining()->SetAway(report);
  }
  // The production goes to an upgrade the stock pays: its panel opens on the general tab.
  IdleMining* w = ui().Notifications.idleMining();
  ASSERT_NE(w, nullptr);
  ButtonState spend;
  ASSERT_TRUE(FindButton(*w, "Spend", -1, spend));
  // Copied before the press, because the summary may be gone once the next frame has run.
  const Building target = w->SpendOn;
  ASSERT_TRUE(w->Press("Spend", -1));
  Frames(1, 0.1f);
  VillageClicker* open = game->LocationControll_.VillageControll.VillageButtons.Opened();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->building, target);
  EXPECT_TRUE(open->isGeneral);
  // The value is a fraction of the price, so 1 or more means the stock covers the whole upgrade.
  EXPECT_GE(game->ResourcesS.GetBuildingResourcesPercent(target), 1.0f);
}

TEST_F(WelcomeBack, TheDoublingAdvertPaysTheProductionAgainOnce) {
  Away(7200);
  IdleMining* w = ui().Notifications.idleMining();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(LookOf(*w, "X2Button"), Look::Advert);
  // Copied before the advert, because the session's amounts are set to zero once they are paid out
  // again. The wood read next already includes the first payment, so the doubling must add the
  // same amount just once more.
  const auto made = game->IdleMiningStatic.LastSessionResources;
  const float wood = save().Resources[0];
  ASSERT_TRUE(w->Press("X2Button", -1));
  Frames(1, 0.1f);
  ASSERT_TRUE(adverts.Answer(true));
  Frames(1, 0.1f);
  // The tolerance is one percent plus one unit: for 200 wood made, the result may differ by 3.
  EXPECT_NEAR(save().Resources[0], wood + made[0], 0.01f * made[0] + 1);
  // The summary closed itself; closing it, two hours into the run, offered the rating prompt.
  EXPECT_EQ(Names(), (std::vector<std::string>{"X2Complete", "RateUs"}));
  // All six amounts are cleared, so nothing is left that could be paid again.
  EXPECT_EQ(game->IdleMiningStatic.LastSessionResources, std::vector<float>(6, 0.0f));

  // With the doubling used in this run, the next summary offers none.
  game->AdsManager.CanUseX2 = false;
  Away(7200);
  ButtonState none;
  EXPECT_FALSE(FindButton(*ui().Notifications.idleMining(), "X2Button", -1, none));
}

}  // namespace
}  // namespace korvanne
