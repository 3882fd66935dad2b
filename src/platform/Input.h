#pragma once
// Pointer and touches as the engine reports them for the current frame. The window (or the
// console) writes them; game code reads them. EndFrame clears the per-frame movement.
#include <vector>

#include <glm/vec2.hpp>

namespace korvanne {

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement in this frame, pixels
  bool overWidget = false;        // the event system reports this finger over a UI element
};

class Input {
 public:
  // The primary button ("Fire1": left mouse button or the first finger).
  bool primaryHeld = false;
  glm::vec2 mousePosition{0.0f};
  std::vector<Touch> touches;

  bool GetButton() const { return primaryHeld; }
  bool IsPointerOverWidget(int fingerId) const;

  // Primary pointer pressed or moved to a screen point: one touch with finger 0. Moving a held
  // pointer records the movement for this frame.
  void Hold(glm::vec2 screen, bool overWidget = false);
  void Release();
  void EndFrame();
};

}  // namespace korvanne
