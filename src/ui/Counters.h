#pragma once
// Number and duration formats, and the small reusable displays built on them: a resource row,
// a list of six rows, the village resource bar, the gain popups, the energy display and the
// two-state button.
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "data/Enums.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "ui/NumberFormat.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;

// The formats take the language's separator and units; without one they read as in English.
class CountSteps {
 public:
  // 1.5к, 2.5м, 999: thousands and millions with one decimal, smaller values whole.
  static std::string Convert(float value, const NumberFormat& f = NumberFormat::English());
  // A price: like Convert, but a price below 1 still shows, with one decimal rounded up, so a
  // small cost never reads as free.
  static std::string ConvertCost(float value, const NumberFormat& f = NumberFormat::English());
};

// The form a noun takes after an amount as it is shown (by CountSteps), as Russian counts:
// 0 one (1, 21, 101), 1 few (2-4, 22-24, and a fraction such as "0,5"), 2 many (0, 5-20,
// 111-114, and an abbreviated amount such as "1,4к": thousands of it).
int CountedForm(const std::string& amount);

class TimeCalc {
 public:
  // "01 hrs  05 sec": hours and minutes only when non-zero, seconds always.
  static std::string ConvertToTime(float seconds, const NumberFormat& f = NumberFormat::English());
};

// One row: a resource icon and its amount, optionally with the doubled amount beside it.
class ResourcesCapacity {
 public:
  ImageView Icon;
  TextView Count;
  std::optional<ImageView> IconX2;
  std::optional<TextView> CountX2;
  bool shown = true;

  void SetupIcon(int icon);
  void Setup(float count, const NumberFormat& f = NumberFormat::English());
  void SetupCost(float count, const NumberFormat& f = NumberFormat::English());
};

// Six rows, one per resource kind, optionally compared with the player's stock.
class ResourcesShow {
 public:
  explicit ResourcesShow(GameManager& gm, bool doubled = false) : gm(gm), doubled_(doubled) {}
  Color Active = Colors::White;
  Color InActive = Colors::Red;
  std::vector<ResourcesCapacity> Resources;
  bool isSetuped = false;

  void Setup();
  void ShowResources(const std::vector<float>& resources);
  // A price against the stock: every kind it asks for shows, however small.
  void ShowResourcesCompared(const std::vector<float>& resources);
  void BuildingResources(Building building);  // the next upgrade's cost against the stock
  void PotionResources(int id);               // a potion's craft cost against the stock
  int VisibleRows() const;

 private:
  GameManager& gm;
  bool doubled_;
};

// The player's stock in a vertical bar; it slides by the height of its visible rows.
class AvailableResources {
 public:
  // The layout of the rows (vertical group): padding above and below, row height, spacing.
  static constexpr float Padding = 12.0f, RowHeight = 56.0f, Spacing = 6.0f;

  explicit AvailableResources(GameManager& gm) : gm(gm) {}
  std::vector<ResourcesCapacity> Resources;
  bool isSetuped = false;
  bool shown = false;
  glm::vec2 anchoredPosition{0.0f, -400.0f};

  void Show();  // subscribes to the store; does not redraw by itself
  void Hide();
  void UpdateResources() { SetResourceCounters(); }
  void SetResourceCounters();
  float PreferredHeight() const;

 private:
  GameManager& gm;
  Subscription<> subscription_;
};

// One gain popup: the gained amounts, rising from where the gain happened into the bar.
class ResourceAdd {
 public:
  std::vector<ResourcesCapacity> Rows;  // kinds with an amount of at least 1, in kind order
  std::vector<int> kinds;
  glm::vec2 origin{0.0f};  // screen point (origin bottom-left) where it appeared
  float age = 0.0f;        // seconds since it appeared; it is removed at 1 second
  bool destroyed = false;

  void UpdateParameters(GameManager& gm, const std::vector<float>& resources);

 private:
  Sequence Life(GameManager& gm);
  SequenceHandle life_;
};

class ResourceMinedForm {
 public:
  explicit ResourceMinedForm(GameManager& gm) : gm(gm) {}
  void AddResources(const std::vector<float>& resources);
  // The popups still alive, oldest first.
  const std::list<std::unique_ptr<ResourceAdd>>& Popups();

 private:
  GameManager& gm;
  std::list<std::unique_ptr<ResourceAdd>> popups_;
};

// Energy, and the current run's cart and chest fill.
class EnergyView {
 public:
  explicit EnergyView(GameManager& gm) : gm(gm) {}
  Color Available = Colors::White;
  Color NotAvailable = Colors::Red;
  ImageView CartsIcon, CurResourcesIcon, CurChestsIcon;
  TextView Carts, CurResources, CurChests;
  // What each counter counts, in the player's language: "Energy" beside the runs left, and the
  // cart's fill in cuts ("Cut 3 of 30"), which the wood counter's amounts are not.
  std::string CartsLabel, CurResourcesLabel;
  bool shown = false;

  void Show();
  void Hide();
  void UpdateInfo();

 private:
  GameManager& gm;
  Subscription<> subscription_;
};

struct UiTexts;
// The developer overlay's "16.67 ms  60 fps" in the player's language.
std::string FrameTimeText(const UiTexts& t, float ms, float fps);
// Each shown row of a list as "<resource name> <amount>", for a window's texts.
void AppendResourceTexts(std::vector<std::string>& texts, const ResourcesShow& list,
                         const UiTexts& t);

class ADSButton;

// A button with an active look, an inactive look and, optionally, an advert look.
class ButtonControll {
 public:
  bool ActiveState = true;
  bool InactiveState = false;
  ADSButton* ADS = nullptr;

  void ActivateButton(bool value);
  void ActivateADS();
};

}  // namespace korvanne
