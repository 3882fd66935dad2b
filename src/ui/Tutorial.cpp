/*
 * Leads a new player through the first steps, and before that through three start pages.
 * TutorialController walks a fixed list of steps, one shown at a time: LateUpdate watches the game
 * each frame and Press handles the step's button, and both move on through NextStep. StartTutorial
 * is simpler, as each press of its Set button shows the next page until it closes. Both only mark
 * themselves destroyed when done, and their methods then do nothing or return empty results until
 * the owner removes them.
 */
#include "ui/Tutorial.h"

#include <algorithm>
#include <cmath>

#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "record/ResourcesS.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// Text numbers count from here: step 7 gets 12007, and WindowTexts subtracts the same base to
// reach entry 7 of the translated texts.
constexpr int kFirstStepText = 12000;

// The step objects of the scene, in order. Steps 1 to 6, 9 and 10 wait for the game (the run,
// the wood, the way back, the summary, the two drags, the Sawmill); the others for their button
// or their delay.
std::vector<TutorialStep> SceneSteps() {
  using P = TutorialPointer;
  // The position in this list is the step number that LateUpdate switches on, so inserting or
  // moving an entry means renumbering the cases there. The first field must match the position
  // too, since it picks the text.
  std::vector<TutorialStep> steps = {
      {0, "NextStep", 0, P::None, false},         // welcome
      {1, "", 0, P::PlayButton, true},            // out to the forest
      {2, "", 0, P::Trees, false},                // gather wood
      {3, "", 0, P::ToVillage, true},             // back home
      {4, "", 0, P::FarmingEndClose, false},      // the summary
      {5, "", 0, P::DragLeft, false},             // towards the sawmill
      {6, "", 0, P::Sawmill, false},              // build it
      {7, "NextStep", 6.0f, P::None, false},      // what it does
      {8, "NextStep", 0, P::None, false},         // feeding
      {9, "", 0, P::DragRight, false},            // towards the alchemist
      {10, "OpenAlchemy", 0, P::Alchemy, false},  // the alchemist
      {11, "NextStep", 0, P::None, false},        // farewell
  };
  for (auto& s : steps) s.Text += kFirstStepText;
  return steps;
}

bool InVillage(GameManager& gm) {
  return gm.GameControll.Mode == GameControll::GameModes::Village;
}

// Rounds down, so 9.9 shows as 9 and the count never reads as the goal before it is reached.
std::string Whole(float v) {
  return std::to_string(static_cast<int>(std::floor(v)));
}

}  // namespace

TutorialController::TutorialController(GameManager& gm) : Steps(SceneSteps()), gm(gm) {
  for (auto& s : Steps) s.shown = false;
  ShowStep(0);
}

TutorialController::~TutorialController() = default;

// Null once the tutorial has ended; the window methods below take that as having nothing to show
// or press.
const TutorialStep* TutorialController::Current() const {
  if (destroyed || _step < 0 || _step >= static_cast<int>(Steps.size())) return nullptr;
  return &Steps[_step];
}

void TutorialController::ShowStep(int i) {
  Steps[i].shown = true;
  // A delay runs while its step is shown; leaving the step early stops it.
  if (Steps[i].DelayNext > 0) delay_ = gm.Scheduler().Start(DelayNext(Steps[i].DelayNext));
}

// Stopping the delay here keeps the timer of a step left by its button from advancing the step
// after it.
void TutorialController::HideStep(int i) {
  Steps[i].shown = false;
  delay_.Stop();
}

// Step 7 uses this: it moves on after 6 seconds, or sooner when its button is pressed.
Sequence TutorialController::DelayNext(float seconds) {
  co_await WaitSeconds{seconds};
  NextStep();
}

// Hides the old step before showing the new one, so that the old delay is stopped before a new one
// may start. After the last step _step equals the list's size, and End then skips hiding.
void TutorialController::NextStep() {
  if (destroyed) return;
  HideStep(_step);
  ++_step;
  if (_step >= static_cast<int>(Steps.size())) {
    End();
    return;
  }
  ShowStep(_step);
  CharacterStep = _step;
  CharacterAge = 0;
}

// Dragging left moves the camera right: a touch delta of -100 gives 1.5. Without a held touch the
// result is 0, so the camera stays.
float TutorialController::MoveCamera() const {
  const Input& input = gm.Input;
  if (!input.GetButton() || input.touches.empty()) return 0.0f;
  return input.touches[0].deltaPosition.x * -0.015f;
}

// Can be called at any step, also to break the tutorial off; a second call does nothing.
void TutorialController::End() {
  if (destroyed) return;
  if (_step < static_cast<int>(Steps.size())) HideStep(_step);
  delay_.Stop();
  destroyed = true;  // removed by its owner
}

void TutorialController::SetCamera(float x) {
  gm.Navigation_.SetCameraOffset({x, 0.0f, gm.Navigation_.GetVillageVerticalOffset(x)});
}

void TutorialController::LateUpdate(float dt) {
  if (destroyed) return;
  CharacterAge += dt;
  // The camera steps steer the village camera only: a run started meanwhile keeps its flight.
  const bool village = InVillage(gm);
  // Steps without a case (0, 7, 8 and 11) wait for their button or delay. At most one step is
  // passed per frame, as the next condition is first tested on the following call.
  switch (_step) {
    case 1:
      if (!village) NextStep();
      break;
    case 2:
      if (gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Wood)) >= WoodGoal) NextStep();
      break;
    case 3:
      if (village) NextStep();
      break;
    case 4:
      if (!gm.UI_.Notifications.FarmingEndShown && !gm.UI_.Notifications.X2CompleteShown)
        NextStep();
      break;
    case 5: {
      if (!village) break;
      const float move = MoveCamera();
      // The position only grows here and is set to exactly sawmillOffset at the end, so an
      // overshooting drag still stops on the sawmill.
      if (move > 0) position += move;  // the other way does not count
      if (position >= sawmillOffset) {
        SetCamera(sawmillOffset);
        position = sawmillOffset;
        NextStep();
      } else {
        SetCamera(position);
      }
      break;
    }
    // Sets the camera anew each frame, which holds it on the sawmill until that building has a
    // level.
    case 6:
      if (village) SetCamera(position);
      if (gm.VillageStatic.GetLevel(Building::Sawmill) > 0) NextStep();
      break;
    case 9: {
      if (!village) break;
      const float move = MoveCamera();
      // The mirror of step 5: starting from the sawmill, only movement towards the alchemist
      // counts, and the position ends exactly on alchemistOffset.
      if (move < 0) position += move;
      if (position <= alchemistOffset) {
        SetCamera(alchemistOffset);
        position = alchemistOffset;
        NextStep();
      } else {
        SetCamera(position);
      }
      break;
    }
    // Only holds the camera; the step ends through its button in Press.
    case 10:
      if (village) SetCamera(alchemistOffset);
      break;
    default:
      break;
  }
}

// The step's own pointer is the default, and the two cases before it redirect the pointer when
// another window has taken over.
TutorialPointer TutorialController::PointerNow() const {
  const TutorialStep* s = Current();
  if (!s) return TutorialPointer::None;
  if (s->Pointer == TutorialPointer::Sawmill) {
    // Once the panel is open the upgrade button is what to press.
    const auto* open = gm.LocationControll_.VillageControll.VillageButtons.Opened();
    if (open && open->building == Building::Sawmill) return TutorialPointer::SawmillUpgrade;
  }
  // Doubling closes the summary and shows the doubled reward: its button is what closes it.
  if (s->Pointer == TutorialPointer::FarmingEndClose && gm.UI_.Notifications.X2CompleteShown)
    return TutorialPointer::X2CompleteClose;
  return s->Pointer;
}

// Steps with a button count as modal; those that wait for the player to act in the game do not.
bool TutorialController::Modal() const {
  const TutorialStep* s = Current();
  return s && !s->Button.empty();
}

std::vector<std::string> TutorialController::WindowTexts() const {
  const TutorialStep* s = Current();
  if (!s) return {};
  const UiTexts& t = gm.UI_.Texts;
  const int index = s->Text - kFirstStepText;
  std::vector<std::string> texts = {index >= 0 && index < UiTexts::TutorialSteps ? t.Tutorial[index]
                                                                                 : std::string()};
  if (_step == 2) {
    // Capped at the goal, so a stock above it does not show more than was asked for.
    const float wood =
        std::min(gm.ResourcesS.GetResource(static_cast<int>(ResourceType::Wood)), WoodGoal);
    texts.push_back(Fill(Fill(t.TutorialWood, "{n}", Whole(wood)), "{goal}", Whole(WoodGoal)));
  }
  return texts;
}

std::vector<ButtonState> TutorialController::WindowButtons() const {
  const TutorialStep* s = Current();
  if (!s || s->Button.empty()) return {};
  return {{s->Button, Look::Active}};
}

std::string TutorialController::ButtonLabel(const std::string& button) const {
  const UiTexts& t = gm.UI_.Texts;
  if (button == "OpenAlchemy") return t.TutorialLookInside;
  // On the last step, 11 of twelve, 11 + 1 reaches the list's size and the label becomes the
  // closing one.
  return _step + 1 >= static_cast<int>(Steps.size()) ? t.TutorialDone : t.TutorialNext;
}

// Accepts only the current step's button, so a press meant for a step already left is refused.
bool TutorialController::Press(const std::string& button, int lot) {
  const TutorialStep* s = Current();
  if (!s || lot >= 0 || s->Button.empty() || button != s->Button) return false;
  // The alchemist's step button opens the lab's window, as the building panel's Open does.
  if (button == "OpenAlchemy") gm.UI_.OpenAlchemy();
  NextStep();
  return true;
}

// ---- The start pages ----

StartTutorial::StartTutorial(GameManager& gm) : Steps(3, false), gm(gm) {
  Set();
}

// Here state is the page to show next, one ahead of the page on screen. Showing page 2 leaves it
// at 3, the number of pages, so the next call closes.
void StartTutorial::Set() {
  if (destroyed) return;
  if (state >= static_cast<int>(Steps.size()) && !Steps.empty()) {
    Close();
    return;
  }
  for (size_t i = 0; i < Steps.size(); ++i) Steps[i] = static_cast<int>(i) == state;
  ++state;
}

// Sets the game speed to 1 whatever it was, so time runs normally once the pages are gone.
void StartTutorial::Close() {
  if (destroyed) return;
  gm.GameTime.GameSpeed = 1.0f;
  destroyed = true;
}

void StartTutorial::ChangeLanguage(int value) {
  gm.UI_.Settings.SetLocalization(value);
}

int StartTutorial::Page() const {
  if (destroyed) return -1;
  for (size_t i = 0; i < Steps.size(); ++i)
    if (Steps[i]) return static_cast<int>(i);
  return -1;
}

// With no stored choice this compares against 0, the value the English button passes.
bool StartTutorial::Chosen(int language) const {
  return gm.Prefs().GetInt("Localization", 0) == language;
}

std::vector<std::string> StartTutorial::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  switch (Page()) {
    case 0:
      return {t.ChooseLanguage};
    case 1:
      return {t.GameName, t.StartStory};
    case 2:
      return {t.GameName, t.StartAway};
    default:
      return {};
  }
}

// The language buttons stand on the first page only, while Set is on every page.
std::vector<ButtonState> StartTutorial::WindowButtons() const {
  const int page = Page();
  if (page < 0) return {};
  std::vector<ButtonState> b;
  if (page == 0) {
    b.push_back({"English", Look::Active});
    b.push_back({"Russian", Look::Active});
  }
  b.push_back({"Set", Look::Active});
  return b;
}

std::string StartTutorial::ButtonLabel(const std::string& button) const {
  const UiTexts& t = gm.UI_.Texts;
  if (button == "English") return t.LanguageEnglish;
  if (button == "Russian") return t.LanguageRussian;
  return Page() + 1 >= static_cast<int>(Steps.size()) ? t.StartPlay : t.TutorialNext;
}

// The button must be found in this window first; after that, any name other than the two languages
// turns the page. Choosing a language stays on the page, so the player can still change it.
bool StartTutorial::Press(const std::string& button, int lot) {
  ButtonState state;
  if (destroyed || !FindButton(*this, button, lot, state)) return false;
  if (button == "English")
    ChangeLanguage(0);
  else if (button == "Russian")
    ChangeLanguage(1);
  else
    Set();
  return true;
}

}  // namespace korvanne
