/*
 * Runs the headless state of the interface layer: it switches between the village, farming and map
 * views, owns the windows and summaries laid over them, and advances them frame by frame. The
 * Activate methods flip the shown flags, and the Open methods create windows through OpenWindow,
 * which puts them in windows_. Stack gathers what is up from these separate owners, bottom first,
 * and CloseTop acts on its last entry. Closing a window does not free it at once; Update prunes
 * the summaries and removes closed windows late in the frame, clearing the shortcut pointers as it
 * goes. Initiate has to run before the labels hold text.
 */
#include "ui/UI.h"

#include <algorithm>
#include <string>

#include "data/Localization.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "platform/Preferences.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "services/Sound.h"
#include "village/Village.h"

namespace korvanne {

void Notifications::FarmEndForm() {
  // A new summary replaces one still up, so they never pile up however long nobody closes them.
  for (auto& p : farmingEnd_) p->Close();
  // The panels just closed are freed here if closing has already marked them destroyed; otherwise
  // the Prune in UI::Update takes them in a later pass.
  Prune();
  auto panel = std::make_unique<FarmingEnd>(gm, FarmingEndShown);
  // The reference is taken before the move and stays valid after it, because moving the unique_ptr
  // does not move the panel. The panel is in the list before Initiate runs, so farmingEnd()
  // already returns it during that call.
  FarmingEnd& p = *panel;
  farmingEnd_.push_back(std::move(panel));
  p.Initiate();
}

// Follows the same steps as FarmEndForm, with the reward amounts passed on to Setup once the panel
// is listed.
void Notifications::Complete(const std::vector<float>& resources) {
  for (auto& p : x2Complete_) p->Close();
  Prune();
  auto panel = std::make_unique<X2Complete>(gm, X2CompleteShown);
  X2Complete& p = *panel;
  x2Complete_.push_back(std::move(panel));
  p.Setup(resources);
}

void Notifications::ShowRateUs() {
  Prune();
  rateUs_.push_back(std::make_unique<korvanne::RateUs>(gm));
}

void Notifications::IdleMiningForm() {
  Prune();
  // One summary at a time: the newer absence replaces the older one's.
  for (auto& p : idleMining_) p->Discard();
  idleMining_.push_back(std::make_unique<IdleMining>(gm));
  idleMining_.back()->Initiate();
}

// Frees what has finished. The idle summary is judged by its open flag, while the others carry a
// destroyed flag. Pointers from farmingEnd(), tutorial() and the like must not be kept across this
// call.
void Notifications::Prune() {
  farmingEnd_.remove_if([](const auto& p) { return p->destroyed; });
  x2Complete_.remove_if([](const auto& p) { return p->destroyed; });
  std::erase_if(notifications, [](const auto& n) { return n->destroyed; });
  if (_tutorial && _tutorial->destroyed) _tutorial.reset();
  if (startTutorial && startTutorial->destroyed) startTutorial.reset();
  rateUs_.remove_if([](const auto& p) { return p->destroyed; });
  idleMining_.remove_if([](const auto& p) { return !p->open; });
}

void LoadingScreen::ShowScreen(float) {
  Form = true;
  Button = true;
  sequence_ = gm.Scheduler().Start(AutoClose());
}

// Presses the screen's own button after five seconds, so a player who does nothing takes the same
// way out as one who taps.
Sequence LoadingScreen::AutoClose() {
  co_await WaitSeconds{5.0f};
  Click();
}

// Stopping the wait first matters: without it, a tap after two seconds would be followed by a
// second Click at five, playing the fade again. Button goes false at once, so CloseTop does not
// press the screen again while it fades.
void LoadingScreen::Click() {
  sequence_.Stop();
  Button = false;
  sequence_ = gm.Scheduler().Start(Hide());
}

// Form stays true until the fade has had its time, which keeps the covering panel up while the
// "End" animation plays.
Sequence LoadingScreen::Hide() {
  Animator.SetTrigger("End");
  co_await WaitSeconds{gm.UI_.Settings.AnimationTime(FadeTime)};
  Form = false;
}

void Toasts::Show(std::string text, ToastIcon icon) {
  // The same message again only restarts its clock.
  for (auto it = shown_.begin(); it != shown_.end(); ++it)
    if (it->text == text && it->icon == icon) {
      // Erasing invalidates the iterator, so the loop has to end here. One match is enough, since
      // this check keeps equal toasts from piling up.
      shown_.erase(it);
      break;
    }
  // The text is moved only now, after the comparisons above are done with it. A new toast joins at
  // the back with age 0; with three showing, a fourth drops the one at the front.
  shown_.push_back({std::move(text), icon, 0.0f});
  while (shown_.size() > Max) shown_.pop_front();
}

// Toasts age at the same rate and join at the back with age 0, so the front one is the oldest and
// the expiry check can stop at the first that is younger than Life.
void Toasts::Update(float dt) {
  for (Toast& t : shown_) t.age += dt;
  while (!shown_.empty() && shown_.front().age >= Life) shown_.pop_front();
}

// Does not refresh the resource counters, unlike GameUI::Show; ActivateVillageUI does that right
// after calling this.
void VillageUI::Show() {
  shown = true;
  AvailableResources.Show();
  EnergyView.Show();
  VillageSlider.Show();
}

void VillageUI::Hide() {
  shown = false;
  AvailableResources.Hide();
  EnergyView.Hide();
  VillageSlider.Hide();
}

void GameUI::Show() {
  shown = true;
  AvailableResources.Show();
  AvailableResources.UpdateResources();
  EnergyView.Show();
  RageUI.Show();
  BuffsPreview.Show();
}

// The world views are emptied too, since UpdateWorldViews may not run again before somebody reads
// them and the lock panels refer to chests in the world.
void GameUI::Hide() {
  shown = false;
  AvailableResources.Hide();
  EnergyView.Hide();
  RageUI.Hide();
  BuffsPreview.Hide();
  DamageBars.clear();
  ChestPanels.clear();
}

// The stored count is read at the moment of the call, so the chest must already be in the lodge
// for the number to include it.
void GameUI::ChestEnded(ChestEnding how) {
  const UiTexts& t = gm.UI_.Texts;
  switch (how) {
    case ChestEnding::Stored:
      gm.UI_.Toasts.Show(Fill(t.ChestStoredN, "{n}", std::to_string(gm.Energy.GetAllChests())),
                         ToastIcon::Lock);
      break;
    case ChestEnding::NoLockPick:
      gm.UI_.Toasts.Show(t.ChestJammedNoPick, ToastIcon::Lock);
      break;
    case ChestEnding::NoRoom:
      gm.UI_.Toasts.Show(t.ChestJammedNoRoom, ToastIcon::Lock);
      break;
    case ChestEnding::LeftBehind:
      gm.UI_.Toasts.Show(t.ChestLeftBehind, ToastIcon::Lock);
      break;
  }
}

// Both lists are cleared before the shown check, so a hidden HUD yields empty lists rather than
// last frame's views. Nothing carries over from one call to the next.
void GameUI::UpdateWorldViews(const Camera& camera) {
  DamageBars.clear();
  ChestPanels.clear();
  if (!shown) return;
  for (Element* e : gm.LocationControll_.LiveElements()) {
    // A cut element's bar has done its work; the HUD shows bars of standing elements only.
    if (e->IsCut() || !e->_progress || !e->_progress->gameObject->ActiveInHierarchy()) continue;
    DamageBarView bar;
    bar.follow.targetTransform = e->_progress->gameObject->Handle();
    bar.follow.Update(camera);
    bar.value = e->_progress->Value();
    // Read after follow.Update, which works with this frame's camera. Bars that are not in front
    // are dropped, whereas the chest panels below are kept regardless.
    if (bar.follow.inFront) DamageBars.push_back(bar);
  }
  for (ElementChest* c : gm.LocationControll_.LiveChests()) {
    // The panel waits for the player while the lock game runs, wherever the chest has gone.
    if (!c->InPlay() || !c->CanvasForm || !c->CanvasForm->activeSelf) continue;
    ChestLockView panel;
    panel.chest = c;
    panel.lockPicks = gm.HuntsmansStatic.ActiveLockPicks();
    panel.follow.targetTransform = c->CanvasForm->Handle();
    panel.follow.Update(camera);
    // Bounded by both sizes, so a chest with more locks than the panel has places does not write
    // past the end.
    for (size_t i = 0; i < c->Locks.size() && i < panel.form.size(); ++i) {
      const ElementChestLock* l = c->Locks[i];
      // The first active form wins: 1 for opened, 2 for opened with a lock pick, 3 for closed, and
      // 0 when none of them is active. A lock with both its opened and closed forms active
      // therefore shows as 1.
      panel.form[i] = l->OpenedForm && l->OpenedForm->activeSelf                   ? 1
                      : l->OpenedLockPickForm && l->OpenedLockPickForm->activeSelf ? 2
                      : l->ClosedForm && l->ClosedForm->activeSelf                 ? 3
                                                                                   : 0;
    }
    ChestPanels.push_back(panel);
  }
}

void SwitchGameMode::StartGame() {
  gm.GameControll.PlayGame();
}
void SwitchGameMode::ToVillage() {
  gm.GameControll.ToVillage();
}
void SwitchGameMode::ToMap() {
  // The map opens on the player's own marker.
  gm.GameControll.ToMap(gm.UI_.MapControll.Clickers.SectorPosition());
}

// In these initialisers gm is the parameter. The member of that name is declared after the views
// and is set later, so it could not be used to build them. PlayerExp is a reference into
// MiningButtons, which is declared before it.
UI::UI(GameManager& gm)
    : Notifications(gm),
      Preloader(gm),
      Settings(gm),
      VillageUI(gm),
      GameUI(gm),
      MapUI(gm),
      MapControll(gm),
      ResourceMinedForm(gm),
      StoreConfirm(gm),
      MiningButtons(gm),
      PlayerExp(MiningButtons.Player),
      BoostButton(gm),
      SwitchGameMode(gm),
      Transfer(gm),
      gm(gm) {}

void UI::Initiate() {
  for (auto* b : {&MiningButtons.Axe, &MiningButtons.Scythe, &MiningButtons.Pickaxe,
                  &MiningButtons.Fishrod, &PlayerExp})
    b->Initiate();
  // Called once by hand, so the labels are filled without waiting for the first language change;
  // the subscription below covers the later ones. Its callback captures this, so the UI must not
  // move while subscribed.
  UpdateLocalization();
  localize_ = Subscription<>(gm.Localization.Localize, [this] { UpdateLocalization(); });
  BoostButton.Start();
  gm.LocationControll_.VillageControll.VillageButtons.Bind(gm);
}

// Texts is loaded first because the refreshes after it build their strings from it. HoldHint keeps
// its own copy of the text and must be assigned again. Energy views that are hidden and resource
// bars not yet set up are passed over.
void UI::UpdateLocalization() {
  Texts.Load(gm.Localization);
  GameUI.HoldHint.text = Texts.HoldHint;
  for (korvanne::EnergyView* energy : {&VillageUI.EnergyView, &GameUI.EnergyView})
    if (energy->shown) energy->UpdateInfo();
  BoostButton.UpdateTimers();
  // Numbers and durations on screen take the language's separator and units.
  Settings.UpdateLabels();
  for (korvanne::AvailableResources* bar :
       {&VillageUI.AvailableResources, &GameUI.AvailableResources})
    if (bar->isSetuped) bar->SetResourceCounters();
  VillageUI.ADS.Update();
  for (auto& c : gm.LocationControll_.VillageControll.VillageButtons.Clickers) c->SetupUpdate();
}

void UI::ActivateGameUI() {
  GameUI.Show();
  VillageUI.Hide();
  MapUI.shown = false;
  MapControll.Hide();
}

// Ends by creating a run summary on each call, so this is the way home from a run and not a plain
// redraw of the village.
void UI::ActivateVillageUI() {
  GameUI.Hide();
  VillageUI.Show();
  VillageUI.AvailableResources.UpdateResources();
  MapUI.shown = false;
  MapControll.Hide();
  Notifications.FarmEndForm();
}

void UI::ActivateMapUI() {
  GameUI.Hide();
  VillageUI.Hide();
  MapUI.shown = true;
  MapControll.Show();
}

template <typename W, typename... Args>
W* UI::OpenWindow(Args&&... args) {
  // Nobody reads a pile of windows: past the bound the oldest open one closes, so a player
  // who never closes them (or the headless one) does not slow every frame.
  size_t open = 0;
  // Closed windows can still be in the list until the end of the frame, so the open ones are
  // counted instead of taking its size.
  for (const auto& x : windows_) open += x->open ? 1 : 0;
  // Walks from the oldest and counts a window off only if it really closed, so one that stays open
  // does not end the search. With 16 open, closing the first leaves 15 and the new one makes 16
  // again.
  for (auto it = windows_.begin(); open >= MaxOpenWindows && it != windows_.end(); ++it)
    if ((*it)->open) {
      (*it)->CloseWindow();
      if (!(*it)->open) --open;
    }
  auto w = std::make_unique<W>(gm, std::forward<Args>(args)...);
  W* raw = w.get();
  windows_.push_back(std::move(w));
  // The list keeps ownership. The pointer is good until Update removes the closed window.
  return raw;
}

// A second alchemy window does not close the first, but _alchemy moves to the new one, so
// UpdateAlchemy and UpdateAlchemyInfo reach just the latest.
void UI::OpenAlchemy() {
  _alchemy = OpenWindow<AlchemyUI>(AlchemyShown);
  _alchemy->Setup(0);
}
void UI::OpenMarket() {
  _market = OpenWindow<MarketUI>();
  _market->Setup(PackType::Bank);
}
void UI::OpenRaids(int id) {
  _raids = OpenWindow<RaidsUI>();
  _raids->Setup(id);
}
void UI::OpenHuntsmans() {
  _huntsmans = OpenWindow<HuntsmansUI>();
  _huntsmans->Setup();
}
void UI::OpenLeaderboard() {
  _leaderboard = OpenWindow<LeaderboardUI>();
  _leaderboard->Setup();
}
void UI::OpenRecord() {
  _record = OpenWindow<RecordUI>();
  _record->Setup();
}
void UI::OpenAchievements() {
  _achievements = OpenWindow<AchievementsUI>();
  _achievements->Setup();
}
void UI::OpenStatistics() {
  _statistics = OpenWindow<StatisticsUI>();
  _statistics->Setup();
}
// A batch gets a single toast because Toasts keeps three: five separate ones would push out the
// first two at once.
void UI::AchievementsUnlocked(const std::vector<size_t>& indices) {
  if (indices.empty()) return;
  if (indices.size() == 1)
    Toasts.Show(Fill(Texts.AchievementUnlocked, "{name}", AchievementName(gm, indices.front())),
                ToastIcon::Badge);
  else
    Toasts.Show(Fill(Texts.AchievementsUnlockedN, "{n}", std::to_string(indices.size())),
                ToastIcon::Badge);
}
void UI::UpdateAlchemy(int id) {
  if (_alchemy) _alchemy->Setup(id);
}
void UI::UpdateAlchemyInfo(int id) {
  if (_alchemy) _alchemy->SetupInfo(id);
}
// No shortcut pointer is kept for this kind, so the window is reached through windows_ or
// WindowsOf.
void UI::TradeSuccesfull(int id, const std::vector<float>& product) {
  OpenWindow<TradeComplete>()->Setup(id, product);
}
void UI::OpenChestOpened(const std::vector<float>& resources, int chests) {
  OpenWindow<ChestOpened>()->Setup(resources, chests);
}

// The order of the pushes is the order of the layers, and CloseTop depends on it. The tutorial and
// the start pages are not included, so Escape does not close them. The const_casts are needed
// because this method is const while its callers must be able to press and close what it returns.
std::vector<Window*> UI::Stack() const {
  std::vector<Window*> stack;
  if (VillageUI.shown)
    if (VillageClicker* open = gm.LocationControll_.VillageControll.VillageButtons.Opened())
      stack.push_back(open);
  for (const auto& w : windows_)
    if (w->open) stack.push_back(w.get());
  // Closed summaries wait in their lists for Prune, hence the destroyed check here. idleMining()
  // needs none, as it already returns null for a closed one.
  if (auto* end = Notifications.farmingEnd(); end && !end->destroyed) stack.push_back(end);
  if (auto* idle = Notifications.idleMining()) stack.push_back(idle);
  if (auto* x2 = Notifications.x2Complete(); x2 && !x2->destroyed) stack.push_back(x2);
  // The store's own dialog lies over the game while it waits for the buyer.
  if (!StoreConfirm.Awaiting().empty())
    stack.push_back(const_cast<korvanne::StoreConfirm*>(&StoreConfirm));
  // Like the windows held by pointer, the panel is pressed through the stack.
  if (Settings.shown) stack.push_back(const_cast<korvanne::Settings*>(&Settings));
  if (auto* rate = Notifications.rateUs(); rate && !rate->destroyed) stack.push_back(rate);
  if (auto* preview = Transfer.Preview()) stack.push_back(preview);
  if (auto* message = Transfer.Message()) stack.push_back(message);
  return stack;
}

// Returns true once the top window has been told to close, without checking whether it did.
bool UI::CloseTop() {
  if (const auto stack = Stack(); !stack.empty()) {
    stack.back()->CloseWindow();
    return true;
  }
  // Stack leaves out the building panel while the village view is hidden, so the buttons are asked
  // directly here.
  if (gm.LocationControll_.VillageControll.VillageButtons.CloseOpened()) return true;
  if (Preloader.Button) {
    Preloader.Click();
    return true;
  }
  return false;
}

void UI::Update(float dt) {
  Preloader.Animator.Advance(dt);
  VillageUI.PlayButton.Advance(dt);
  GameUI.Animator_CartFull.Advance(dt);
  GameUI.Animator_ChestFull.Advance(dt);
  if (VillageUI.shown) {
    VillageUI.ADS.Update();
    VillageUI.Nudge.Update();
  }
  if (GameUI.shown) {
    GameUI.RageUI.Update(dt);
    MiningButtons.Update();
  }
  // The player's experience grows only by cutting, so none means nothing was ever cut. While
  // the tutorial runs its own bubble says the same.
  const auto& exp = gm.Data.Record().Expiriences;
  // With no experience entries yet the hint stays hidden; the empty check must come before exp[0]
  // is read.
  GameUI.HoldHint.shown =
      GameUI.shown && !exp.empty() && exp[0] <= 0.0f && !Notifications.tutorial();
  Toasts.Update(dt);
  Transfer.Update();
  // Runs before Prune, so a tutorial that ends in this step is freed in the same frame.
  if (TutorialController* tutorial = Notifications.tutorial()) tutorial->LateUpdate(dt);
  for (auto& n : Notifications.notifications) n->age += dt;
  if (auto* end = Notifications.farmingEnd(); end && !end->destroyed) end->X2Ads.Update();
  if (auto* idle = Notifications.idleMining()) idle->Update(dt);
  Notifications.Prune();
  ResourceMinedForm.Popups();
  // A window may open another from its own Update: OpenWindow only appends to the list and closes
  // windows, and adding to a std::list leaves the running iterator valid. Removal has to wait for
  // the pass below.
  for (const auto& w : windows_) w->Update(dt);
  // Shortcuts to a window are cleared before it is freed, or UpdateAlchemy and the like would
  // follow a dangling pointer. Comparing addresses leaves a shortcut alone when an older window of
  // the same kind goes.
  windows_.remove_if([this](const std::unique_ptr<TemplateWindow>& w) {
    if (w->open) return false;
    const Window* gone = w.get();
    if (gone == _alchemy) _alchemy = nullptr;
    if (gone == _market) _market = nullptr;
    if (gone == _huntsmans) _huntsmans = nullptr;
    if (gone == _raids) _raids = nullptr;
    if (gone == _leaderboard) _leaderboard = nullptr;
    if (gone == _record) _record = nullptr;
    if (gone == _achievements) _achievements = nullptr;
    if (gone == _statistics) _statistics = nullptr;
    return true;
  });
}

}  // namespace korvanne
