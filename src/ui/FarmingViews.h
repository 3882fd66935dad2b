#pragma once
// The farming HUD: instrument buttons, the rage meter, the run-result panel, the unlock toast,
// and the views that follow world objects on screen (damage bars, chest lock panels).
#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "data/Enums.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "platform/Scene.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/Hints.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;
class Camera;
class ElementChest;

// Shapes the level fill: fast at first, easing into the next level.
float LvlProgressCurve(float x);

class MiningButtonControll {
 public:
  MiningButtonControll(GameManager& gm, ExperienceKind kind) : Instrument(kind), gm(gm) {}
  ExperienceKind Instrument;
  bool shown = true;
  UiAnimator Animator;
  ImageView InstrumentIcon;
  TextView LVL;
  ImageView LVLprogress;
  ImageView MaxLvlprogress;
  bool Limited = false;
  ImageView MiningProgress;
  std::array<Color, 2> AvailableColors{Color{1.0f, 0.55f, 0.3f, 1}, Colors::White};

  void Initiate();
  void Setup();
  void UpdateExp();
  void UpdateLVL();
  void LevelUp();
  void Update();  // the strike-timer fill, every frame

 private:
  GameManager& gm;
  Subscription<> expSub_, lvlSub_;
};

class MiningButtons {
 public:
  explicit MiningButtons(GameManager& gm)
      : Player(gm, ExperienceKind::Player),
        Axe(gm, ExperienceKind::Axe),
        Scythe(gm, ExperienceKind::Scythe),
        Pickaxe(gm, ExperienceKind::Pickaxe),
        Fishrod(gm, ExperienceKind::Fishrod),
        gm(gm) {}
  MiningButtonControll Player, Axe, Scythe, Pickaxe, Fishrod;

  void UpdateMininngButtons();
  void LevelUp(ExperienceKind kind);
  MiningButtonControll* Button(ExperienceKind kind);
  void Update();

 private:
  GameManager& gm;
};

class RageUI {
 public:
  explicit RageUI(GameManager& gm) : gm(gm) {}
  TextView Timer;
  ImageView RageProgress;
  bool RageOn = false;
  int RageStartCreated = 0;   // start effects created so far
  float RageStartAge = 1e9f;  // seconds since the last one

  void Show();
  void Hide();
  void UpdateRageProgress(bool isRage);
  void Update(float dt);

 private:
  GameManager& gm;
  Subscription<bool> subscription_;
};

// The run-result panel.
class FarmingEnd : public Window {
 public:
  FarmingEnd(GameManager& gm, bool& isShow);
  bool& isShow;
  ResourcesShow Container;
  ADSButton X2Ads;
  ButtonControll X2Button;
  bool destroyed = false;

  void Initiate();
  static bool NotEmpty(const std::vector<float>& resources);
  void Close();

  std::string WindowName() const override { return "FarmingEnd"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { Close(); }

 private:
  GameManager& gm;
  Subscription<> subscription_;
};

// A toast announcing an unlock or a level; newer toasts push older ones up.
class UnlockedInstrument {
 public:
  std::string Name;
  HintIcon Icon;
  float age = 0;  // seconds since it appeared, for its entrance
  float DestroyIn = 2.0f;
  float positionStep = 200.0f;
  float moveTime = 0.5f;
  float positionOffset = 0.0f;
  glm::vec2 startPosition{0.0f}, anchoredPosition{0.0f};
  bool destroyed = false;

  void Initiate(GameManager& gm, const std::string& name, const HintIcon& icon);
  void MoveUp(GameManager& gm);
  void Close() { destroyed = true; }

 private:
  Sequence Removal(GameManager& gm);
  Sequence Shift(GameManager& gm, glm::vec2 target);
  SequenceHandle removal_, shift_;
};

// Keeps a UI element on the screen point of a world object.
class ClickerToView {
 public:
  ObjectHandle targetTransform;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  bool inFront = false;      // the object is in front of the camera
  void Update(const Camera& camera);
};

// An element's damage bar as the HUD draws it.
struct DamageBarView {
  ClickerToView follow;
  float value = 0;  // the bar's "_Clip": 0 untouched, 1 cut
};

// A chest's lock panel while its lock game runs: three locks, each showing one of its four
// forms. It waits at a fixed place on the HUD, so the chest may drift on meanwhile.
struct ChestLockView {
  ClickerToView follow;
  ElementChest* chest = nullptr;
  std::array<int, 3> form{};  // 0 locked, 1 opened, 2 opened with a lock pick, 3 closed
  int lockPicks = 0;          // what the player holds to open them with
};

}  // namespace korvanne
