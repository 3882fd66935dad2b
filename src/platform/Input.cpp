/*
 * Keeps the primary pointer as a single touch with finger 0, whose movement adds up until EndFrame
 * zeroes it.
 */
#include "platform/Input.h"

namespace korvanne {

bool Input::IsPointerOverWidget(int fingerId) const {
  for (const auto& t : touches)
    if (t.fingerId == fingerId) return t.overWidget;
  return false;
}

void Input::Hold(glm::vec2 screen, bool overWidget) {
  if (primaryHeld && !touches.empty()) {
    // Must run before position is overwritten. Moves from x 10 to 14 to 20 within a frame add up
    // to 10.
    touches[0].deltaPosition += screen - touches[0].position;
    touches[0].position = screen;
    touches[0].overWidget = overWidget;
  } else {
    touches.assign(1, Touch{0, screen, glm::vec2(0.0f), overWidget});
  }
  primaryHeld = true;
  mousePosition = screen;
}

void Input::Release() {
  primaryHeld = false;
  touches.clear();
}

void Input::EndFrame() {
  for (auto& t : touches) t.deltaPosition = glm::vec2(0.0f);
}

}  // namespace korvanne
