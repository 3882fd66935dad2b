#pragma once
// The first-run tutorial: speech bubbles next to a character that walk a newcomer through one
// farming run, the first Sawmill and a look at the alchemist; and the start pages before it, with
// the language choice.
#include <string>
#include <vector>

#include "kit/Scheduler.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;

// What a step's pointer shows. The window finds the control it points at from this.
enum class TutorialPointer {
  None,
  PlayButton,       // the play button
  ToVillage,        // the farming HUD's way home
  Trees,            // the trees drifting by
  FarmingEndClose,  // the run summary's collect button
  X2CompleteClose,  // once the run is doubled, the doubled reward's button
  DragLeft,         // a finger dragging the village to the left
  DragRight,        // and to the right
  Sawmill,          // the sawmill's marker
  SawmillUpgrade,   // the open sawmill panel's upgrade button
  Alchemy,          // the alchemist's marker
};

// One step object of the scene.
struct TutorialStep {
  int Text = 0;         // text id of the bubble (the labels hold the text itself)
  std::string Button;   // the step's button: "NextStep" or "OpenAlchemy"; empty: none
  float DelayNext = 0;  // a TutorialDelayNext on the step: seconds until it advances; 0: none
  TutorialPointer Pointer = TutorialPointer::None;
  // Taps elsewhere than on the pointed control are held back, so the newcomer does what the
  // bubble says. Steps with a button are modal: only the button answers.
  bool Guided = false;
  bool shown = false;
};

class TutorialController : public Window {
 public:
  explicit TutorialController(GameManager& gm);
  ~TutorialController() override;

  std::vector<TutorialStep> Steps;
  int _step = 0;
  float position = 0;  // the camera's sideways offset gathered by the drag steps
  float sawmillOffset = 8.5f;
  float alchemistOffset = -2.0f;
  int CharacterStep = 0;   // the character's "Step" parameter
  float CharacterAge = 0;  // seconds since it changed, for its animation
  bool destroyed = false;

  static constexpr float WoodGoal = 20.0f;

  void NextStep();
  // The first finger's sideways movement this frame while the pointer is held, scaled as the
  // village drag scales it; 0 when the pointer is not held.
  float MoveCamera() const;
  void End();
  // After every frame's updates: advances the step whose condition is met and holds the camera.
  void LateUpdate(float dt);

  const TutorialStep* Current() const;
  // The step's pointer as the window should show it now (the sawmill step moves from the marker
  // to the upgrade button once the panel is open; the summary step to the doubled reward's
  // button once the run is doubled).
  TutorialPointer PointerNow() const;
  bool Modal() const;  // the current step has a button: nothing else answers

  std::string WindowName() const override { return "TutorialController"; }
  // The bubble, then (while gathering wood) how much is gathered.
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  // The label of a button of the current step.
  std::string ButtonLabel(const std::string& button) const;
  bool Press(const std::string& button, int lot = -1) override;
  void CloseWindow() override { End(); }

 private:
  void ShowStep(int i);
  void HideStep(int i);
  void SetCamera(float x);
  Sequence DelayNext(float seconds);
  GameManager& gm;
  SequenceHandle delay_;
};

// The start pages: shown one at a time, the first with the language choice.
class StartTutorial : public Window {
 public:
  explicit StartTutorial(GameManager& gm);
  std::vector<bool> Steps;  // the pages, shown or not
  int state = 0;            // the page to show next
  bool destroyed = false;

  void Set();
  void Close();
  void ChangeLanguage(int value);
  int Page() const;  // the page shown, -1 when none
  bool Chosen(int language) const;

  std::string WindowName() const override { return "StartTutorial"; }
  std::vector<std::string> WindowTexts() const override;
  // "English" and "Russian" on the first page, then "Set" (the page button) on every page.
  std::vector<ButtonState> WindowButtons() const override;
  std::string ButtonLabel(const std::string& button) const;
  bool Press(const std::string& button, int lot = -1) override;
  void CloseWindow() override { Close(); }

 private:
  GameManager& gm;
};

}  // namespace korvanne
