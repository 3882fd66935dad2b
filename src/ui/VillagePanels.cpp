/*
 * Runs the village's building markers and the panel that opens from each. VillageButtons owns one
 * VillageClicker per building; a clicker holds a general form and, for production buildings, a
 * workers form. Opening a panel refreshes the clicker's own state first and then fills and shows
 * one form, which listens for changes only while shown. Button presses come in by name through
 * Press and are checked against the button's current look before they reach a form. The forms and
 * subscriptions keep raw pointers to their owners, so those objects must stay where they are.
 */
#include "ui/VillagePanels.h"

#include <algorithm>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// Bind makes one clicker per entry, in this order. For a building missing here Find would return
// null.
constexpr Building kBuildings[] = {Building::Houses, Building::Sawmill, Building::Herbalist,
                                   Building::Quarry, Building::Fishery, Building::Alchemy,
                                   Building::Market, Building::Raids,   Building::Huntsmans};

// Shared by the upgrade button and the marker's glow so that the two agree. The percentage is a
// fraction, with 1.0 meaning that the cost is covered.
bool Affordable(GameManager& gm, Building b) {
  return !gm.VillageBuildings.AtTopLevel(b) && gm.ResourcesS.GetBuildingResourcesPercent(b) >= 1.0f;
}

// The stock is a duration, indexed by the Building value. A building beyond the list counts as
// having no food.
float FoodStock(GameManager& gm, Building b) {
  const auto& food = gm.Data.Record().WorkersFood;
  const auto i = static_cast<size_t>(b);
  return i < food.size() ? food[i] : 0.0f;
}

}  // namespace

// Five levels share an icon: 1 to 5 give 0, 6 to 10 give 1. Level 0 also gives 0, and high levels
// stay on the last icon.
int InstrumentIconIndex(int level) {
  return std::clamp((level - 1) / 5, 0, InstrumentIconsCount - 1);
}

// ---- General tab ----

void VillageClickerGeneral::UpdateGeneral() {
  if (!_clicker) return;
  const Building b = _clicker->building;
  _ResourcesShow.BuildingResources(b);
  // The constructor fills the four instrument fields together, so this one check covers them all.
  // An upgrade is shown as raising the cap by 5: a cap of 10 shows icon 1 and next to it 15 with
  // icon 2.
  if (CurInstrumentLevel) {
    const int cap = gm.LevelLimits.GetMaxLVL(_clicker->Instrument);
    CurInstrumentIcon->icon = InstrumentIconIndex(cap);
    NextInstrumentIcon->icon = InstrumentIconIndex(cap + 5);
    CurInstrumentLevel->text = std::to_string(cap);
    NextInstrumentLevel->text = std::to_string(cap + 5);
  }
  ButtonUpgrade.ActivateButton(Affordable(gm, b));
  if (NewPotion) {
    // The potion that the next laboratory level brings: at stored level 0 this is id 1, whose name
    // has text id 11331. Past the end of the table the lookup gives null, which hides the bottle
    // and empties the name.
    const int id = gm.VillageStatic.GetLevel(Building::Alchemy) + 1;
    const PotionsCraftStatic* potion = gm.ItemMapper.Data->FindPotion(id);
    NewPotion->icon = id;
    NewPotion->fillAmount = 1.0f;  // the full bottle
    // Reads the clicker's maxLevel, so UpdateClicker has to run before this form is filled.
    NewPotion->shown = potion != nullptr && !_clicker->maxLevel;
    // The potion's name in the player's language, not the table's own.
    NewPotionName.text = potion ? gm.Localization.GetText(11321 + 10 * id) : std::string();
  }
}

void VillageClickerGeneral::UpdateLocalization() {
  if (!_clicker) return;
  Name.text = gm.Localization.GetText(20000 + static_cast<int>(_clicker->building));
  // The potion's name is set in UpdateGeneral, so a language change has to go through it too.
  if (NewPotion) UpdateGeneral();
}

bool VillageClickerGeneral::UpgradeButton() {
  return _clicker && gm.VillageBuildings.UpgradeBuilding(_clicker->building);
}

// Must name the same buildings as OpenBuildingInterface; one listed only here would get an Open
// button that does nothing.
bool VillageClickerGeneral::HasInterface() const {
  if (!_clicker) return false;
  switch (_clicker->building) {
    case Building::Alchemy:
    case Building::Market:
    case Building::Raids:
    case Building::Huntsmans:
      return true;
    default:
      return false;
  }
}

bool VillageClickerGeneral::OpenBuildingInterface() {
  if (!_clicker) return false;
  switch (_clicker->building) {
    case Building::Alchemy:
      gm.UI_.OpenAlchemy();
      return true;
    case Building::Market:
      gm.UI_.OpenMarket();
      return true;
    case Building::Raids:
      gm.UI_.OpenRaids(-1);  // no raid selected
      return true;
    case Building::Huntsmans:
      gm.UI_.OpenHuntsmans();
      return true;
    default:
      return false;
  }
}

void VillageClickerGeneral::Show() {
  shown = true;
  // Showing an already shown form keeps its subscription instead of taking a second one. Hide
  // drops it, so a hidden form ignores language changes and is refilled when its tab opens.
  if (!localize_.Active())
    localize_ = Subscription<>(gm.Localization.Localize, [this] { UpdateLocalization(); });
}

void VillageClickerGeneral::Hide() {
  shown = false;
  localize_.Reset();
}

// ---- Workers tab ----

void VillageClickerWorkers::Setup(VillageClicker* clicker) {
  // Null means "refresh for the same building", which is how the ticks and FeedWorkers call it.
  // Before a first call with a clicker there is nothing to show.
  if (clicker) _clicker = clicker;
  if (!_clicker) return;
  _buildingID = static_cast<int>(_clicker->building);
  auto& idle = gm.IdleMiningStatic;
  // The workers table is filled on first need, and this must happen before the reference below is
  // taken, as refilling could invalidate it.
  if (idle.Workers.size() < IdleMiningStatic::BuildingsCount) idle.Setup();
  const BuildingWorkers& w = idle.Workers.at(static_cast<size_t>(_buildingID));
  const float stock = FoodStock(gm, _clicker->building);
  WorkersCount.text = std::to_string(w.count);
  HasWorkers = w.count > 0;
  ProgressTime.text = TimeCalc::ConvertToTime(stock, gm.UI_.Texts.Numbers);
  // The bar is full at twelve hours of food, so a stock of six hours fills half of it.
  Progress.fillAmount = stock / IdleMiningStatic::Hour12;
  // Works on a copy because scaling the rates in place would change the shared workers table.
  std::vector<float> perHour = w.tickResources;
  for (float& v : perHour) v *= IdleMiningStatic::Hour;
  ResourcesWillGet.ShowResources(perHour);
  const UiTexts& t = gm.UI_.Texts;
  FoodLasts.text = stock > 0 ? Fill(t.FoodLasts, "{time}", ProgressTime.text) : t.NoFood;
  std::string full;
  for (size_t k = 0; k < w.tickResources.size() && k < std::size(t.Resources); ++k) {
    // Yield of a full twelve-hour stock, whatever the present stock is. Kinds that yield nothing
    // are left out, and if none remain the whole line stays empty, which WindowTexts uses to drop
    // it.
    const float v = w.tickResources[k] * IdleMiningStatic::Hour12;
    if (v <= 0) continue;
    full += (full.empty() ? "" : ", ") + t.Resources[k] + " " + CountSteps::Convert(v, t.Numbers);
  }
  FullAbsence.text = full.empty() ? std::string() : t.FullAbsence + ": " + full;
  ResourcesFeed.ShowResourcesCompared(w.ResourcesCost);
  // Judged on the full hour, as the cost shows it; with no workers or a full stock there is
  // nothing to buy.
  Feed.ActivateButton(w.count > 0 && stock < IdleMiningStatic::Hour12 &&
                      gm.ResourcesS.EnoughResources(w.ResourcesCost));
  Boost.ActivateADS();
}

bool VillageClickerWorkers::FeedWorkers() {
  // The id is negative until Setup has run, and ActiveState carries Setup's verdict on workers,
  // stock and cost.
  if (_buildingID < 0 || !Feed.ActiveState) return false;
  if (!gm.IdleMiningStatic.FeedWorkers(_buildingID)) return false;
  // Redraws at once, so the new stock and the button's state do not wait for the next tick.
  Setup(nullptr);
  return true;
}

void VillageClickerWorkers::Show() {
  shown = true;
  // While shown, each tick notification refills the tab, so the food time and the button follow
  // the running stock.
  if (!ticks_.Active())
    ticks_ = Subscription<>(gm.IdleMiningStatic.TicksContainerCount, [this] { Setup(nullptr); });
}

void VillageClickerWorkers::Hide() {
  shown = false;
  ticks_.Reset();
}

// ---- Marker and panel ----

VillageClicker::VillageClicker(GameManager& gm, VillageButtons& buttons, Building b)
    : building(b), FormGeneral(gm), Buttons(buttons), gm(gm) {
  // The form reads its building through this back pointer, and its methods do nothing while it is
  // null.
  FormGeneral._clicker = this;
  // The optional parts exist for production buildings alone, and the other methods test them to
  // tell the two sorts apart. The cast relies on Building and ExperienceKind using the same
  // numbers for these buildings.
  if (IsProductionBuilding(b)) {
    Instrument = static_cast<ExperienceKind>(static_cast<int>(b));
    WorkersStatus.emplace();
    ButtonWorkers.emplace();
    FormWokers.emplace(gm);
    FormGeneral.CurInstrumentIcon.emplace();
    FormGeneral.NextInstrumentIcon.emplace();
    FormGeneral.CurInstrumentLevel.emplace();
    FormGeneral.NextInstrumentLevel.emplace();
  }
  if (b == Building::Alchemy) FormGeneral.NewPotion.emplace();
}

void VillageClicker::Setup(bool open) {
  opened = open;
  const bool usable = gm.UnlockProgress.CheckUnlockBuilding(building);
  Canvas = usable;
  CanvasInactive = !usable;
  if (!usable) {
    // The hint is composed here and kept, as TapLocked shows it later without working it out
    // again.
    const BuildingUnlock need = UnlockProgress::UnlockRequirement(building);
    LockedHint.text = Fill(gm.UI_.Texts.UnlocksAt[static_cast<int>(need.kind)], "{n}",
                           std::to_string(need.level));
  }
  ResourceIcon = ResourceIconInactive = static_cast<int>(building);
  Form = opened;
  // Comes before the tabs because they read maxLevel.
  UpdateClicker();
  if (opened) {
    // isGeneral outlives closing, so a panel reopens on the tab it was left on. Without a workers
    // form the general tab is the one choice.
    if (isGeneral || !FormWokers)
      OpenTabGeneral();
    else
      OpenTabWorkes();
  } else {
    FormGeneral.Hide();
    if (FormWokers) FormWokers->Hide();
  }
}

// The second call closes the other panels, so at most one is open after a click.
void VillageClicker::Clicked() {
  Setup(!opened);
  Buttons.Setup(this);
}

void VillageClicker::TapLocked() {
  if (CanvasInactive) gm.UI_.Toasts.Show(LockedHint.text, ToastIcon::Lock);
}

void VillageClicker::OpenTabGeneral() {
  isGeneral = true;
  // The open tab's own button is inactive and the other one active; OpenTabWorkes mirrors this.
  ButtonGeneral.ActivateButton(false);
  if (ButtonWorkers) ButtonWorkers->ActivateButton(true);
  FormGeneral._clicker = this;
  FormGeneral.UpdateGeneral();
  FormGeneral.UpdateLocalization();
  FormGeneral.Show();
  if (FormWokers) FormWokers->Hide();
}

void VillageClicker::OpenTabWorkes() {
  if (!FormWokers) return;  // only production buildings have workers
  isGeneral = false;
  ButtonGeneral.ActivateButton(true);
  if (ButtonWorkers) ButtonWorkers->ActivateButton(false);
  FormGeneral.Hide();
  // Filled before it is shown, since Setup also hands over the clicker that later ticks rely on.
  FormWokers->Setup(this);
  FormWokers->Show();
}

void VillageClicker::UpdateClicker() {
  // Stored levels start at 0, displayed ones at 1.
  Level.text = std::to_string(gm.VillageStatic.GetLevel(building) + 1);
  maxLevel = gm.VillageBuildings.AtTopLevel(building);
  // Nothing to pay at the top level would read as "covered"; there is nothing to buy there.
  Glow = Affordable(gm, building);
  if (WorkersStatus) WorkersStatus->ActivateButton(FoodStock(gm, building) > 0);
  CheckNeedBuild();
}

// Collects what the forms already hold and computes no amounts, so the forms must be up to date.
// Name and level come first on both tabs.
std::vector<std::string> VillageClicker::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {FormGeneral.Name.text, t.Level + " " + Level.text};
  if (FormGeneral.shown) {
    // With a cap of 10 the line ends in "10 -> 15"; at the top level the arrow and the next cap
    // are left out.
    if (FormGeneral.CurInstrumentLevel)
      texts.push_back(t.LevelCap + " " + FormGeneral.CurInstrumentLevel->text +
                      (maxLevel ? "" : " -> " + FormGeneral.NextInstrumentLevel->text));
    if (FormGeneral.NewPotion && FormGeneral.NewPotion->shown)
      texts.push_back(t.NewPotion + " " + FormGeneral.NewPotionName.text);
    if (maxLevel) {
      texts.push_back(t.TopLevel);
    } else {
      texts.push_back(t.UpgradeCost);
      AppendResourceTexts(texts, FormGeneral._ResourcesShow, t);
    }
  } else if (FormWokers && FormWokers->shown) {
    const VillageClickerWorkers& w = *FormWokers;
    texts.push_back(t.TabWorkers + ": " + w.WorkersCount.text);
    // Without workers the rates and the feeding cost would say nothing, so the food time and the
    // prompt to hire take their place.
    if (!w.HasWorkers) {
      texts.push_back(t.Food + " " + w.ProgressTime.text);
      texts.push_back(t.HireWorkers);
    } else {
      texts.push_back(w.FoodLasts.text);
      texts.push_back(t.MakesPerHour);
      AppendResourceTexts(texts, w.ResourcesWillGet, t);
      if (!w.FullAbsence.text.empty()) texts.push_back(w.FullAbsence.text);
      texts.push_back(t.FoodCosts);
      AppendResourceTexts(texts, w.ResourcesFeed, t);
    }
  }
  return texts;
}

std::vector<ButtonState> VillageClicker::WindowButtons() const {
  auto look = [](bool active) { return active ? Look::Active : Look::Inactive; };
  std::vector<ButtonState> b;
  // A closed panel offers no buttons at all.
  if (!opened) return b;
  b.push_back({"Close", Look::Active});
  if (ButtonWorkers) {
    b.push_back({"ButtonGeneral", look(ButtonGeneral.ActiveState)});
    b.push_back({"ButtonWorkers", look(ButtonWorkers->ActiveState)});
  }
  if (FormGeneral.shown) {
    // ActiveState dates from the form's last refresh, so the top level is checked here as well.
    b.push_back({"ButtonUpgrade", look(FormGeneral.ButtonUpgrade.ActiveState && !maxLevel)});
    if (FormGeneral.HasInterface()) b.push_back({"Open", Look::Active});
  } else if (FormWokers && FormWokers->shown) {
    b.push_back({"Feed", look(FormWokers->Feed.ActiveState)});
    // The look comes from the village's shared advert button, the same one that Press asks to
    // start the advert.
    const ADSButton& ads = gm.UI_.VillageUI.ADS;
    b.push_back({"Boost", ads.ADS ? Look::Advert : Look::Inactive});
  }
  return b;
}

// True means that the press was accepted, not that the upgrade, feeding or advert went through, as
// those results are dropped. The names compared here must match those in WindowButtons.
bool VillageClicker::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "Close")
    Setup(false);
  else if (button == "ButtonGeneral")
    OpenTabGeneral();
  else if (button == "ButtonWorkers")
    OpenTabWorkes();
  else if (button == "ButtonUpgrade")
    FormGeneral.UpgradeButton();
  else if (button == "Open")
    FormGeneral.OpenBuildingInterface();
  else if (button == "Feed")
    FormWokers->FeedWorkers();
  else if (button == "Boost")
    gm.UI_.VillageUI.ADS.TryWatch();
  return true;
}

void VillageClicker::CheckNeedBuild() {
  // The test for a production building comes first because the cast to an experience kind has a
  // meaning only for those.
  ExclamationMark = IsProductionBuilding(building) &&
                    gm.ExpirienceController.GetLimitetExp(
                        static_cast<ExperienceKind>(static_cast<int>(building)));
}

// ---- The village's mark ----

void ExclamationMark::Start(GameManager& gm) {
  gm_ = &gm;
  experience_ =
      Subscription<>(gm.ExpirienceController.MiningExpCount, [this] { CheckNeedBuild(); });
  // Sets the mark right away instead of waiting for the first experience notification.
  CheckNeedBuild();
}

void ExclamationMark::CheckNeedBuild() {
  if (!gm_) return;
  // Cleared first so that the mark goes away once no kind is at its limit; one limited kind out of
  // the five is enough to set it.
  Mark = false;
  for (ExperienceKind k : {ExperienceKind::Player, ExperienceKind::Axe, ExperienceKind::Scythe,
                           ExperienceKind::Pickaxe, ExperienceKind::Fishrod})
    Mark = Mark || gm_->ExpirienceController.GetLimitetExp(k);
}

// ---- All panels ----

void VillageButtons::Bind(GameManager& gm) {
  // A repeated call changes nothing; without this check it would add a second set of clickers.
  if (gm_) return;
  gm_ = &gm;
  // Held by pointer so that a clicker's address survives the growth of the list, since its form
  // points back to it. The clickers are made before the subscriptions that loop over them.
  for (Building b : kBuildings) Clickers.push_back(std::make_unique<VillageClicker>(gm, *this, b));
  ExclamationMark.Start(gm);
  resources_ = Subscription<>(gm.ResourcesS.ResourcesContainerCount, [this] {
    for (auto& c : Clickers) c->SetupUpdate();
  });
  // A cap reached in a run shows on the markers when the player comes back.
  experience_ = Subscription<>(gm.ExpirienceController.MiningExpCount, [this] {
    for (auto& c : Clickers) c->CheckNeedBuild();
  });
  Setup();
}

// Closes the other panels and leaves the selected one as it is; null closes all of them.
void VillageButtons::Setup(VillageClicker* selected) {
  for (auto& c : Clickers)
    if (c.get() != selected) c->Setup(false);
}

// The list keeps ownership, so callers must not delete the result and must expect null.
VillageClicker* VillageButtons::Find(Building building) const {
  for (auto& c : Clickers)
    if (c->building == building) return c.get();
  return nullptr;
}

VillageClicker* VillageButtons::Opened() const {
  for (auto& c : Clickers)
    if (c->opened) return c.get();
  return nullptr;
}

// The result tells the caller whether there was a panel to close.
bool VillageButtons::CloseOpened() {
  VillageClicker* open = Opened();
  if (!open) return false;
  open->Setup(false);
  return true;
}

}  // namespace korvanne
