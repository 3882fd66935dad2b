/*
 * Checks how amounts, prices, durations and counted nouns become text, then how the widgets show
 * them. The first tests and the one on number forms call plain functions and need no game. The
 * others boot a headless game, change its store, energy or language, and read the text, colour and
 * visibility the widgets hold, with nothing drawn. Several of them redraw by hand at one step and
 * rely on a change callback at another, so the order of calls is part of what they check.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "platform/Input.h"
#include "progression/Energy.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/Counters.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {
namespace {

// The suffix is chosen before the number is rounded: 999999 is below a million, so it takes K, and
// 999.999 at one decimal becomes 1000.0K rather than 1.0M.
TEST(CountStepsTest, ShortFormsWithSuffixes) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {999, "999"},      {1000, "1.0K"}, {1500, "1.5K"}, {999999, "1000.0K"},
      {2500000, "2.5M"}, {0.4f, "0"},    {0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountSteps::Convert(c.value), c.text) << c.value;
}

// Rounding up keeps a small price from reading as zero: 0.04 becomes 0.1 and 0.91 becomes 1.0.
// From 1 on the decimal goes, so 1.4 reads 1, and a true zero stays a bare 0.
TEST(CountStepsTest, PricesBelowOneShowOneDecimalRoundedUp) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.5"}, {0.04f, "0.1"}, {0.91f, "1.0"}, {1.4f, "1"}, {1500, "1.5K"}, {0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountSteps::ConvertCost(c.value), c.text) << c.value;
}

// Seconds are rounded before they are split into units: 599.6 becomes 600 and reads 10 min 00 sec,
// never 09 min 60 sec. Zero hours and zero minutes are left out, even between two other units as
// in 3605, while the seconds stay even at 00.
TEST(TimeCalcTest, HoursAndMinutesOnlyWhenPresent) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {5, "05 sec"},
      {65, "01 min  05 sec"},
      {3605, "01 hrs  05 sec"},
      {3725, "01 hrs  02 min  05 sec"},
      {0, "00 sec"},
      {21600, "06 hrs  00 sec"},
      {599.6f, "10 min  00 sec"},
      {3599.5f, "01 hrs  00 sec"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeCalc::ConvertToTime(c.seconds), c.text) << c.seconds;
}

// The formats in the player's language, read from the document: English exactly as above, and
// Russian with a decimal comma, its own units and the Cyrillic suffixes.
TEST(NumberFormatTest, EachLanguageHasItsSeparatorAndUnits) {
  test::TestGame t;
  GameManager& gm = t.Boot();
  const struct {
    int language;
    float count, cost, seconds;
    const char *countText, *costText, *timeText;
  } cases[] = {
      {0, 1500, 0.04f, 3725, "1.5K", "0.1", "01 hrs  02 min  05 sec"},
      {0, 2500000, 0.5f, 65, "2.5M", "0.5", "01 min  05 sec"},
      {1, 1500, 0.04f, 3725, "1,5\u043a", "0,1",
       "01 \u0447  02 \u043c\u0438\u043d  05 \u0441\u0435\u043a"},
      {1, 2500000, 0.5f, 5, "2,5\u043c", "0,5", "05 \u0441\u0435\u043a"},
      {1, 999, 3, 3605, "999", "3", "01 \u0447  05 \u0441\u0435\u043a"},
  };
  for (const auto& c : cases) {
    // The switch comes before the format is read, so each row is checked with the separator and
    // units of its own language.
    gm.UI_.Settings.SetLocalization(c.language);
    const NumberFormat& f = gm.UI_.Texts.Numbers;
    EXPECT_EQ(CountSteps::Convert(c.count, f), c.countText) << c.language << " " << c.count;
    EXPECT_EQ(CountSteps::ConvertCost(c.cost, f), c.costText) << c.language << " " << c.cost;
    EXPECT_EQ(TimeCalc::ConvertToTime(c.seconds, f), c.timeText) << c.language << " " << c.seconds;
  }
}

// Between the English and the Russian expectations only SetLocalization is called, so the switch
// itself has to rewrite texts already on screen.
TEST(NumberFormatTest, NumbersOnScreenFollowALanguageChange) {
  test::TestGame t;
  GameManager& gm = t.Boot();
  gm.ResourcesS.SetResource(0, 1500);
  t.Frames(1, 0.1f);
  auto& bar = gm.UI_.VillageUI.AvailableResources;
  // Drawn by hand, so the first expected text does not depend on whether the bar is shown and
  // listening to the store.
  bar.UpdateResources();
  auto& boost = gm.UI_.BoostButton;
  ASSERT_EQ(bar.Resources[0].Count.text, "1.5K");
  // A fresh game waits hours for its boost, so the text holds an hour unit whose change of
  // language can be seen.
  ASSERT_NE(boost.WaitTime.text.find("hrs"), std::string::npos);
  gm.UI_.Settings.SetLocalization(1);
  EXPECT_EQ(bar.Resources[0].Count.text, "1,5\u043a");
  EXPECT_EQ(boost.WaitTime.text.find("hrs"), std::string::npos);
  EXPECT_NE(boost.WaitTime.text.find("\u0447"), std::string::npos);  // hours in Russian
  gm.UI_.Settings.SetLocalization(0);
  EXPECT_EQ(bar.Resources[0].Count.text, "1.5K");
}

// Russian counts by the last two digits; a fraction takes the singular genitive, an abbreviated
// amount (thousands of it) the plural genitive.
TEST(CountedFormTest, ByTheLastDigits) {
  // The values are the indices CountedForm returns.
  const int one = 0, few = 1, many = 2;
  const struct {
    const char* amount;
    int form;
  } cases[] = {
      {"1", one},     {"21", one},    {"101", one}, {"2", few},   {"4", few},
      {"22", few},    {"104", few},   {"0", many},  {"5", many},  {"11", many},
      {"12", many},   {"14", many},   {"19", many}, {"20", many}, {"100", many},
      {"111", many},  {"112", many},  {"0,5", few}, {"1.0", few}, {"1,4\u043a", many},
      {"2.5M", many}, {"1.4K", many}, {"", many},
  };
  // The last two digits are needed because 11 to 14 break the rule of the last one: 21 and 101
  // take the first form, but 11 and 111 the third; 22 takes the second, 112 the third. A suffix
  // outweighs a fraction, so 1.0 is few but 1.4K is many. Empty text counts as many.
  for (const auto& c : cases) EXPECT_EQ(CountedForm(c.amount), c.form) << c.amount;
}

// The names after an amount come from the document: the right case in Russian, the label in
// English.
TEST(CountedFormTest, ResourceNamesAfterAnAmount) {
  test::TestGame t;
  GameManager& gm = t.Boot();
  // Taken once, before any switch: the same object has to answer in whichever language is set at
  // the time of the call.
  const UiTexts& texts = gm.UI_.Texts;
  const struct {
    int language, kind;
    const char *amount, *name;
  } cases[] = {
      {1, 0, "1", "\u0434\u0440\u0435\u0432\u0435\u0441\u0438\u043d\u0430"},
      {1, 0, "2", "\u0434\u0440\u0435\u0432\u0435\u0441\u0438\u043d\u044b"},
      {1, 0, "5", "\u0434\u0440\u0435\u0432\u0435\u0441\u0438\u043d\u044b"},
      {1, 4, "100", "\u0437\u043e\u043b\u043e\u0442\u0430"},
      {1, 4, "21", "\u0437\u043e\u043b\u043e\u0442\u043e"},
      {1, 2, "1,4\u043a", "\u043a\u0430\u043c\u043d\u044f"},
      {0, 4, "100", "Gold"},
      {0, 0, "1", "Wood"},
  };
  for (const auto& c : cases) {
    gm.UI_.Settings.SetLocalization(c.language);
    EXPECT_EQ(texts.ResourceAfter(c.kind, c.amount), c.name) << c.language << " " << c.amount;
  }
  // Prices in coins count the same way.
  gm.UI_.Settings.SetLocalization(1);
  // Coins have three distinct forms, while the wood rows above share one word for 2 and 5. So 1,
  // 23 and 40 tell few from many, which wood cannot.
  EXPECT_EQ(texts.Coins("1"), "1 \u043c\u043e\u043d\u0435\u0442\u0430");
  EXPECT_EQ(texts.Coins("23"), "23 \u043c\u043e\u043d\u0435\u0442\u044b");
  EXPECT_EQ(texts.Coins("40"), "40 \u043c\u043e\u043d\u0435\u0442");
  gm.UI_.Settings.SetLocalization(0);
  EXPECT_EQ(texts.Coins("40"), "40 coins");
}

// The game is declared before the reference because members are initialised in that order and the
// reference comes from booting it. GoogleTest builds a new fixture for each test, so stock and
// energy set in one do not reach the next.
class DisplaysTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
};

TEST_F(DisplaysTest, ComparedCostsShowEveryPriceAndColourWhatIsShort) {
  gm.ResourcesS.SetResource(0, 10);
  gm.ResourcesS.SetResource(2, 3);
  ResourcesShow list(gm);
  // Prices are indexed by resource kind, and a zero price hides its row: here only kinds 0 and 2
  // have one.
  list.ShowResourcesCompared({0.5f, 0, 3, 0, 0, 0});
  ASSERT_EQ(list.Resources.size(), 6u);
  // A price below 1 still shows, so a refused purchase never looks free.
  EXPECT_TRUE(list.Resources[0].shown);
  EXPECT_EQ(list.Resources[0].Count.text, "0.5");
  EXPECT_FALSE(list.Resources[1].shown);
  EXPECT_TRUE(list.Resources[2].shown);
  EXPECT_EQ(list.Resources[2].Count.color, list.Active);  // exactly the stock is affordable
  // The same list is filled again, so text and colour must both be replaced: 11 against a stock of
  // 10 and 4 against 3 are each one short.
  list.ShowResourcesCompared({11, 0, 4, 0, 0, 0});
  EXPECT_TRUE(list.Resources[0].shown);
  EXPECT_EQ(list.Resources[0].Count.text, "11");
  EXPECT_EQ(list.Resources[0].Count.color, list.InActive);
  EXPECT_EQ(list.Resources[2].Count.color, list.InActive);
  EXPECT_EQ(list.VisibleRows(), 2);
}

TEST_F(DisplaysTest, BuildingCostIsComparedWithTheStock) {
  // The costs come from the game's data and the stock from a fresh game, so the test holds when
  // the balance changes. A price equal to the stock counts as affordable.
  const auto cost = gm.ItemMapper.Data->GetActualBuildingResources(Building::Sawmill);
  ResourcesShow list(gm);
  list.BuildingResources(Building::Sawmill);
  for (size_t i = 0; i < cost.size(); ++i) {
    EXPECT_EQ(list.Resources[i].shown, cost[i] > 0) << i;
    if (cost[i] > 0) {
      EXPECT_EQ(list.Resources[i].Count.text, CountSteps::ConvertCost(cost[i]));
      EXPECT_EQ(
          list.Resources[i].Count.color,
          cost[i] <= gm.ResourcesS.GetResource(static_cast<int>(i)) ? list.Active : list.InActive);
    }
  }
}

TEST_F(DisplaysTest, DoubledRowsShowTwiceTheAmount) {
  ResourcesShow list(gm, true);
  list.ShowResources({1500, 0, 0, 0, 0, 0});
  EXPECT_EQ(list.Resources[0].Count.text, "1.5K");
  // The second amount may be absent, so it is asserted before it is read. It is doubled before it
  // is formatted: 1500 gives 3000, hence 3.0K.
  ASSERT_TRUE(list.Resources[0].CountX2);
  EXPECT_EQ(list.Resources[0].CountX2->text, "3.0K");
}

TEST_F(DisplaysTest, ResourceBarSlidesByItsVisibleRowsAndFollowsTheStoreWhileShown) {
  // Half a unit of every kind is not enough to show a row, so the bar starts with its padding
  // alone.
  for (int i = 0; i < 6; ++i) gm.ResourcesS.SetResource(i, 0.5f);
  AvailableResources bar(gm);
  bar.UpdateResources();
  for (const auto& r : bar.Resources) EXPECT_FALSE(r.shown);
  EXPECT_FLOAT_EQ(bar.anchoredPosition.y, -400 - 2 * AvailableResources::Padding);

  bar.Show();
  // The stock is now 0.5 + 5 = 5.5, shown as 6.
  gm.ResourcesS.AddResource(0, 5);  // the store's change callback redraws the shown bar
  EXPECT_TRUE(bar.Resources[0].shown);
  EXPECT_EQ(bar.Resources[0].Count.text, "6");
  gm.ResourcesS.AddResource(3, 2);
  // Two visible rows add two row heights and a single spacing, the gap between them.
  EXPECT_FLOAT_EQ(bar.anchoredPosition.y,
                  -400 - (2 * AvailableResources::Padding + 2 * AvailableResources::RowHeight +
                          AvailableResources::Spacing));
  bar.Hide();
  // At 9.5 this kind would be shown if the bar redrew, so a row still hidden proves that it did
  // not.
  gm.ResourcesS.AddResource(1, 9);
  EXPECT_FALSE(bar.Resources[1].shown);  // hidden bars do not listen
}

TEST_F(DisplaysTest, GainPopupListsGainsOfAtLeastOneAndGoesAfterASecond) {
  auto& form = gm.UI_.ResourceMinedForm;
  const size_t before = form.Popups().size();
  gm.Input.mousePosition = {120, 300};
  // The gain of 0.5 is dropped and the gain of exactly 1 is kept, which leaves kinds 0 and 4. Rows
  // are packed in that order, not indexed by kind.
  form.AddResources({4, 0, 0.5f, 0, 1, 0});
  ASSERT_EQ(form.Popups().size(), before + 1);
  const ResourceAdd& p = *form.Popups().back();
  EXPECT_EQ(p.kinds, (std::vector<int>{0, 4}));
  EXPECT_EQ(p.Rows[0].Count.text, "4");
  EXPECT_EQ(p.origin, glm::vec2(120, 300));
  // Ten frames make 0.9 s, just under the popup's second; three more make 1.17 s, just over it.
  t.Frames(10, 0.09f);
  EXPECT_EQ(form.Popups().size(), before + 1);
  t.Frames(3, 0.09f);
  EXPECT_EQ(form.Popups().size(), before);
}

TEST_F(DisplaysTest, EnergyViewColoursAFullCartAndAnEmptyTank) {
  EnergyView view(gm);
  view.Show();
  // One below the limit still has the normal colour; only the full cart changes it.
  gm.Energy.ResourcesCapacityCurrent = gm.Energy.ResourcesCapacityMax() - 1;
  EXPECT_EQ(view.CurResources.color, view.Available);
  gm.Energy.ResourcesCapacityCurrent = gm.Energy.ResourcesCapacityMax();  // notifies the view
  EXPECT_EQ(view.CurResources.color, view.NotAvailable);
  EXPECT_EQ(view.CurResourcesIcon.color, view.NotAvailable);
  EXPECT_EQ(view.CurResources.text, std::to_string(gm.Energy.ResourcesCapacityMax()) + "/" +
                                        std::to_string(gm.Energy.ResourcesCapacityMax()));
  gm.Energy.SetEnergyCounter(0);
  view.UpdateInfo();
  EXPECT_EQ(view.Carts.color, view.NotAvailable);
  EXPECT_EQ(view.Carts.text, "0/" + std::to_string(gm.Energy.EnergyMax()));
  view.Hide();
  // The view is hidden, so this change must not reach its text.
  gm.Energy.ChestCapacityCurrent = 99;
  EXPECT_NE(view.CurChests.text.substr(0, 3), "99/");
}

// Each counter names what it counts: energy is not the cart, and the cart counts cuts, not the
// wood they bring; in either language, and again after a switch.
TEST_F(DisplaysTest, RunCountersSayWhatTheyCount) {
  gm.UI_.ActivateGameUI();
  EnergyView& view = gm.UI_.GameUI.EnergyView;
  gm.Energy.ResourcesCapacityCurrent = 3;
  EXPECT_EQ(view.CartsLabel, "Energy");
  EXPECT_EQ(view.CurResourcesLabel, "Cut 3 of " + std::to_string(gm.Energy.ResourcesCapacityMax()));
  // The count of 3 is not set again: the switch has to rebuild the label from the current energy
  // state.
  gm.UI_.Settings.SetLocalization(1);
  EXPECT_EQ(view.CartsLabel, "Энергия");
  EXPECT_EQ(view.CurResourcesLabel,
            "Добыто 3 из " + std::to_string(gm.Energy.ResourcesCapacityMax()));
  gm.UI_.Settings.SetLocalization(0);
  EXPECT_EQ(gm.UI_.GameUI.HoldHint.text, "The ground moves: hold on a tree and follow it");
}

TEST_F(DisplaysTest, TwoStateButtonWithAnAdvertLook) {
  // Declared before the button, which keeps its address, so it outlives the button.
  ADSButton ads(gm, AdsManager::placements::ResourcesX2, false);
  ButtonControll b;
  b.ADS = &ads;
  b.ActivateADS();
  EXPECT_FALSE(b.ActiveState);
  EXPECT_FALSE(b.InactiveState);
  EXPECT_TRUE(ads.shown);
  // The three looks exclude one another: leaving the advert look must also hide the advert button,
  // whichever plain state follows.
  b.ActivateButton(false);
  EXPECT_FALSE(b.ActiveState);
  EXPECT_TRUE(b.InactiveState);
  EXPECT_FALSE(ads.shown);
  b.ActivateButton(true);
  EXPECT_TRUE(b.ActiveState);
  EXPECT_FALSE(b.InactiveState);
}

}  // namespace
}  // namespace korvanne
