#pragma once
// The window layer: the three interface groups (farming HUD, village, map), the loading screen,
// the mode buttons, the windows opened from buildings, and the summaries the hint view creates.
// Every view is headless state; the game window draws it.
#include <array>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "ui/AchievementsUI.h"
#include "ui/AlchemyUI.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/FarmingViews.h"
#include "ui/Hints.h"
#include "ui/HuntsmansUI.h"
#include "ui/IdleMining.h"
#include "ui/LeaderboardUI.h"
#include "ui/MapViews.h"
#include "ui/MarketUI.h"
#include "ui/RaidsUI.h"
#include "ui/RateUs.h"
#include "ui/RecordUI.h"
#include "ui/Settings.h"
#include "ui/Statistics.h"
#include "ui/Transfer.h"
#include "ui/Tutorial.h"
#include "ui/UiTexts.h"
#include "ui/VillageNudge.h"
#include "ui/VillagePanels.h"
#include "ui/VillageSlider.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;
class Camera;
class Log;

// The hint view: the hint popups, the tutorial with its start pages, the run summary and the
// doubled-reward summary it creates.
class Notifications {
 public:
  explicit Notifications(GameManager& gm) : gm(gm) {}
  // A new hint popup; the earlier ones still showing move one step up.
  void ShowInstrument(const std::string& name, const HintIcon& instrument);
  void ShowStartTutorial();
  void DiscardTutorial();
  void FarmEndForm();
  void Complete(const std::vector<float>& resources);  // the double-reward summary
  void IdleMiningForm();                               // the offline-production summary
  void ShowRateUs();                                   // the rating prompt

  // FarmingEnd.isShow and X2Complete.isShow: true while such a panel is up.
  bool FarmingEndShown = false;
  bool X2CompleteShown = false;
  // The summaries now up (at most one of each kind in play), newest last.
  FarmingEnd* farmingEnd() const {
    return farmingEnd_.empty() ? nullptr : farmingEnd_.back().get();
  }
  X2Complete* x2Complete() const {
    return x2Complete_.empty() ? nullptr : x2Complete_.back().get();
  }
  korvanne::RateUs* rateUs() const { return rateUs_.empty() ? nullptr : rateUs_.back().get(); }
  // The welcome-back summary now up; null when none is.
  IdleMining* idleMining() const {
    return idleMining_.empty() || !idleMining_.back()->open ? nullptr : idleMining_.back().get();
  }
  void Prune();  // removes closed panels; once per frame

  // The hint popups created, oldest first; each removes itself after its display time.
  std::vector<std::unique_ptr<UnlockedInstrument>> notifications;
  // The tutorial and its start pages while they are up; null otherwise.
  TutorialController* tutorial() const;
  StartTutorial* startPages() const;

 private:
  GameManager& gm;
  std::unique_ptr<TutorialController> _tutorial;
  std::unique_ptr<StartTutorial> startTutorial;
  std::list<std::unique_ptr<FarmingEnd>> farmingEnd_;
  std::list<std::unique_ptr<X2Complete>> x2Complete_;
  std::list<std::unique_ptr<korvanne::RateUs>> rateUs_;
  std::list<std::unique_ptr<IdleMining>> idleMining_;
};

class LoadingScreen {
 public:
  explicit LoadingScreen(GameManager& gm) : gm(gm) {}
  bool active = false;  // the object itself in the scene
  bool Form = false;    // the covering panel
  bool Button = false;  // the full-screen tap target
  UiAnimator Animator;
  static constexpr float FadeTime = 0.5f;  // shorter when motion is reduced

  void ShowScreen(float time);
  void Click();

 private:
  Sequence AutoClose();
  Sequence Hide();
  GameManager& gm;
  SequenceHandle sequence_;
};

// Short messages that show for a moment over everything: a locked building, the sound switch,
// a saved screenshot. Newest last.
enum class ToastIcon { None, Lock, SoundOn, SoundOff, Camera, Badge };

struct Toast {
  std::string text;
  ToastIcon icon = ToastIcon::None;
  float age = 0;  // seconds since it appeared
};

class Toasts {
 public:
  static constexpr float Life = 2.5f;
  static constexpr size_t Max = 3;
  void Show(std::string text, ToastIcon icon = ToastIcon::None);
  void Update(float dt);
  const std::deque<Toast>& Shown() const { return shown_; }

 private:
  std::deque<Toast> shown_;
};

class VillageUI {
 public:
  explicit VillageUI(GameManager& gm)
      : AvailableResources(gm),
        EnergyView(gm),
        ADS(gm, AdsManager::placements::rewardedVideo, true),
        VillageSlider(gm),
        Nudge(gm) {}
  bool shown = false;
  korvanne::AvailableResources AvailableResources;
  korvanne::EnergyView EnergyView;
  UiAnimator PlayButton;
  ADSButton ADS;  // the village boost advert
  korvanne::VillageSlider VillageSlider;
  VillageNudge Nudge;  // what to do while the energy restores

  void Show();
  void Hide();
  void Setup() { AvailableResources.UpdateResources(); }
  void NoEnergy() { PlayButton.SetTrigger("NoEnergy"); }
};

class GameUI {
 public:
  explicit GameUI(GameManager& gm)
      : AvailableResources(gm), EnergyView(gm), RageUI(gm), BuffsPreview(gm), gm(gm) {}
  bool shown = false;
  UiAnimator Animator_CartFull;
  UiAnimator Animator_ChestFull;
  // The farming HUD also carries the resource bar, so a player sees gains arrive during a run.
  korvanne::AvailableResources AvailableResources;
  korvanne::EnergyView EnergyView;
  korvanne::RageUI RageUI;
  korvanne::BuffsPreview BuffsPreview;  // the potions at work
  std::vector<DamageBarView> DamageBars;
  std::vector<ChestLockView> ChestPanels;
  // Until the first cut ever, a newcomer is told to keep the finger on a tree as it drifts by.
  TextView HoldHint;

  void Show();
  void Hide();
  void CartFull() { Animator_CartFull.SetTrigger("Start"); }
  void ChestFull() { Animator_ChestFull.SetTrigger("Start"); }
  // Says how a chest's lock game ended: stored (and how many wait in the lodge), jammed and why,
  // or left behind.
  void ChestEnded(ChestEnding how);
  // Rebuilds the views that follow world objects: damage bars and open lock panels.
  void UpdateWorldViews(const Camera& camera);

 private:
  GameManager& gm;
};

class MapUI {
 public:
  explicit MapUI(GameManager& gm) : LeaderboardButton(gm) {}
  bool shown = false;
  LeaderboardWindowOpen LeaderboardButton;
};

// The mode buttons.
class SwitchGameMode {
 public:
  explicit SwitchGameMode(GameManager& gm) : gm(gm) {}
  void StartGame();
  void ToVillage();
  void ToMap();

 private:
  GameManager& gm;
};

// The window layer.
class UI {
 public:
  explicit UI(GameManager& gm);
  korvanne::Notifications Notifications;
  LoadingScreen Preloader;
  korvanne::Settings Settings;
  korvanne::VillageUI VillageUI;
  korvanne::GameUI GameUI;
  korvanne::MapUI MapUI;
  korvanne::MapControll MapControll;  // the markers of the map scene
  korvanne::ResourceMinedForm ResourceMinedForm;
  korvanne::StoreConfirm StoreConfirm;  // the desktop test store's dialog
  korvanne::MiningButtons MiningButtons;
  MiningButtonControll& PlayerExp;
  korvanne::BoostButton BoostButton;
  korvanne::SwitchGameMode SwitchGameMode;
  korvanne::Toasts Toasts;
  UiTexts Texts;
  // Export and import of the player's own copy, and the messages about the record.
  RecordTransfer Transfer;

  // The window instance created last of each kind.
  AlchemyUI* _alchemy = nullptr;
  MarketUI* _market = nullptr;
  RaidsUI* _raids = nullptr;
  HuntsmansUI* _huntsmans = nullptr;
  LeaderboardUI* _leaderboard = nullptr;
  RecordUI* _record = nullptr;
  AchievementsUI* _achievements = nullptr;
  StatisticsUI* _statistics = nullptr;
  bool AlchemyShown = false;  // AlchemyUI.isShow: an alchemy window is up

  void Initiate();
  void ActivateGameUI();
  void ActivateVillageUI();
  void ActivateMapUI();
  void UpdateMinngButtons() { MiningButtons.UpdateMininngButtons(); }
  // Re-reads every fixed label in the player's language.
  void UpdateLocalization();
  void OpenSettings() { Settings.shown = true; }
  void OpenAlchemy();
  void OpenMarket();
  void OpenRaids(int id);
  void OpenHuntsmans();
  void OpenLeaderboard();
  // "Your record": copies, the clipboard and the backups (from the settings panel).
  void OpenRecord();
  // The badges, from the village HUD.
  void OpenAchievements();
  void OpenStatistics();
  // A toast for what just unlocked: its name, or how many when several came at once (a record
  // taken from the cloud or a copy).
  void AchievementsUnlocked(const std::vector<size_t>& indices);
  void UpdateAlchemy(int id);
  void UpdateAlchemyInfo(int id);
  void TradeSuccesfull(int id, const std::vector<float>& product);
  // The panel that shows what the opened chests held.
  void OpenChestOpened(const std::vector<float>& resources, int chests);

  // Open template windows at most; opening one more closes the oldest.
  static constexpr size_t MaxOpenWindows = 16;
  // Every window created from a template (building windows, a purchase, an opened chest), in
  // the order they opened; closed ones are dropped at the end of the frame.
  const std::list<std::unique_ptr<TemplateWindow>>& AllWindows() const { return windows_; }
  // The open windows of one kind, oldest first.
  template <typename W>
  std::vector<W*> WindowsOf() const {
    std::vector<W*> out;
    for (const auto& w : windows_)
      if (auto* k = dynamic_cast<W*>(w.get()); k && k->open) out.push_back(k);
    return out;
  }
  // Everything that waits for the player, bottom first: the open building panel, the building
  // windows, the run summary, the doubled reward, the settings panel, the rating prompt, an
  // import's preview and a message.
  std::vector<Window*> Stack() const;
  // Escape: closes the topmost panel or window; false when nothing could be closed.
  bool CloseTop();
  // The views' own per-frame step: animations, timers, advert buttons, removal of closed panels.
  void Update(float dt);

 private:
  template <typename W, typename... Args>
  W* OpenWindow(Args&&... args);
  GameManager& gm;
  std::list<std::unique_ptr<TemplateWindow>> windows_;
  Subscription<> localize_;
};

class VillageControll {
 public:
  korvanne::VillageButtons VillageButtons;  // bound to the game by UI::Initiate
  // Closes the panels and refreshes every marker; the window draws the models by level.
  void UpdateClikers() { VillageButtons.Setup(); }
  void Setup() {}  // the village template was just built
};

// Decides which hint to show, once per record.
class NotificationsControll {
 public:
  explicit NotificationsControll(GameManager& gm) : gm(gm) {}
  HintIconHolders InstrumentIcons;  // the sizes of the scene's icon sets
  void Setup();
  // The level hint of a kind at a level; the player's level 1 starts the tutorial.
  void CheckNotification(int lvl, ExperienceKind experience);
  // The hint that the kind's cap building needs an upgrade.
  void LimitNotification(ExperienceKind experience);
  // Offers the rating prompt when a summary closes: once a run, after ten minutes of play, and
  // never again once the player has answered it.
  void CheckRateUs();
  bool WatchedRate = false;  // offered during this run; not stored
  // False when the key is already recorded; otherwise records it and returns true.
  bool Check(const std::string& id);
  void Watched(const std::string& id);
  std::string GetText(int id) const;

 private:
  void ShowHint(const HintRow& row);
  GameManager& gm;
};

}  // namespace korvanne
