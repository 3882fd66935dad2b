#pragma once
// The village's building markers and their panels: a marker per building with its level, and a
// panel with a general tab (what the next upgrade brings, its cost, the upgrade button, the
// building's own window) and, on the five production buildings, a workers tab.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "kit/Signal.h"
#include "ui/Counters.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;
class VillageButtons;
class VillageClicker;

// Houses, sawmill, herbalist, quarry and fishery have workers.
inline bool IsProductionBuilding(Building b) {
  return static_cast<int>(b) >= 0 && static_cast<int>(b) <= 4;
}

// Instrument icons come one per five levels.
inline constexpr int InstrumentIconsCount = 6;
int InstrumentIconIndex(int level);

class VillageClickerGeneral {
 public:
  explicit VillageClickerGeneral(GameManager& gm) : _ResourcesShow(gm), gm(gm) {}
  TextView Name;
  // The cap of the building's experience kind now and after the upgrade (production only).
  std::optional<ImageView> CurInstrumentIcon, NextInstrumentIcon;
  std::optional<TextView> CurInstrumentLevel, NextInstrumentLevel;
  // The potion the next alchemy level brings; icon is the potion id (alchemy only).
  std::optional<ImageView> NewPotion;
  TextView NewPotionName;
  ResourcesShow _ResourcesShow;
  ButtonControll ButtonUpgrade;
  bool shown = false;
  VillageClicker* _clicker = nullptr;

  void UpdateGeneral();
  void UpdateLocalization();
  bool UpgradeButton();
  // The building's own window; false for buildings that have none.
  bool OpenBuildingInterface();
  bool HasInterface() const;
  void Show();
  void Hide();

 private:
  GameManager& gm;
  Subscription<> localize_;
};

class VillageClickerWorkers {
 public:
  explicit VillageClickerWorkers(GameManager& gm)
      : ResourcesWillGet(gm), ResourcesFeed(gm), gm(gm) {}
  ButtonControll Feed, Boost;
  TextView WorkersCount, ProgressTime;
  TextView FoodLasts;    // how long the stock feeds the workers, or that they are idle
  TextView FullAbsence;  // what twelve fed hours bring
  ImageView Progress;
  ResourcesShow ResourcesWillGet, ResourcesFeed;
  bool HasWorkers = false;  // with none, the building must be upgraded first
  bool shown = false;
  VillageClicker* _clicker = nullptr;
  int _buildingID = -1;

  // Redraws for `clicker`, or for the one it showed last when null.
  void Setup(VillageClicker* clicker);
  bool FeedWorkers();
  void Show();
  void Hide();

 private:
  GameManager& gm;
  Subscription<> ticks_;
};

// One building's marker and panel; the open panel is a window.
class VillageClicker : public Window {
 public:
  VillageClicker(GameManager& gm, VillageButtons& buttons, Building building);
  Building building;
  ExperienceKind Instrument = ExperienceKind::Player;  // whose cap the panel shows
  bool Canvas = false;                                 // marker of a usable building
  bool CanvasInactive = false;                         // marker of a locked one
  TextView LockedHint;                                 // what opens a locked one
  TextView Level;
  bool Glow = false;  // the upgrade is affordable
  int ResourceIcon = -1, ResourceIconInactive = -1;
  bool ExclamationMark = false;
  std::optional<ButtonControll> WorkersStatus;  // production buildings: fed or not
  bool maxLevel = false;                        // no further upgrade in the data
  bool Form = false;                            // the panel
  ButtonControll ButtonGeneral;
  std::optional<ButtonControll> ButtonWorkers;
  VillageClickerGeneral FormGeneral;
  std::optional<VillageClickerWorkers> FormWokers;
  bool opened = false;
  bool isGeneral = true;
  VillageButtons& Buttons;

  void Setup(bool open);
  void Clicked();
  // A tap on a locked marker: says what opens the building.
  void TapLocked();
  void OpenTabGeneral();
  void OpenTabWorkes();
  void UpdateClicker();
  void CheckNeedBuild();
  void SetupUpdate() { Setup(opened); }

  std::string WindowName() const override { return "VillageClicker"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { Setup(false); }

 private:
  GameManager& gm;
};

// Shown when some experience kind is held at its cap, so only an upgrade lets it grow.
class ExclamationMark {
 public:
  bool Mark = false;
  void Start(GameManager& gm);
  void CheckNeedBuild();

 private:
  GameManager* gm_ = nullptr;
  Subscription<> experience_;
};

// All building panels of the village.
class VillageButtons {
 public:
  std::vector<std::unique_ptr<VillageClicker>> Clickers;
  korvanne::ExclamationMark ExclamationMark;

  // Creates the clickers once and follows the stock, experience and language from then on.
  void Bind(GameManager& gm);
  // Closes every panel except `selected` and refreshes every marker.
  void Setup(VillageClicker* selected = nullptr);
  VillageClicker* Find(Building building) const;
  VillageClicker* Opened() const;
  // Escape: closes the open panel; false when none was open.
  bool CloseOpened();

 private:
  GameManager* gm_ = nullptr;
  Subscription<> resources_, experience_;
};

}  // namespace korvanne
