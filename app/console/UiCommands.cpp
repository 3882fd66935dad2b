// The windows as a player meets them: what is open, what the top one says and which buttons it
// offers, and pressing or closing it, so scripts can play every window without the game window.
#include <cmath>

#include "Console.h"
#include "ConsoleCommands.h"
#include "farming/Location.h"
#include "ui/Counters.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

namespace korvanne {

namespace {

// Lists buttons in the order given, with their look, so a script can see an inactive one before
// pressing it. No buttons give [].
Json ButtonsJson(const std::vector<ButtonState>& buttons) {
  Json out = Json::array();
  for (const ButtonState& b : buttons) {
    Json j;
    j["name"] = b.name;
    j["look"] = LookName(b.look);
    out.push_back(j);
  }
  return out;
}

// The stack runs from bottom to top, so the last entry is the top window. The reference is to the
// window itself and not into the local stack, so it stays good after the return.
Window& Top(Console& c) {
  const auto stack = c.Game().UI_.Stack();
  if (stack.empty()) throw CommandError("no window is open");
  return *stack.back();
}

// Turns a word into a lot number that exists in w, or throws. With 3 lots, "0" to "2" pass and "3"
// is refused.
int LotArg(const Window& w, const std::string& text) {
  size_t used = 0;
  int lot = -1;
  try {
    // stoi stops at the first character it cannot use: "2x" gives 2 with used at 1, which the
    // length test below catches.
    lot = std::stoi(text, &used);
  } catch (const std::exception&) {
    // For an empty word used equals the size, but lot is still -1, so it is refused too.
    used = 0;
  }
  if (used != text.size() || lot < 0)
    throw CommandError("a lot is a whole number from 0, not \"" + text + "\"");
  if (lot >= w.WindowLots())
    throw CommandError(w.WindowName() + " has " + std::to_string(w.WindowLots()) +
                       " lots, no lot " + text);
  return lot;
}

Json Point(glm::vec2 p) {
  return Json::array({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
}

// Where the view model itself places things, so a layout finding of the window can be followed
// here: the resource bar's anchored position and height (layout units), and the screen points
// (pixels of the model's camera, origin bottom-left) of what follows the scene in a run: the
// damage bars and the chests' lock panels. Empty when nothing shown is placed by the model.
Json Positions(GameManager& gm) {
  UI& ui = gm.UI_;
  Json at = Json::object();
  const AvailableResources* bar = ui.VillageUI.shown ? &ui.VillageUI.AvailableResources
                                  : ui.GameUI.shown  ? &ui.GameUI.AvailableResources
                                                     : nullptr;
  if (bar && bar->isSetuped) {
    Json b;
    b["anchored"] = Point(bar->anchoredPosition);
    b["height"] = std::round(bar->PreferredHeight() * 10) / 10;
    at["resources"] = b;
  }
  if (ui.GameUI.shown && gm.Navigation_.Camera) {
    ui.GameUI.UpdateWorldViews(*gm.Navigation_.Camera);
    Json bars = Json::array(), locks = Json::array();
    for (const DamageBarView& d : ui.GameUI.DamageBars) bars.push_back(Point(d.follow.position));
    for (const ChestLockView& l : ui.GameUI.ChestPanels) locks.push_back(Point(l.follow.position));
    if (!bars.empty()) at["damageBars"] = bars;
    if (!locks.empty()) at["chestLocks"] = locks;
  }
  return at;
}

void UiCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() > 2) throw CommandError("usage: ui [LOT]");
  const auto stack = c.Game().UI_.Stack();
  if (w.size() == 2) {
    Window& top = Top(c);
    const int lot = LotArg(top, w[1]);
    Json j;
    j["lot"] = lot;
    j["texts"] = top.LotTexts(lot);
    j["buttons"] = ButtonsJson(top.LotButtons(lot));
    c.Out() << j.dump() << "\n";
    return;
  }
  Json j;
  Json open = Json::array();
  for (const Window* win : stack) open.push_back(win->WindowName());
  j["open"] = open;
  if (stack.empty()) {
    j["top"] = nullptr;
  } else {
    const Window& top = *stack.back();
    Json t;
    t["name"] = top.WindowName();
    t["texts"] = top.WindowTexts();
    t["buttons"] = ButtonsJson(top.WindowButtons());
    t["lots"] = top.WindowLots();
    j["top"] = t;
  }
  if (Json at = Positions(c.Game()); !at.empty()) j["at"] = at;
  c.Out() << j.dump() << "\n";
}

void PressCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() < 2 || w.size() > 3) throw CommandError("usage: press NAME [LOT]");
  Window& top = Top(c);
  // -1 stands for the window's own buttons rather than those of a lot.
  const int lot = w.size() == 3 ? LotArg(top, w[2]) : -1;
  ButtonState state;
  const std::string where = lot >= 0 ? " in lot " + w[2] : "";
  // The three tests run from general to specific: the button exists, it is not inactive, and the
  // press had an effect. Each has its own message, so a failed script shows which one stopped it.
  if (!FindButton(top, w[1], lot, state))
    throw CommandError(top.WindowName() + " has no button " + w[1] + where);
  if (state.look == Look::Inactive) throw CommandError(w[1] + where + " is inactive");
  if (!top.Press(w[1], lot)) throw CommandError(w[1] + where + " did nothing");
}

// A tap on a building's marker: opens or closes its panel, or says what opens a locked one.
void TapCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: tap BUILDING");
  const int value = BuildingNames().Parse(Json(w[1]));
  auto& buttons = c.Game().LocationControll_.VillageControll.VillageButtons;
  VillageClicker* k = buttons.Find(static_cast<Building>(value));
  // The marker is looked up before the village is checked, so a building without one gets this
  // message on either screen.
  if (!k) throw CommandError("no marker for " + w[1]);
  if (!c.Game().UI_.VillageUI.shown) throw CommandError("the village is not shown");
  // A locked marker opens no panel; its hint is printed after the tap, as the text stands then.
  if (k->CanvasInactive) {
    k->TapLocked();
    c.Out() << k->LockedHint.text << "\n";
  } else {
    k->Clicked();
  }
}

void CloseCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 1) throw CommandError("usage: close");
  Top(c).CloseWindow();
}

}  // namespace

void AddUiCommands(Console& console) {
  console.AddCommand("ui", UiCommand,
                     "ui [LOT]: the open windows (bottom first) and the top one's texts, buttons "
                     "and lots, and where the views place what they show (at); with LOT, that "
                     "lot's texts and buttons");
  console.AddCommand("press", PressCommand,
                     "press NAME [LOT]: press the top window's button NAME (of lot LOT)");
  console.AddCommand("close", CloseCommand, "close: close the top window");
  console.AddCommand("tap", TapCommand,
                     "tap BUILDING: tap a building's marker in the village (opens its panel)");
}

}  // namespace korvanne
