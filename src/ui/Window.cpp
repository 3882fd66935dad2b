/*
 * Finds a window's button by name and builds the name it is drawn under; a negative lot means the
 * window's own buttons.
 */
#include "ui/Window.h"

namespace korvanne {

const char* LookName(Look look) {
  switch (look) {
    case Look::Active:
      return "active";
    case Look::Inactive:
      return "inactive";
    case Look::Advert:
      return "advert";
  }
  return "active";
}

bool FindButton(const Window& w, const std::string& button, int lot, ButtonState& out) {
  // A window without lots counts 0, so lot 0 fails here while -1 passes.
  if (lot >= w.WindowLots()) return false;
  for (const ButtonState& b : lot < 0 ? w.WindowButtons() : w.LotButtons(lot))
    if (b.name == button) {
      out = b;
      return true;
    }
  return false;
}

std::string ControlName(const Window& w, const std::string& button, int lot) {
  return w.WindowName() + "." + (lot >= 0 ? std::to_string(lot) + "." : std::string()) + button;
}

}  // namespace korvanne
