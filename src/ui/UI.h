#pragma once
// The window layer: the three interface groups (farming HUD, village, map), the loading screen,
// the mode buttons, the windows opened from buildings, and the summaries the hint view creates.
// Every view is headless state; the game window draws it.
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Scheduler.h"
#include "data/Enums.h"
#include "ui/AlchemyUI.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/FarmingViews.h"
#include "ui/HuntsmansUI.h"
#include "ui/IdleMining.h"
#include "ui/MarketUI.h"
#include "ui/UiTexts.h"
#include "ui/VillagePanels.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;
class Camera;

// The hint view: here the run summary and the doubled-reward summary it creates.
class Notifications {
 public:
  explicit Notifications(GameManager& gm) : gm(gm) {}
  void DiscardTutorial() {}
  void FarmEndForm();
  void Complete(const std::vector<float>& resources);  // the double-reward summary
  void IdleMiningForm();                               // the offline-production summary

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
  // The welcome-back summary now up; null when none is.
  IdleMining* idleMining() const {
    return idleMining_.empty() || !idleMining_.back()->open ? nullptr : idleMining_.back().get();
  }
  void Prune();  // removes closed panels; once per frame

 private:
  GameManager& gm;
  std::list<std::unique_ptr<FarmingEnd>> farmingEnd_;
  std::list<std::unique_ptr<X2Complete>> x2Complete_;
  std::list<std::unique_ptr<IdleMining>> idleMining_;
};

class LoadingScreen {
 public:
  explicit LoadingScreen(GameManager& gm) : gm(gm) {}
  bool active = false;  // the object itself in the scene
  bool Form = false;    // the covering panel
  bool Button = false;  // the full-screen tap target
  UiAnimator Animator;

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
enum class ToastIcon { None, Lock, SoundOn, SoundOff, Camera };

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

// The settings panel.
class Settings {
 public:
  explicit Settings(GameManager& gm) : gm(gm) {}
  bool shown = false;
  void SetAutoLanguage() {}
  // Applies the stored choices; here the sound one (0 plays, 1 mutes).
  void UpdateSettings();
  bool Muted() const;
  // Flips the stored sound choice, applies it and says so in a toast.
  void ToggleSound();

 private:
  GameManager& gm;
};

class VillageUI {
 public:
  explicit VillageUI(GameManager& gm)
      : AvailableResources(gm),
        EnergyView(gm),
        ADS(gm, AdsManager::placements::rewardedVideo, true) {}
  bool shown = false;
  korvanne::AvailableResources AvailableResources;
  korvanne::EnergyView EnergyView;
  UiAnimator PlayButton;
  ADSButton ADS;  // the village boost advert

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
  // Rebuilds the views that follow world objects: damage bars and open lock panels.
  void UpdateWorldViews(const Camera& camera);

 private:
  GameManager& gm;
};

class MapUI {
 public:
  bool shown = false;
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

// A window created from a building's template. The windows themselves are drawn from their
// kind; `setup` is the argument of their Setup call.
struct GameWindow : public TemplateWindow {
  std::string kind;  // "Raids", "Leaderboard"
  int setup = 0;
  TextView Title;

  std::string WindowName() const override;  // "RaidsUI", "LeaderboardUI"
  std::vector<std::string> WindowTexts() const override { return {Title.text}; }
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  bool Press(const std::string& button, int lot) override;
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
  korvanne::ResourceMinedForm ResourceMinedForm;
  korvanne::StoreConfirm StoreConfirm;  // the desktop test store's dialog
  korvanne::MiningButtons MiningButtons;
  MiningButtonControll& PlayerExp;
  korvanne::BoostButton BoostButton;
  korvanne::SwitchGameMode SwitchGameMode;
  korvanne::Toasts Toasts;
  UiTexts Texts;

  // The window instance created last of each kind.
  AlchemyUI* _alchemy = nullptr;
  MarketUI* _market = nullptr;
  GameWindow* _raids = nullptr;
  HuntsmansUI* _huntsmans = nullptr;
  GameWindow* _leaderboard = nullptr;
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
  void UpdateAlchemy(int id);
  void UpdateAlchemyInfo(int id);
  void TradeSuccesfull(int id, const std::vector<float>& product);
  // The panel that shows what the opened chests held.
  void OpenChestOpened(const std::vector<float>& resources, int chests);

  // Every window created from a template (building windows, a purchase, an opened chest), in
  // the order they opened; closed ones are dropped at the end of the frame.
  const std::list<std::unique_ptr<TemplateWindow>>& AllWindows() const { return windows_; }
  // Those still drawn from their kind alone (title and Close), oldest first.
  std::vector<GameWindow*> Windows() const;
  // Everything that waits for the player, bottom first: the open building panel, the building
  // windows, the run summary and the doubled reward.
  std::vector<Window*> Stack() const;
  // Escape: closes the topmost panel or window; false when nothing could be closed.
  bool CloseTop();
  // The views' own per-frame step: animations, timers, advert buttons, removal of closed panels.
  void Update(float dt);

 private:
  GameWindow* Open(const std::string& kind, int setup);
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

class NotificationsControll {
 public:
  explicit NotificationsControll(GameManager& gm) : gm(gm) {}
  void Setup() {}
  void CheckNotification(int, ExperienceKind) {}
  void LimitNotification(ExperienceKind) {}
  void CheckRateUs() {}  // the rating prompt's check when a run summary closes

 private:
  [[maybe_unused]] GameManager& gm;
};

class MaxFPS {};

}  // namespace korvanne
