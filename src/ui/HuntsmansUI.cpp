/*
 * Presents the huntsman building's window with its energy cart, lock-pick order and stored chests,
 * plus the panel listing what opened chests gave. Setup copies game state into the widgets, and
 * the text and button queries then mostly read those widgets, so a change shows only after the
 * matching SetupInfo has run. While the window is open, subscriptions to ticks, orders, resources
 * and energy trigger these refreshes. Presses are checked against the buttons as currently drawn
 * before they reach the game logic.
 */
#include "ui/HuntsmansUI.h"

#include <algorithm>

#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "village/Village.h"

namespace korvanne {

namespace {

using Status = HuntsmansStatic::HuntsmanStatus;

// Gives null for an id outside the list. The pointer leads into the record's own vector, so fetch
// it again after anything that may change that list.
const Huntsman* Record(GameManager& gm, int id) {
  const auto& h = gm.Data.Record().Huntsmans;
  return id >= 0 && id < static_cast<int>(h.size()) ? &h[static_cast<size_t>(id)] : nullptr;
}

// An id without order data yields an empty cost, so the lot can still be drawn.
Resources OrderCost(GameManager& gm, int id) {
  auto level = gm.ItemMapper.Data->GetHuntsmansOrder(id);
  return level ? level->Cost : Resources();
}

}  // namespace

// ---- Cart ----

void HuntsmansLotCart::SetupInfo() {
  const int energy = gm.Energy.EnergyCounter(), max = gm.Energy.EnergyMax();
  Count.text = std::to_string(energy) + "/" + std::to_string(max);
  Capacity.text = std::to_string(gm.Energy.ResourcesCapacityMax());
  // The countdown is shown only while energy is below its maximum. At 5/5 the flag is off and Time
  // keeps its old text, so readers must check TimeHolder first.
  TimeHolder = energy < max;
  if (TimeHolder)
    Time.text =
        TimeCalc::ConvertToTime(std::max(0.0f, gm.Energy.RestoreTime()), gm.UI_.Texts.Numbers);
}

// ---- Lock-pick order ----

HuntsmansLot::HuntsmansLot(GameManager& gm)
    : Container(gm), Missing(gm), ADS(gm, AdsManager::placements::rewardedVideo, true), gm(gm) {
  // The button keeps the address of this lot's own ADS member, so the lot must not be copied or
  // moved afterwards.
  CraftButton.ADS = &ADS;
}

// Chooses between two faces of the lot. A running order shows the countdown and the advert button,
// while any other status shows the cost, what is lacking and a craft button that follows CanOrder.
// Quality is displayed one above the building level, so level 2 reads as 3.
void HuntsmansLot::SetupInfo() {
  const Huntsman* r = Record(gm, ID);
  const int lvl = gm.VillageStatic.GetLevel(Building::Huntsmans);
  Count.text =
      std::to_string(r ? r->LockPicks : 0) + " / " + std::to_string(HuntsmansStatic::MaxPickLocks);
  Quality.text = gm.Localization.GetText(11450) + " " + std::to_string(lvl + 1);
  const auto cost = OrderCost(gm, ID);
  Container.ShowResourcesCompared(cost);
  const Status status = r ? r->Status : Status::Idle;
  Full = status == Status::Full;
  Short = false;
  if (status == Status::InCrafting) {
    CraftButton.ActivateADS();
    TimeForm = true;
    // Zeros for each resource type clear a shortfall left from before the order started.
    Missing.ShowResources(std::vector<float>(ResourcesTypesCount, 0.0f));
  } else {
    Short = ShowShortfall(gm, Missing, cost);
    CraftButton.ActivateButton(gm.HuntsmansStatic.CanOrder(ID));
    TimeForm = false;
  }
  // Has to come last, because UpdateTimer writes the time only when TimeForm is already set.
  UpdateTimer();
}

// Split from SetupInfo so that each tick can refresh the countdown without rebuilding costs and
// buttons.
void HuntsmansLot::UpdateTimer() {
  const Huntsman* r = Record(gm, ID);
  if (TimeForm && r)
    CraftTime.text = TimeCalc::ConvertToTime(std::max(0.0f, r->CraftTime), gm.UI_.Texts.Numbers);
}

bool HuntsmansLot::StartCraft() {
  const Huntsman* r = Record(gm, ID);
  if (!r || r->Status != Status::Idle) return false;
  // The order goes to the active huntsman, whose record the lot shows.
  gm.HuntsmansStatic.StartCraft(gm.VillageStatic.GetLevel(Building::Huntsmans));
  // Writes a time only if TimeForm is already set. The change to the countdown face is made by
  // SetupInfo, which the window runs on the order signal.
  UpdateTimer();
  // Reads the status afresh, so the result tells whether crafting really began and not merely that
  // it was requested.
  return Record(gm, ID)->Status == Status::InCrafting;
}

// ---- Stored chests ----

void HuntsmansLotChest::SetupInfo() {
  MaxChests.text = std::to_string(gm.Energy.ChestCapacityMax());
  const int all = gm.Energy.GetAllChests();
  YourChests.text = std::to_string(all);
  // The list is rebuilt from nothing on each refresh; without the clear, every tick would append
  // the same entries again.
  ByQuality.clear();
  const auto& h = gm.Data.Record().Huntsmans;
  for (size_t q = 0; q < h.size(); ++q)
    if (h[q].Chests > 0) ByQuality.push_back({static_cast<int>(q), h[q].Chests});
  Open_btn.ActivateButton(all > 0);
  OpenAll_btn.ActivateButton(all > 0);
}

bool HuntsmansLotChest::Open() {
  if (!gm.HuntsmansStatic.OpenChest()) return false;
  // Refreshes at once, so the counts and buttons are right before the next tick arrives.
  SetupInfo();
  return true;
}

bool HuntsmansLotChest::OpenAll() {
  if (!gm.HuntsmansStatic.OpenAllChests()) return false;
  SetupInfo();
  return true;
}

// ---- Window ----

void HuntsmansContainer::Setup() {
  const int lvl = gm.VillageStatic.GetLevel(Building::Huntsmans);
  Cart.SetupInfo();
  Chest.SetupInfo();
  // The huntsman shown is the one whose index equals the building level. ID must be set before
  // SetupInfo, which uses it to find both the record and the cost.
  Lot.ID = lvl;
  Lot.ADS.Update();
  Lot.SetupInfo();
}

void HuntsmansUI::Setup() {
  Title.text = gm.Localization.GetText(20000 + static_cast<int>(Building::Huntsmans));
  Container.Setup();
  // Setup may run again on an open window. The four subscriptions are made and dropped together,
  // so checking ticks_ alone is enough to avoid making them twice.
  if (!ticks_.Active()) {
    ticks_ = Subscription<>(gm.TicksStatic.TicksContainerCount, [this] {
      Container.Cart.SetupInfo();
      Container.Chest.SetupInfo();
      Container.Lot.UpdateTimer();
    });
    orders_ = Subscription<>(gm.HuntsmansStatic.HuntsmansContainerCount,
                             [this] { Container.Lot.SetupInfo(); });
    // The price and the chest buttons follow the stock (an opened chest adds to it).
    resources_ = Subscription<>(gm.ResourcesS.ResourcesContainerCount, [this] {
      Container.Lot.SetupInfo();
      Container.Chest.SetupInfo();
    });
    energy_ =
        Subscription<>(gm.Energy.EnergyContainerCount, [this] { Container.Cart.SetupInfo(); });
  }
}

// Dropping the subscriptions stops signals from refreshing a closed window and lets the next Setup
// subscribe anew.
void HuntsmansUI::Close() {
  ticks_.Reset();
  orders_.Reset();
  resources_.Reset();
  energy_.Reset();
  TemplateWindow::Close();
}

void HuntsmansUI::Update(float) {
  if (!open) return;
  Container.Lot.ADS.Update();
}

std::vector<std::string> HuntsmansUI::LotTexts(int lot) const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts;
  switch (lot) {
    case CartLot: {
      const HuntsmansLotCart& c = Container.Cart;
      texts = {t.EnergyLabel + " " + c.Count.text, t.CartHolds + " " + c.Capacity.text};
      if (c.TimeHolder) texts.push_back(t.NextEnergyIn + " " + c.Time.text);
      break;
    }
    case PicksLot: {
      const HuntsmansLot& l = Container.Lot;
      texts = {t.LockPicksTitle + " " + l.Count.text, l.Quality.text};
      // The order of the tests matters: a running order hides the price, and so does a full stock.
      // Missing amounts are listed only when Short is set.
      if (l.TimeForm) {
        texts.push_back(t.ReadyIn + " " + l.CraftTime.text);
      } else if (l.Full) {
        texts.push_back(t.PicksFull);
      } else {
        texts.push_back(t.OrderCosts);
        AppendResourceTexts(texts, l.Container, t);
        if (l.Short) {
          texts.push_back(t.NotEnough);
          AppendResourceTexts(texts, l.Missing, t);
        }
      }
      break;
    }
    case ChestsLot: {
      const HuntsmansLotChest& c = Container.Chest;
      texts = {t.ChestsPerRun + " " + c.MaxChests.text, t.YourChests + " " + c.YourChests.text};
      if (c.ByQuality.empty()) texts.push_back(t.NoChests);
      for (const auto& s : c.ByQuality)
        texts.push_back(Fill(t.QualityN, "{n}", std::to_string(s.quality)) + ": " +
                        std::to_string(s.count));
      break;
    }
    default:
      break;
  }
  return texts;
}

std::vector<ButtonState> HuntsmansUI::LotButtons(int lot) const {
  switch (lot) {
    case PicksLot: {
      const HuntsmansLot& l = Container.Lot;
      // The advert face is recognised by neither flag being set. It can be pressed only while an
      // advert is available; otherwise the button follows ActiveState.
      const bool advert = !l.CraftButton.ActiveState && !l.CraftButton.InactiveState;
      return {{"CraftButton", advert ? (l.ADS.ADS ? Look::Advert : Look::Inactive)
                              : l.CraftButton.ActiveState ? Look::Active
                                                          : Look::Inactive}};
    }
    case ChestsLot:
      return {{"Open_btn", LookOf(Container.Chest.Open_btn.ActiveState)},
              {"OpenAll_btn", LookOf(Container.Chest.OpenAll_btn.ActiveState)}};
    default:
      return {};
  }
}

bool HuntsmansUI::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "Close") {
    Close();
  } else if (button == "CraftButton") {
    // The same button either plays an advert during crafting or starts an order, so the look found
    // above decides which.
    if (state.look == Look::Advert)
      Container.Lot.ADS.TryWatch();
    else
      Container.Lot.StartCraft();
  } else if (button == "Open_btn") {
    Container.Chest.Open();
  } else if (button == "OpenAll_btn") {
    Container.Chest.OpenAll();
  }
  // True means the press was accepted, not that the action succeeded; the results of StartCraft,
  // Open and OpenAll are not passed on.
  return true;
}

// ---- Chest opened ----

void ChestOpened::Setup(const std::vector<float>& resources, int chests) {
  Container.ShowResources(resources);
  const UiTexts& t = gm.UI_.Texts;
  // Three chests put "3" in place of {n}, while a single chest uses the plain title without a
  // number.
  Title.text =
      chests > 1 ? Fill(t.ChestsOpenedN, "{n}", std::to_string(chests)) : t.ChestOpenedTitle;
}

std::vector<std::string> ChestOpened::WindowTexts() const {
  std::vector<std::string> texts = {Title.text};
  AppendResourceTexts(texts, Container, gm.UI_.Texts);
  return texts;
}

bool ChestOpened::Press(const std::string& button, int lot) {
  // Close belongs to the window as a whole, so a press that names a lot, 0 or higher, is refused.
  if (!open || button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

}  // namespace korvanne
