#pragma once
// Which drawn control a tap belongs to. Every control the views draw registers its rectangle
// here in drawing order, so the one drawn last (on top) takes the tap, panels swallow the taps
// they cover, and the pointer is "over a widget" exactly where something is drawn to be tapped.
// Taps are resolved against the previous frame's rectangles, as the player saw them.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace korvanne {

struct Rect {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
};

struct Zone {
  std::string name;  // unique within a frame; the click test finds controls by it
  Rect rect;
  bool button = true;  // false: a panel or backdrop that only swallows taps
  bool enabled = true;
  bool scroll = false;  // a scroll list: a press that begins in it may become a drag
};

class Hits {
 public:
  // Pointer events of the coming frame, in window pixels (origin top-left), in arrival order.
  void Down(glm::vec2 p);
  void Up(glm::vec2 p);
  void Move(glm::vec2 p) { pointer_ = p; }
  void Wheel(float notches) { wheel_ += notches; }  // up (away from the player) is positive

  // Resolves the queued events against the last frame's zones; call before the views draw.
  void BeginFrame();
  // Call after the views drew: this frame's zones become the ones taps are resolved against.
  void EndFrame();
  // Taps resolved for this frame that a control has yet to see.
  bool HasClicks() const { return !clicked_.empty(); }
  // The views are drawn once more this frame, after the taps acted: nothing is clicked, dragged
  // or turned again, and the zones are registered afresh.
  void Redraw();

  // Registers a control; true when it was clicked (pressed and released on it) this frame.
  bool Button(const std::string& name, Rect rect, bool enabled = true);
  // Registers a panel that takes every tap it covers.
  void Block(const std::string& name, Rect rect);
  // Registers a scroll list, a panel whose controls are drawn over it. A press that begins in
  // it and moves further than a tap's slop is a drag: it clicks nothing and scrolls the list.
  // Returns how far the content follows this frame, in pixels (down is positive): the drag's
  // motion, plus `wheelStep` per wheel notch turned over the list.
  float Scroll(const std::string& name, Rect rect, float wheelStep);
  // How far a press may move and still be a tap, in window pixels.
  static constexpr float Slop = 16.0f;
  // True while the control is pressed and the pointer is still on it (the pressed look).
  bool Held(const std::string& name) const;

  // Is the pointer over something drawn to be tapped, or in a press that began on one?
  bool OverWidget() const;
  // The zone drawn on top at a point in the last frame; null over the bare scene.
  const Zone* TopAt(glm::vec2 p) const;
  const Zone* Find(const std::string& name) const;  // in the last frame
  // The control can be tapped now: drawn last frame, enabled, and nothing drawn over its middle.
  bool Reachable(const std::string& name) const;
  const std::vector<Zone>& LastFrame() const { return last_; }

  // The press under way, if any: the zone it began on ("" over the bare scene) and where.
  bool Pressing() const { return pressing_; }
  const std::string& PressedZone() const { return pressed_; }
  glm::vec2 PressStart() const { return pressStart_; }
  glm::vec2 Pointer() const { return pointer_; }

 private:
  struct Event {
    bool down;
    glm::vec2 at;
  };
  std::vector<Event> events_;
  std::vector<Zone> last_, current_;
  std::vector<std::string> clicked_;
  std::string pressed_;  // the zone a press began on, until its release
  bool pressing_ = false;
  glm::vec2 pointer_{-1.0f};
  glm::vec2 pressStart_{-1.0f};
  // Scrolling: where the press began, whether it began in a scroll list and became a drag, the
  // pointer's motion and the wheel turned since the last frame.
  bool InScrollList(glm::vec2 p) const;
  bool pressInScroll_ = false, dragging_ = false;
  glm::vec2 framePointer_{-1.0f}, motion_{0.0f};
  float wheel_ = 0, frameWheel_ = 0;
};

}  // namespace korvanne
