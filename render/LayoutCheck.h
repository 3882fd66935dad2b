#pragma once
// The layout check: what one frame drew (texts, controls, panels and text boxes, each with the
// view that drew it and the layer it lies in) and the faults a player would see in it: a text
// that leaves its box or the window, two things of one layer drawn over each other, a character
// the font has no glyph for. The click test records every frame and reports each fault once.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Hits.h"

namespace korvanne::render {

struct LayoutItem {
  enum Kind { Text, Control, Panel, Box };
  Kind kind = Text;
  std::string name;  // the control's name, or the text itself
  Rect rect;
  int view = 0;        // which view drew it (Views::Draw's order)
  bool world = false;  // follows the scene as the camera pans: may slide out of the window
  int layer = 0;       // raised by every modal layer, toast and guide drawn over what came before
};

struct LayoutFinding {
  std::string what;  // "text leaves its box", "overlap", "missing glyph", ...
  std::string a, b;  // the two items (b empty for one)
  Rect ra, rb;
  // The same fault in another frame: counters and timers ticking on do not make a new one.
  std::string Key() const;
  std::string Describe() const;
};

class LayoutLog {
 public:
  void BeginFrame();
  // Told as each frame's drawing begins (the click test notes the screen it draws).
  std::function<void()> began;
  // The view whose drawing follows, by name (kept for the findings). A view that floats (a
  // toast, a gain flying to the bar) is in a layer of its own, compared with nothing else.
  void View(const std::string& name, bool floats = false);
  // What follows lies over everything drawn before (a modal over its backdrop).
  void Layer() { layer_ = base_ = std::max(base_, layer_) + 1; }
  // What follows until the next view floats on its own (one of several popups).
  void Float() { layer_ = --floating_; }
  // What follows stands on the scene and moves with the camera (a building's marker).
  void World(bool on) { world_ = on; }
  // An item as drawn, already cut to what the drawing was clipped to.
  void Add(LayoutItem::Kind kind, const std::string& name, Rect rect);
  void MissingGlyph(const std::string& text, unsigned codepoint);

  const std::vector<LayoutItem>& Items() const { return items_; }
  std::vector<LayoutFinding> Check(float width, float height) const;

 private:
  std::vector<LayoutItem> items_;
  std::vector<std::string> views_;
  std::vector<LayoutFinding> missing_;
  int layer_ = 0, base_ = 0, floating_ = 0;
  bool world_ = false;
};

}  // namespace korvanne::render
