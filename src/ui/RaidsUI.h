#pragma once
// The raids window: one lot per raid of the record, in list order, scrolled with an item
// counter; a lot sends its raid, claims its loot or jumps to its place on the map. With no raid
// offered, a placeholder counts down to the next offer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Save.h"
#include "kit/Signal.h"
#include "ui/Counters.h"
#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;
class RaidsLot;

// What a lot shows; a claimed raid shows nothing.
enum class RaidLotForm { None, Ready, InExpedition, Complete };

class RaidLotElement {
 public:
  explicit RaidLotElement(GameManager& gm) : Resources(gm) {}
  UiAnimator Animator;
  RaidsLot* _lot = nullptr;
  TextView Rank, Description, ExpeditionTime;
  // The cost of a raid to send, or the loot of one that is back.
  ResourcesShow Resources;
  // What the stock lacks for the cost ("Missing: Wood 20"); hidden when nothing is short.
  TextView Shortfall;
  ButtonControll Button;
  bool ButtonShown = true;  // a claimed lot has none
  std::string Icon;         // the icon of the raid's map place
};

class RaidsLot {
 public:
  RaidsLot(GameManager& gm, int raid) : ID(raid), gm(gm) {}
  int ID;  // the raid's index in Save.Raids
  UiAnimator Animator;
  RaidLotForm FormKind = RaidLotForm::None;
  std::optional<RaidLotElement> Form;

  // The raid shown; null when the list no longer has it.
  const korvanne::Raid* Raid() const;
  void Setup(int raid) {
    ID = raid;
    UpdateEnable();
    UpdateInfo();
  }
  void UpdateEnable();
  void UpdateInfo();
  void Highlight();
  void StartClick();
  void ClaimAnim();
  // Removes the claimed raid; the window rebuilds through the raids callback.
  void Claim();

 private:
  GameManager& gm;
};

class RaidLotEmpty {
 public:
  TextView Timer;  // until the next offer
  void UpdateInfo(GameManager& gm);
};

class RaidsContainer {
 public:
  explicit RaidsContainer(GameManager& gm) : gm(gm) {}
  std::vector<std::unique_ptr<RaidsLot>> Lots;
  std::optional<RaidLotEmpty> Empty;
  TextView ItemCounter;
  float ScrollRect = 1.0f;  // the list's vertical normalized position; 1 is the top
  int Count = 0;
  int curPos = 0;
  float curOffsets = 1.0f;
  float curPosNormalized = 1.0f;

  void Setup(int id);
  void SetupRaids(int id);
  void ClearOld();
  void UpdateCounter(float position);
  // The player scrolled the list to `position`.
  void Scroll(float position);

 private:
  GameManager& gm;
};

class RaidsUI : public TemplateWindow {
 public:
  // How long a claimed lot takes to close before it leaves the list.
  static constexpr float ClaimCloseTime = 0.5f;

  explicit RaidsUI(GameManager& gm);
  RaidsContainer Container;
  TextView Title;

  void Setup() { Setup(-1); }
  void Setup(int id);
  void Close() override;
  // Animations; a claimed lot leaves at the end of its closing animation.
  void Update(float dt) override;

  std::string WindowName() const override { return "RaidsUI"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return static_cast<int>(Container.Lots.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
  Subscription<> raids_, ticks_;
};

}  // namespace korvanne
