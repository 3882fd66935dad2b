// The hints and the tutorial by name, so scripts can play a first start without the window.
#include "ConsoleCommands.h"
#include "Registry.h"
#include "game/GameManager.h"
#include "ui/Tutorial.h"
#include "ui/UI.h"
#include "ui/Window.h"

namespace korvanne {

namespace {

std::optional<Json> None() {
  return std::nullopt;
}

// Turns argument i into an ExperienceKind through the ExperienceNames table, so both notification
// operations accept the same spellings.
ExperienceKind Kind(const Args& a, size_t i) {
  return ArgEnum<ExperienceKind>(a, i, ExperienceNames());
}

// Looks the tutorial up afresh on each call and turns a null pointer into a command error, so the
// operations below can use the reference without a check. Use it within one command and don't
// store it, since the tutorial may be gone by the next.
TutorialController& Tutorial(GameManager& gm) {
  TutorialController* t = gm.UI_.Notifications.tutorial();
  if (!t) throw CommandError("no tutorial is running");
  return *t;
}

// The same guard for the start pages: Set and ChangeLanguage go through it, while the state value
// reads the pointer itself.
StartTutorial& Pages(GameManager& gm) {
  StartTutorial* p = gm.UI_.Notifications.startPages();
  if (!p) throw CommandError("the start pages are not shown");
  return *p;
}

}  // namespace

// Operations fail with a CommandError when their target is absent, whereas the values report null,
// so a script can poll them at any moment.
void RegisterUi(Registry& r) {
  r.Operation("NotificationsControll.CheckNotification", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.NotificationsControll.CheckNotification(ArgInt(a, 0), Kind(a, 1));
    return None();
  });
  r.Operation("NotificationsControll.LimitNotification", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.NotificationsControll.LimitNotification(Kind(a, 0));
    return None();
  });
  r.Operation("NotificationsControll.Check", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    // This one hands a result back to the script. The explicit optional gives the lambda the same
    // return type as those ending in None().
    return std::optional<Json>(Json(gm.NotificationsControll.Check(ArgString(a, 0))));
  });
  // The hint popups showing now, oldest first.
  r.Value("Notifications.notifications", [](GameManager& gm) {
    Json out = Json::array();
    // Destroyed popups can still sit in the list, so they are skipped here; with nothing left the
    // result is an empty array, not null.
    for (const auto& n : gm.UI_.Notifications.notifications)
      if (!n->destroyed) out.push_back(n->Name);
    return out;
  });
  r.Operation("TutorialController.NextStep", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    Tutorial(gm).NextStep();
    return None();
  });
  // The step shown, with its bubble and its button; null once the tutorial is over.
  r.Value("TutorialController", [](GameManager& gm) {
    // Asks for the pointer directly because Tutorial() would throw, and the end of the tutorial is
    // a normal answer here.
    TutorialController* t = gm.UI_.Notifications.tutorial();
    if (!t) return Json(nullptr);
    Json j;
    j["_step"] = t->_step;
    j["position"] = FloatValue(t->position);
    j["texts"] = t->WindowTexts();
    Json buttons = Json::array();
    // Only the names go out; a script passes one of them to TutorialController.Press.
    for (const ButtonState& b : t->WindowButtons()) buttons.push_back(b.name);
    j["buttons"] = buttons;
    return j;
  });
  r.Operation("TutorialController.Press", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    const std::string button = ArgString(a, 0);
    // A false from Press becomes an error, so a script stops at a wrong button name instead of
    // carrying on at the same step.
    if (!Tutorial(gm).Press(button)) throw CommandError("the step has no button " + button);
    return None();
  });
  r.Operation("StartTutorial.Set", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    Pages(gm).Set();
    return None();
  });
  r.Operation("StartTutorial.ChangeLanguage", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    const int value = ArgInt(a, 0);
    // Checked before the pages are looked up, so a value such as 2 is reported as wrong even when
    // no start pages are shown.
    if (value != 0 && value != 1) throw CommandError("the language is 0 (English) or 1 (Russian)");
    Pages(gm).ChangeLanguage(value);
    return None();
  });
  r.Value("StartTutorial.state", [](GameManager& gm) {
    StartTutorial* p = gm.UI_.Notifications.startPages();
    return p ? Json(p->state) : Json(nullptr);
  });
}

}  // namespace korvanne
