#pragma once
// A window as the player meets it: a name, the texts it shows, its buttons with their looks, and
// a list of lots with buttons of their own. Every panel that waits for the player (building
// windows, summaries, the building panel) answers these questions the same way, so the game
// window, the console and the click test all press the same buttons by the same names.
#include <string>
#include <vector>

namespace korvanne {

enum class Look { Active, Inactive, Advert };

struct ButtonState {
  std::string name;  // the view's own field name, e.g. "X2Button", "Close"
  Look look = Look::Active;
};

const char* LookName(Look look);  // "active", "inactive", "advert"

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string WindowName() const = 0;  // the view's class name, e.g. "FarmingEnd"
  virtual std::vector<std::string> WindowTexts() const { return {}; }
  virtual std::vector<ButtonState> WindowButtons() const { return {}; }
  virtual int WindowLots() const { return 0; }
  virtual std::vector<std::string> LotTexts(int /*lot*/) const { return {}; }
  virtual std::vector<ButtonState> LotButtons(int /*lot*/) const { return {}; }
  // Does what a tap on the button does. False, changing nothing, when the window has no such
  // button (in that lot) or the button is inactive, as a tap on it would do nothing.
  virtual bool Press(const std::string& button, int lot = -1) = 0;
  virtual void CloseWindow() = 0;
};

// The look of a named button of a window (of a lot when `lot` >= 0); false when there is none.
bool FindButton(const Window& w, const std::string& button, int lot, ButtonState& out);

// The name a window's button is drawn under, so a real click can find it:
// "FarmingEnd.Close", or "RaidsUI.2.StartButton" for a button of lot 2.
std::string ControlName(const Window& w, const std::string& button, int lot = -1);

}  // namespace korvanne
