#pragma once
// A window copied from its template when it opens and removed when it closes: closing marks it,
// and its owner drops it at the end of the frame, so a press that closes a window never frees
// the object it runs on.
#include <string>
#include <vector>

#include "ui/Window.h"

namespace korvanne {

class GameManager;
class ResourcesShow;

class TemplateWindow : public Window {
 public:
  bool open = true;
  virtual void Close() { open = false; }
  void CloseWindow() override { Close(); }
  // The window's own per-frame step (advert looks, timers that run on frame time).
  virtual void Update(float /*dt*/) {}
};

inline Look LookOf(bool active) {
  return active ? Look::Active : Look::Inactive;
}

// What the stock lacks of `cost`, kind by kind (0 where it is covered).
std::vector<float> Shortfall(GameManager& gm, const std::vector<float>& cost);
// Shows the shortfall of `cost` in `list` (every missing kind, in the short colour); true when
// something is missing.
bool ShowShortfall(GameManager& gm, ResourcesShow& list, const std::vector<float>& cost);

}  // namespace korvanne
