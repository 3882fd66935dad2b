// The click test's steps for the huntsmen, alchemy and market windows and the welcome-back summary.
#include <algorithm>
#include <memory>
#include <string>

#include "ClickTest.h"
#include "alchemy/Alchemy.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/Store.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/HuntsmansUI.h"
#include "ui/IdleMining.h"
#include "ui/MarketUI.h"
#include "ui/UI.h"
#include "ui/VillageNudge.h"
#include "views/Draw.h"
#include "village/Village.h"

namespace korvanne::render {

namespace {

// Adds every resource into one figure, so a step can tell that something was paid or gained
// without knowing which resources a recipe or a chest involves. An empty list gives 0.
float Total(const std::vector<float>& v) {
  float t = 0;
  for (float x : v) t += x;
  return t;
}

// Goes through the whole list without stopping at a match, so the last open window of type W wins;
// windows whose `open` is off are passed over. Null means none is open, which the closing steps
// use as their test. The pointer is borrowed from the UI's list, so look it up afresh in each step
// instead of keeping it.
template <typename W>
W* Newest(GameManager& gm) {
  W* found = nullptr;
  for (const auto& w : gm.UI_.AllWindows())
    if (auto* x = dynamic_cast<W*>(w.get()); x && x->open) found = x;
  return found;
}

// Matches the whole string exactly, so a line that merely contains the text does not count.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  for (const auto& t : texts)
    if (t == text) return true;
  return false;
}

}  // namespace

// Queues the steps in the order they are to be played; each leans on the state the ones before it
// left, so moving one can break those after it. The step lambdas must not refer to this function's
// own locals: the helpers are captured by value, and figures passed from an action to a check, or
// to a later step, live in shared pointers. The references to the game, the save and the buttons
// name objects that exist outside this function.
void ClickTest::BuildVillageWindows() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  Save& save = gm.Data.EditRecord();
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  auto fill = [&gm] {
    // Sets each stock to 100000 instead of adding to it, so whatever earlier steps earned or spent
    // is wiped out. Take any "before" figure after this call.
    for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 1e5f);
  };
  // Reads the level at each call, because it is the index of the lodge's own record in
  // save.Huntsmans. The chests used below sit in the records one and two places above it.
  auto lodge = [&gm] { return gm.VillageStatic.GetLevel(Building::Huntsmans); };
  // A building's window, opened as a player does: its marker, then the panel's open button.
  auto openWindow = [this, &buttons](Building b, const std::string& what,
                                     std::function<bool()> open, const std::string& shot) {
    Reveal(b);
    Add(
        "the " + what + " marker opens its panel",
        [this, b] { return Click(views::VillageClickerZone(b)); },
        [&buttons, b] { return buttons.Find(b)->opened; });
    // The caller's `open` test is this step's check, and the picture named by `shot` belongs to
    // this step, not to the marker's.
    Add(
        "the panel's open button opens the " + what + " window",
        [this] { return Click("VillageClicker.Open"); }, open, 30, shot);
  };
  // Leaves the village with nothing open, which the next openWindow counts on. It takes two steps
  // since the window lies on top of the building panel it was opened from.
  auto closeAll = [this, &buttons, &ui](const std::string& window) {
    Add(
        "the " + window + " close button closes it",
        [this, window] { return Click(window + ".Close"); },
        [&ui] {
          // The building panel may still be on the stack here; any other window left there keeps
          // the check from passing.
          for (const Window* w : ui.Stack())
            if (w->WindowName() != "VillageClicker") return false;
          return true;
        });
    // A panel that has already gone counts as done, so the click is made only while one is still
    // open.
    Add(
        "the building panel under it closes too",
        [this, &buttons] { return buttons.Opened() == nullptr || Click("VillageClicker.Close"); },
        [&buttons] { return buttons.Opened() == nullptr; });
  };

  // ---- The huntsmen's lodge: a lock-pick order, then the stored chests. ----
  Add(
      "the village is stocked for the windows",
      [fill] {
        fill();
        return true;
      },
      [] { return true; });
  openWindow(
      Building::Huntsmans, "huntsmen's", [&ui] { return ui._huntsmans != nullptr; },
      "40_huntsmans.png");
  // Shared by the lodge, the alchemist and the advert steps. Each action that needs it writes it
  // anew just before the stock changes, so no check compares with an older step's figure.
  auto stock = std::make_shared<float>(0);
  Add(
      "the order button orders a lock pick and pays for it",
      [this, &gm, stock] {
        *stock = Total(gm.ResourcesS.GetAllResources());
        return Click("HuntsmansUI.1.CraftButton");
      },
      [&gm, &save, lodge, stock] {
        // Both halves matter: the order must stand in the save, and the total must have fallen,
        // which shows that it was paid for.
        return save.Huntsmans[lodge()].Status == Huntsman::Status_::InCrafting &&
               Total(gm.ResourcesS.GetAllResources()) < *stock;
      },
      30, "41_lock_pick_order.png");
  auto timer = std::make_shared<std::string>();
  Add(
      "the order's timer counts down in the window",
      [&ui, timer] {
        if (!ui._huntsmans) return false;
        *timer = ui._huntsmans->Container.Lot.CraftTime.text;
        // An empty text is refused here. Otherwise the next check, which wants a different text,
        // could pass on the timer merely appearing instead of counting down.
        return ui._huntsmans && ui._huntsmans->Container.Lot.TimeForm && !timer->empty();
      },
      [&ui, &save, lodge, timer] {
        if (!ui._huntsmans) return false;
        const std::string shown = ui._huntsmans->Container.Lot.CraftTime.text;
        // The text must have moved on and also equal the saved time in the game's own format, so a
        // label that changes but has drifted from the save does not pass.
        return shown != *timer && shown == TimeCalc::ConvertToTime(
                                               save.Huntsmans[lodge()].CraftTime, ui.Texts.Numbers);
      });
  auto picks = std::make_shared<int>(0);
  Add(
      "a finished order adds a lock pick and the button offers the next",
      [&save, lodge, picks] {
        *picks = save.Huntsmans[lodge()].LockPicks;
        // Half a second is left and the status is not touched, so the game's own countdown has to
        // finish the order and hand over the pick.
        save.Huntsmans[lodge()].CraftTime = 0.5f;  // the rest of the craft time passes
        return true;
      },
      [&ui, &save, lodge, picks] {
        if (!ui._huntsmans) return false;
        const auto b = ui._huntsmans->LotButtons(korvanne::HuntsmansUI::PicksLot);
        // The count is compared with what was there before, not with a fixed number: starting from
        // 0 picks the save must hold 1 and the label must read "1 / 5".
        return save.Huntsmans[lodge()].LockPicks == *picks + 1 && !b.empty() &&
               b[0].look == Look::Active &&
               ui._huntsmans->Container.Lot.Count.text == std::to_string(*picks + 1) + " / 5";
      },
      40);
  auto chests = std::make_shared<int>(0);
  // The first run's chest may wait there already, if its locks were picked.
  auto lowest = std::make_shared<int>(0);
  Add(
      "chests found on runs wait in the lodge",
      [&save, lodge, lowest] {
        // Added to what is there instead of set, and `lowest` is read afterwards. With one chest
        // already waiting, `lowest` becomes 3, and opening one must leave 2.
        save.Huntsmans[lodge() + 1].Chests += 2;
        save.Huntsmans[lodge() + 2].Chests += 1;
        *lowest = save.Huntsmans[lodge() + 1].Chests;
        return true;
      },
      [this, &ui] {
        // Two entries are expected because chests were put into two records, the ones one and two
        // places above the lodge's level.
        return ui._huntsmans && ui._huntsmans->Container.Chest.ByQuality.size() == 2 &&
               host_.Controls().Reachable("HuntsmansUI.2.Open_btn");
      },
      30, "42_chests.png");
  Add(
      "open one opens the lowest quality and shows what it held",
      [this, &gm, chests, stock] {
        *chests = gm.Energy.GetAllChests();
        *stock = Total(gm.ResourcesS.GetAllResources());
        return Click("HuntsmansUI.2.Open_btn");
      },
      [&gm, &save, lodge, chests, stock, lowest] {
        auto* opened = Newest<korvanne::ChestOpened>(gm);
        // The overall count shows that exactly one chest went, the record just above the lodge's
        // level shows that it came from the lowest quality, and the larger total shows that its
        // contents were paid out.
        return opened && gm.Energy.GetAllChests() == *chests - 1 &&
               save.Huntsmans[lodge() + 1].Chests == *lowest - 1 &&
               Total(gm.ResourcesS.GetAllResources()) > *stock;
      },
      30, "43_chest_opened.png");
  // With no panel of this kind left open, the one the next step finds can only be the one that
  // opening all brought up.
  Add(
      "the chest panel's button closes it", [this] { return Click("ChestOpened.Close"); },
      [&gm] { return Newest<korvanne::ChestOpened>(gm) == nullptr; });
  Add(
      "open all opens every stored chest at once",
      [this, &gm, chests] {
        *chests = gm.Energy.GetAllChests();
        return Click("HuntsmansUI.2.OpenAll_btn");
      },
      [&gm, &ui, chests] {
        auto* opened = Newest<korvanne::ChestOpened>(gm);
        // The title is built from the count taken before the click. If the lodge held no chests at
        // first, 2 + 1 were added and one was opened, so {n} becomes 2 and no chest may remain.
        return opened && gm.Energy.GetAllChests() == 0 &&
               opened->Title.text == Fill(ui.Texts.ChestsOpenedN, "{n}", std::to_string(*chests));
      },
      30, "44_all_chests.png");
  Add(
      "with the chests gone their buttons are off", [this] { return Click("ChestOpened.Close"); },
      [this, &ui] {
        if (!ui._huntsmans) return false;
        const auto b = ui._huntsmans->LotButtons(korvanne::HuntsmansUI::ChestsLot);
        // Drawn yet not reachable is the point: the button must stay visible in its inactive look
        // while a click can no longer land on it.
        return Newest<korvanne::ChestOpened>(host_.Game()) == nullptr && b.size() == 2 &&
               b[0].look == Look::Inactive && b[1].look == Look::Inactive &&
               Drawn("HuntsmansUI.2.Open_btn") &&
               !host_.Controls().Reachable("HuntsmansUI.2.Open_btn");
      });
  closeAll("HuntsmansUI");

  // ---- The alchemist: brew a potion of haste and drink it. ----
  openWindow(
      Building::Alchemy, "alchemist's", [&ui] { return ui._alchemy != nullptr; }, "45_alchemy.png");
  Add(
      "a potion tab shows its potion", [this] { return Click("AlchemyUI.1.PotionTab"); },
      [&ui] {
        return ui._alchemy && ui._alchemy->Potion.ID == 1 &&
               ui._alchemy->PotionsTabs.Tabs[1].Active;
      });
  // The second tab is visited first so that this click has something to change. The brewing steps
  // below all work on Potions[0], so this tab must be the one showing when they start.
  Add(
      "the first tab brings the potion of haste back",
      [this] { return Click("AlchemyUI.0.PotionTab"); },
      [&ui] { return ui._alchemy && ui._alchemy->Potion.ID == 0; });
  Add(
      "the brew button starts brewing and pays the ingredients",
      [this, &gm, stock] {
        *stock = Total(gm.ResourcesS.GetAllResources());
        return Click("AlchemyUI.CraftButton");
      },
      [&gm, &ui, &save, stock] {
        return save.Potions[0].State == Potion::PotionState::inProgress &&
               Total(gm.ResourcesS.GetAllResources()) < *stock &&
               ui._alchemy->Potion.TimeToCraftForm;
      },
      30, "46_brewing.png");
  Add(
      "a finished brew fills the tab's bottle",
      [&save] {
        // Only the time is cleared. The state stays in progress, so it is the game that has to
        // notice the end of the brew and add the potion.
        save.Potions[0].CraftTime = 0;  // the brewing time passes
        return true;
      },
      [&ui, &save] {
        // The exact 1 relies on the save holding no potion of this kind beforehand. The save, the
        // tab's bottle and the drink button must all agree.
        return save.Potions[0].count == 1 && ui._alchemy->PotionsTabs.Tabs[0].fillnes == 1 &&
               ui._alchemy->Potion.UseButton.ActiveState;
      },
      40);
  Add(
      "the drink button starts the potion's boost", [this] { return Click("AlchemyUI.UseButton"); },
      [&gm, &ui, &save] {
        // The boost has to show in the save, in the speed the game applies and as the single buff
        // tab. It must also last through the market steps, as the HUD is checked for it
        // afterwards.
        return save.Potions[0].BoostTime > 0 && gm.BoostStatic.SpeedBoost > 0 &&
               ui._alchemy->BuffsTabs.Tabs.size() == 1;
      },
      30, "47_potion_at_work.png");
  closeAll("AlchemyUI");

  // ---- The market: a store pack through the store's dialog, a pack for gold, the list. ----
  openWindow(
      Building::Market, "market's", [&ui] { return ui._market != nullptr; }, "48_market_bank.png");
  Add(
      "a bank pack's buy button asks the store, which shows its confirm dialog",
      [this] { return Click("MarketUI.0.TakeButton"); },
      [this, &ui] {
        // Awaiting names the pack being asked about, "0" for the first. The market's own close
        // button being out of reach shows that the dialog holds back the window beneath it.
        return ui.StoreConfirm.Awaiting() == "0" &&
               host_.Controls().Reachable("StoreConfirm.Confirm") &&
               !host_.Controls().Reachable("MarketUI.Close");
      },
      30, "49_store_confirm.png");
  auto gold = std::make_shared<float>(0);
  Add(
      "paying in the store's dialog grants the pack and says so",
      [this, &gm, gold] {
        *gold = gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values));
        return Click("StoreConfirm.Confirm");
      },
      [&gm, &ui, gold] {
        // Awaiting turning empty shows only that the dialog was answered; the purchase panel and
        // the larger stock of gold show that it was answered with a purchase.
        return ui.StoreConfirm.Awaiting().empty() && Newest<korvanne::TradeComplete>(gm) &&
               gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values)) > *gold;
      },
      30, "50_trade_complete.png");
  Add(
      "the purchase panel's button closes it", [this] { return Click("TradeComplete.Close"); },
      [&gm] { return Newest<korvanne::TradeComplete>(gm) == nullptr; });
  // The gold is noted before the store is asked and compared only after the cancel in the next
  // step, so a grant made at either moment would show up.
  Add(
      "a second bank pack, cancelled in the dialog, grants nothing",
      [this, &gm, gold] {
        *gold = gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values));
        return Click("MarketUI.1.TakeButton");
      },
      [this, &ui] { return ui.StoreConfirm.Awaiting() == "1" && Drawn("StoreConfirm.Cancel"); });
  Add(
      "the dialog's cancel button closes it", [this] { return Click("StoreConfirm.Cancel"); },
      [&gm, &ui, gold] {
        // Exact equality is right for these floats, since a cancelled purchase must leave the
        // number untouched and not merely close to it.
        return ui.StoreConfirm.Awaiting().empty() && !Newest<korvanne::TradeComplete>(gm) &&
               gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values)) == *gold;
      });
  Add(
      "the goods tab lists the packs for gold", [this] { return Click("MarketUI.MarketTab"); },
      [&ui] {
        // The counter starts on the first lot and its total comes from the list itself: with 6
        // lots it must read "1/6", and adding packs needs no change here.
        return ui._market && ui._market->type == PackType::Market &&
               ui._market->Container.ItemCounter.text ==
                   "1/" + std::to_string(ui._market->Container.Lots.size());
      },
      30, "51_market_goods.png");
  auto wood = std::make_shared<float>(0);
  Add(
      "a pack for gold takes the gold and gives the goods",
      [this, &gm, gold, wood] {
        *gold = gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values));
        *wood = gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Wood));
        return Click("MarketUI.0.TakeButton");
      },
      [&gm, gold, wood] {
        // Assumes that the first pack for gold is one that gives wood. Put another pack first in
        // the list and this check has to name that pack's resource.
        return Newest<korvanne::TradeComplete>(gm) &&
               gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Values)) < *gold &&
               gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Wood)) > *wood;
      });
  Add(
      "the purchase panel closes on its button", [this] { return Click("TradeComplete.Close"); },
      [&gm] { return Newest<korvanne::TradeComplete>(gm) == nullptr; });
  Add(
      "the wheel scrolls the list and the item counter follows",
      [this] {
        // Over the middle of the list: a few notches down.
        const Zone* list = host_.Controls().Find("MarketUI.List");
        if (!list) return false;
        // The zone is in the interface's coordinates while xdotool moves the real pointer, so the
        // point goes through ToScreen first. Button 5 in the call below is X11's wheel-down,
        // clicked eight times.
        const glm::vec2 at = host_.ToScreen(list->rect.Center());
        return Xdotool({"mousemove", std::to_string(static_cast<int>(at.x)),
                        std::to_string(static_cast<int>(at.y)), "click", "--repeat", "8", "5"});
      },
      [&ui] {
        if (!ui._market) return false;
        const MarketContainer& list = ui._market->Container;
        // Position falls towards 0 as the list goes down, so near 0 is the end, where the counter
        // must show the last lot, such as "6/6" for 6 lots.
        return list.Position < 0.01f && list.ItemCounter.text == std::to_string(list.Count) + "/" +
                                                                     std::to_string(list.Count);
      },
      30, "52_market_scrolled.png");
  Add(
      "a drag on the list scrolls it back without buying",
      [this] {
        const Zone* list = host_.Controls().Find("MarketUI.List");
        if (!list) return false;
        // The check below counts its moves in this member, so it has to start from 0 before the
        // press.
        drags_ = 0;
        return Press({list->rect.Center().x, list->rect.min.y + 40});
      },
      [this, &gm, &ui] {
        const Zone* list = host_.Controls().Find("MarketUI.List");
        // The check also performs the drag: each time it is evaluated it moves 120 further and
        // answers false, from 160 past the list's edge on the first move to 1000 on the eighth.
        // Spreading the moves out lets the list follow the pointer as it would a hand.
        if (drags_ < 8) {
          MoveTo({list->rect.Center().x,
                  list->rect.min.y + 40 + 120.0f * static_cast<float>(++drags_)});
          return false;
        }
        // The check may run again while the list settles, and holding_ keeps the release to a
        // single one.
        if (holding_) Release();
        // Past 0.5 the list is back in its upper half. No purchase panel may be open, as the press
        // and release on the lots must count as a drag and not as a tap on a buy button.
        return ui._market && ui._market->Container.Position > 0.5f &&
               !Newest<korvanne::TradeComplete>(gm);
      },
      40);
  closeAll("MarketUI");

  // ---- The next run shows the potion at work in the HUD. ----
  Add(
      "the play button starts a run with the potion at work",
      [this] { return Click("PlayButton"); },
      [&ui] {
        // One icon with ID 0 is the potion drunk at the alchemist's, the only boost started so
        // far, and its timer must have a text.
        const auto& row = ui.GameUI.BuffsPreview;
        return ui.GameUI.shown && row.Icons.size() == 1 && row.Icons[0].ID == 0 &&
               !row.Icons[0].Timer.text.empty();
      },
      120, "53_buff_in_hud.png");
  Add(
      "the village button ends the run", [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui] { return ui.VillageUI.shown; });
  // A run's end shows its summary when it brought anything; close it as a player would.
  auto collectSummary = [this, &ui] {
    Add(
        "the run's summary, if any, is collected",
        [this, &ui] {
          // No summary, or one already being destroyed, needs no click. The check then waits for
          // the pointer itself to become null, so the next step starts without the window.
          auto* end = ui.Notifications.farmingEnd();
          return !end || end->destroyed || Click("FarmingEnd.Close");
        },
        [&ui] { return ui.Notifications.farmingEnd() == nullptr; });
  };
  collectSummary();

  // ---- Two hours away: the welcome-back summary and its doubling. ----
  auto away = [&gm, &save, lodge](double seconds) {
    // Work in progress to come back to: a grown, fed sawmill, a lock pick and a potion under
    // way, some energy spent.
    if (gm.VillageStatic.GetLevel(Building::Sawmill) < 4)
      gm.VillageStatic.SetLevel(Building::Sawmill, 4);
    gm.IdleMiningStatic.Setup();
    // Filled again at every call, so food eaten in one absence cannot leave the workers short in
    // the next.
    save.WorkersFood[1] = IdleMiningStatic::Hour12;
    auto& picks = save.Huntsmans[lodge()];
    // An order still under way is left alone. A new one gets 300 seconds, well inside the 7200 or
    // 10800 seconds away, so it comes due during the absence.
    if (picks.Status == Huntsman::Status_::Idle) {
      picks.Status = Huntsman::Status_::InCrafting;
      picks.CraftTime = 300;
    }
    save.Potions[1].State = Potion::PotionState::inProgress;
    save.Potions[1].CraftTime = 300;
    gm.Energy.SetEnergyCounter(gm.Energy.EnergyMax() - 2);
    // The order makes the absence: pause, move the recorded pause time back, then resume. With
    // 7200 the game finds that it was paused two hours ago, and the test waits for none of it.
    gm.OnApplicationPause(true);
    gm.Data.SetPauseTime(gm.Clock().UtcNow().AddSeconds(-seconds));
    gm.OnApplicationPause(false);
  };
  Add(
      "coming back after two hours shows what the workers made and what else happened",
      [away] {
        away(7200);
        return true;
      },
      [&ui] {
        // Three lines at least, one each for the lock pick, the potion and the energy set up
        // before the pause; the workers' production is looked for separately in the container's
        // rows.
        const IdleMining* w = ui.Notifications.idleMining();
        return w && w->WhileAway.size() >= 3 && w->Container.VisibleRows() > 0;
      },
      30, "54_welcome_back.png");
  Add(
      "the summary's double button shows the advert",
      [this] { return Click("IdleMining.X2Button"); }, [this] { return Drawn("Advert.Skip"); }, 60);
  auto made = std::make_shared<float>(0);
  Add(
      "the watched advert pays the workers' production again",
      [&gm, &ui, made, stock] {
        *made = Total(gm.IdleMiningStatic.LastSessionResources);
        *stock = Total(gm.ResourcesS.GetAllResources());
        // Nothing is clicked: the advert is left to run out. The figures are taken while the
        // summary is still open, before the second payment arrives.
        return ui.Notifications.idleMining() != nullptr;
      },
      [&gm, &ui, made, stock] {
        auto* x2 = ui.Notifications.x2Complete();
        // The allowance of 1 covers float rounding, which grows with the size of the totals being
        // compared.
        return x2 && !x2->destroyed && ui.Notifications.idleMining() == nullptr &&
               Total(gm.ResourcesS.GetAllResources()) >= *stock + *made - 1;
      },
      120, "55_idle_doubled.png");
  Add(
      "the doubled panel closes on its button", [this] { return Click("X2Complete.Close"); },
      [&ui] { return ui.Notifications.x2Complete() == nullptr; });
  Add(
      "another absence, collected without doubling",
      [away] {
        away(3 * 3600);
        return true;
      },
      [this, &ui] {
        const IdleMining* w = ui.Notifications.idleMining();
        return w && Has(w->WindowTexts(), ui.Texts.WhileAway) &&
               host_.Controls().Reachable("IdleMining.Close");
      },
      30);
  Add(
      "the summary's collect button closes it", [this] { return Click("IdleMining.Close"); },
      [&ui] { return ui.Notifications.idleMining() == nullptr; });

  // ---- Four hours away, then a village out of energy. ----
  auto runWood = std::make_shared<float>(0);
  Add(
      "four hours away with the sawmill fed bring at least a run's wood",
      [&gm, &save, runWood] {
        // The run above left its tally; a first run's 20 wood at the least.
        *runWood = std::max(gm.ResourcesS.LastResources[0], 20.0f);
        save.WorkersFood[1] = IdleMiningStatic::Hour12;
        // One below the maximum gives the absence a point of energy to restore, and the next step
        // clicks the summary line that this brings. The lock pick and potion set-up of `away` is
        // left out here.
        gm.Energy.SetEnergyCounter(gm.Energy.EnergyMax() - 1);
        gm.OnApplicationPause(true);
        gm.Data.SetPauseTime(gm.Clock().UtcNow().AddSeconds(-4 * 3600.0));
        gm.OnApplicationPause(false);
        return true;
      },
      [&gm, &ui, runWood] {
        const IdleMining* w = ui.Notifications.idleMining();
        // Index 0 is wood in both lists, so the workers' share is held against the wood of a
        // played run.
        return w && w->WindowLots() >= 1 && gm.IdleMiningStatic.LastSessionResources[0] >= *runWood;
      },
      30, "56_four_hours_away.png");
  Add(
      "the restored energy's line starts a run", [this] { return Click("IdleMining.0.Go"); },
      [&gm, &ui] {
        return ui.Notifications.idleMining() == nullptr &&
               gm.GameControll.Mode == GameControll::GameModes::Farming;
      },
      60);
  Add(
      "back in the village", [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui] { return ui.VillageUI.shown; });
  collectSummary();
  Add(
      "out of energy, the village says when the next run comes and what to do meanwhile",
      [&gm, fill] {
        gm.Energy.SetEnergyCounter(0);
        // The steps so far have spent from the stocks, so they are filled again before the village
        // is asked to suggest an upgrade.
        fill();
        return true;
      },
      [this, &ui] {
        const VillageNudge& n = ui.VillageUI.Nudge;
        return n.OutOfEnergy && !n.NextRun.text.empty() && !n.ActionText.text.empty() &&
               Drawn("VillageNudge.Action");
      },
      30, "57_out_of_energy.png");
  Add(
      "the suggestion opens the panel of the upgrade it names",
      [this] { return Click("VillageNudge.Action"); },
      [&buttons, &ui] {
        const VillageClicker* open = buttons.Opened();
        // Compared with the building the suggestion names, not with a fixed one, so a change in
        // prices or levels that shifts the suggestion does not break the step.
        return open && open->building == ui.VillageUI.Nudge.building && open->isGeneral;
      },
      30, "58_suggested_upgrade.png");
  Add(
      "its panel closes", [this] { return Click("VillageClicker.Close"); },
      [&buttons] { return buttons.Opened() == nullptr; });
  Add(
      "an hour away: the production's line names the upgrade it pays",
      [&gm, &save] {
        save.WorkersFood[1] = IdleMiningStatic::Hour12;
        gm.OnApplicationPause(true);
        gm.Data.SetPauseTime(gm.Clock().UtcNow().AddSeconds(-3600.0));
        gm.OnApplicationPause(false);
        return true;
      },
      [this, &ui] {
        const IdleMining* w = ui.Notifications.idleMining();
        return w && !w->Spend.text.empty() && Drawn("IdleMining.Spend");
      },
      30);
  // The starting value is only a filler. The action copies the real building before its click,
  // because the summary that names it is gone by the time the check runs.
  auto target = std::make_shared<Building>(Building::Sawmill);
  Add(
      "it opens that building's panel",
      [this, &ui, target] {
        const IdleMining* w = ui.Notifications.idleMining();
        if (!w) return false;
        *target = w->SpendOn;
        return Click("IdleMining.Spend");
      },
      [&buttons, &ui, target] {
        const VillageClicker* open = buttons.Opened();
        return ui.Notifications.idleMining() == nullptr && open && open->building == *target &&
               open->isGeneral;
      },
      30, "59_spend_on_upgrade.png");
  Add(
      "its panel closes, and the energy is back for what follows",
      [this] { return Click("VillageClicker.Close"); },
      [&gm, &save, &buttons] {
        // The clean-up sits in the check, which may run more than once; that does no harm, as it
        // only sets fixed values.
        gm.Energy.SetEnergyCounter(gm.Energy.EnergyMax());
        // The parts that follow compare stocks exactly: no workers at work under them.
        save.WorkersFood.assign(save.WorkersFood.size(), 0.0f);
        return buttons.Opened() == nullptr;
      });
}

}  // namespace korvanne::render
