/*
 * Turns the alchemy part of the game record into view state: texts, icon numbers and button looks
 * for the window and for the HUD row of running potions. Setup fills the tabs, the running potions
 * and the chosen potion's panel, then subscribes once to the craft, boost and resource signals.
 * Those signals refresh parts of the same state until Close drops them. A press goes to the
 * alchemy statics first and is followed by a new Setup, so the view is read back from the record
 * instead of being adjusted by hand. The HUD row has its own subscription and rebuilds its icons
 * on each signal.
 */
#include "ui/AlchemyUI.h"

#include <algorithm>
#include <cmath>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

namespace {

// Gives null for an id outside the record's list; callers read that as no stock and no time left.
// The pointer leads into the Potions vector, so use it at once and don't keep it.
const Potion* Record(GameManager& gm, int id) {
  const auto& p = gm.Data.Record().Potions;
  return id >= 0 && id < static_cast<int>(p.size()) ? &p[static_cast<size_t>(id)] : nullptr;
}

// Timers show whole seconds left, never a negative time.
std::string WholeSeconds(GameManager& gm, float seconds) {
  // Truncating comes first because ConvertToTime rounds: 4.7 s left would otherwise show as 5. A
  // time of -0.3 ends up as 0.
  return TimeCalc::ConvertToTime(std::max(0.0f, std::trunc(seconds)), gm.UI_.Texts.Numbers);
}

}  // namespace

// ---- Tabs ----

void PotionTab::Setup(GameManager& gm, int id, bool active) {
  ID = id;
  const Potion* p = Record(gm, id);
  const int count = p ? p->count : 0;
  // An empty stock is tested before the full one, so count 0 gives 0 whatever isMaxCount says. The
  // bottle's fill is half of this number: 0, 0.5 or 1.
  fillnes = count == 0 ? 0 : gm.AlchemyStatic.isMaxCount(id) ? 2 : 1;
  icon.icon = id;
  icon.fillAmount = static_cast<float>(fillnes) / 2.0f;
  Active = active;
  // A potion's texts sit ten ids apart: potion 2 takes its tab name from 11340, its full name from
  // 11341 and its description from 11342.
  Name.text = gm.Localization.GetText(11320 + 10 * id);
  Stock.text = std::to_string(count) + "/" + std::to_string(AlchemyStatic::maxCount);
}

// ID has to be set before CreateTabs, which marks the tab equal to it as active.
void PotionsTabs::Setup(GameManager& gm, int id) {
  ID = id;
  ClearOld();
  CreateTabs(gm);
}

// Appends without clearing, so ClearOld must run first or the tabs would double.
void PotionsTabs::CreateTabs(GameManager& gm) {
  for (int p = 0; p < AlchemyTabsCount; ++p) {
    PotionTab tab;
    tab.Setup(gm, p, p == ID);
    Tabs.push_back(tab);
  }
}

// ---- Potions at work ----

void BuffTab::Setup(GameManager& gm, int id) {
  ID = id;
  icon.icon = id;
  Name.text = gm.Localization.GetText(11321 + 10 * id);
  UpdateTimer(gm);
}

// Rewrites the time alone, which lets the boost signal refresh a row without rebuilding the list.
void BuffTab::UpdateTimer(GameManager& gm) {
  const Potion* p = Record(gm, ID);
  Timer.text = WholeSeconds(gm, p ? p->BoostTime : 0.0f);
}

// Potions that aren't boosted get no row, so a row's place in the list is not its potion's id; use
// the tab's ID.
void BuffsTabs::CreateTabs(GameManager& gm) {
  for (int p = 0; p < AlchemyTabsCount; ++p) {
    if (!gm.AlchemyBoostStatic.isBoosted(p)) continue;
    BuffTab tab;
    tab.Setup(gm, p);
    Tabs.push_back(tab);
  }
}

// ---- The chosen potion ----

PotionUI::PotionUI(GameManager& gm)
    : ADS(gm, AdsManager::placements::rewardedVideo, true), Resources(gm), Missing(gm), gm(gm) {
  // The button keeps a pointer to a member of this same object, so a PotionUI must stay where it
  // was built: a copy would point at the old one's ADS.
  CraftButton.ADS = &ADS;
}

// Redraws the panel for one of three cases: brewing (advert look and countdown), a full shelf (a
// note), or free to brew (the shortfall, if there is one). Short and CraftNote are reset first so
// that nothing carries over from the potion shown before.
void PotionUI::Setup(int id) {
  ID = id;
  const UiTexts& t = gm.UI_.Texts;
  const Potion* p = Record(gm, id);
  const auto cost = gm.ItemMapper.Data->GetPotionResources(id);
  Resources.PotionResources(id);
  Icon.icon = id;
  Icon.fillAmount = 1.0f;  // the full bottle
  const bool brewing = p && p->State == Potion::PotionState::inProgress;
  const bool full = gm.AlchemyStatic.isMaxCount(id);
  Short = false;
  CraftNote.text.clear();
  if (brewing) {
    CraftButton.ActivateADS();
    TimeToCraftForm = true;
    TimeToCraft.text = WholeSeconds(gm, p->CraftTime);
    // Amounts below 1 hide their rows, so a list of zeros clears what an earlier potion left in
    // Missing.
    Missing.ShowResources(std::vector<float>(cost.size(), 0.0f));
  } else {
    TimeToCraftForm = false;
    // CanCraft alone decides the button; the note and the shortfall below only explain it.
    CraftButton.ActivateButton(gm.AlchemyStatic.CanCraft(id));
    if (full)
      CraftNote.text = t.ShelfFull;
    else
      Short = ShowShortfall(gm, Missing, cost);
    if (!Short) Missing.ShowResources(std::vector<float>(cost.size(), 0.0f));
  }
  const bool boosted = gm.AlchemyBoostStatic.isBoosted(id);
  const int count = p ? p->count : 0;
  // Drinking needs a bottle in stock and no boost of this potion already running. With 3 in stock
  // and the boost on, the button is off and the note is AlreadyAtWork.
  UseButton.ActivateButton(!boosted && count > 0);
  UseNote.text = boosted ? t.AlreadyAtWork : count > 0 ? std::string() : t.NothingToDrink;
  Name.text = gm.Localization.GetText(11321 + 10 * id) + " " + std::to_string(count) + "/" +
              std::to_string(AlchemyStatic::maxCount);
  Desription.text = gm.Localization.GetText(11322 + 10 * id);
}

bool PotionUI::CraftPotion() {
  return gm.AlchemyStatic.CraftPotion(ID);
}

bool PotionUI::UsePotion() {
  return gm.AlchemyStatic.UsePotion(ID);
}

// ---- Window ----

AlchemyUI::AlchemyUI(GameManager& gm, bool& isShow) : isShow(isShow), Potion(gm), gm(gm) {}

void AlchemyUI::Setup(int id) {
  isShow = true;
  Title.text = gm.Localization.GetText(20000 + static_cast<int>(Building::Alchemy));
  PotionsTabs.Setup(gm, id);
  BuffsTabs.ClearOld();
  BuffsTabs.CreateTabs(gm);
  // Refreshes the advert flags now, so WindowButtons has the current look before the first Update.
  Potion.ADS.Update();
  Potion.Setup(id);
  // Setup runs again after presses and, through UpdateCraft, from inside craft_'s own callback.
  // Without this check that callback would replace its own subscription while still running.
  if (!craft_.Active()) {
    craft_ = Subscription<bool>(gm.AlchemyStatic.CraftContainerCount,
                                [this](bool finished) { UpdateCraft(finished); });
    boost_ = Subscription<bool>(gm.AlchemyBoostStatic.BoostContainerCount, [this](bool) {
      for (BuffTab& tab : BuffsTabs.Tabs) tab.UpdateTimer(gm);
    });
    // The buttons follow the stock, which workers raise every second.
    resources_ =
        Subscription<>(gm.ResourcesS.ResourcesContainerCount, [this] { SetupInfo(Potion.ID); });
  }
}

// The lighter redraw for countdown ticks and stock changes: the tabs and the running potions are
// left as they are.
void AlchemyUI::SetupInfo(int id) {
  Potion.Setup(id);
}

void AlchemyUI::UpdateCraft(bool finished) {
  // A finished brew changes a tab's bottle: everything is redrawn; otherwise the countdown.
  if (finished)
    Setup(Potion.ID);
  else
    SetupInfo(Potion.ID);
}

// A second call must do nothing: isShow is shared between instances, and clearing it again could
// hide the fact that another window is up. The subscriptions capture this, so they are dropped
// here.
void AlchemyUI::Close() {
  if (!open) return;
  isShow = false;
  craft_.Reset();
  boost_.Reset();
  resources_.Reset();
  TemplateWindow::Close();
}

// Advert availability is polled each frame; the rest of the window changes through signals and
// presses.
void AlchemyUI::Update(float) {
  if (open) Potion.ADS.Update();
}

// The first texts are fixed, while the later ones appear only when they apply, so their positions
// in the list vary.
std::vector<std::string> AlchemyUI::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {Title.text, Potion.Name.text, Potion.Desription.text,
                                    t.Ingredients};
  AppendResourceTexts(texts, Potion.Resources, t);
  if (Potion.Short) {
    texts.push_back(t.NotEnough);
    AppendResourceTexts(texts, Potion.Missing, t);
  }
  if (Potion.TimeToCraftForm) texts.push_back(t.BrewingReadyIn + " " + Potion.TimeToCraft.text);
  if (!Potion.CraftNote.text.empty()) texts.push_back(Potion.CraftNote.text);
  if (!Potion.UseNote.text.empty()) texts.push_back(Potion.UseNote.text);
  if (!BuffsTabs.Tabs.empty()) {
    texts.push_back(t.PotionsAtWork);
    for (const BuffTab& b : BuffsTabs.Tabs) texts.push_back(b.Name.text + " " + b.Timer.text);
  }
  return texts;
}

std::vector<ButtonState> AlchemyUI::WindowButtons() const {
  const ButtonControll& craft = Potion.CraftButton;
  // Both flags off is the third state, set by ActivateADS while a brew is running.
  const bool advert = !craft.ActiveState && !craft.InactiveState;
  // While brewing, the button offers an advert only if ADS is on. With no advert loaded, or with a
  // village boost still running, it is Inactive and a press is refused.
  return {{"CraftButton",
           advert ? (Potion.ADS.ADS ? Look::Advert : Look::Inactive) : LookOf(craft.ActiveState)},
          {"UseButton", LookOf(Potion.UseButton.ActiveState)},
          {"Close", Look::Active}};
}

std::vector<std::string> AlchemyUI::LotTexts(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  const PotionTab& tab = PotionsTabs.Tabs[static_cast<size_t>(lot)];
  return {tab.Name.text, tab.Stock.text};
}

std::vector<ButtonState> AlchemyUI::LotButtons(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  // The chosen tab is the one shown; the others switch to their potion.
  return {{"PotionTab", LookOf(!PotionsTabs.Tabs[static_cast<size_t>(lot)].Active)}};
}

// Returns true when the press was accepted, which doesn't mean that a brew or a drink succeeded:
// those results are not passed on.
bool AlchemyUI::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "Close") {
    Back();
  } else if (button == "PotionTab") {
    // The ID goes in by value, which matters because Setup clears the list it is read from.
    Setup(PotionsTabs.Tabs[static_cast<size_t>(lot)].ID);
  } else if (button == "CraftButton") {
    if (state.look == Look::Advert) {
      Potion.ADS.TryWatch();
    } else {
      Potion.CraftPotion();
      // A full Setup, as brewing can change the button, the ingredients and the countdown
      // together.
      Setup(Potion.ID);
    }
  } else if (button == "UseButton") {
    Potion.UsePotion();
    Setup(Potion.ID);
  }
  return true;
}

// ---- The HUD row ----

void BuffsPreviewIcon::Setup(GameManager& gm, int id) {
  ID = id;
  icon.icon = id;
  const Potion* p = Record(gm, id);
  Timer.text = WholeSeconds(gm, p ? p->BoostTime : 0.0f);
}

// Draws at once after subscribing, so the row doesn't stay empty until the next boost signal.
void BuffsPreview::Show() {
  shown = true;
  subscription_ = Subscription<bool>(gm.AlchemyBoostStatic.BoostContainerCount,
                                     [this](bool ended) { UpdateBoost(ended); });
  UpdateBoost(false);
}

void BuffsPreview::Hide() {
  shown = false;
  subscription_.Reset();
  ClearOld();
}

// Rebuilds the row whether or not a boost has ended: this both refreshes the times and drops the
// icons of potions that no longer work.
void BuffsPreview::UpdateBoost(bool) {
  ClearOld();
  CreateTabs();
}

void BuffsPreview::CreateTabs() {
  for (int p = 0; p < AlchemyTabsCount; ++p) {
    if (!gm.AlchemyBoostStatic.isBoosted(p)) continue;
    BuffsPreviewIcon icon;
    icon.Setup(gm, p);
    Icons.push_back(icon);
  }
}

}  // namespace korvanne
