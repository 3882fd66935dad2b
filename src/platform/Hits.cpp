/*
 * Turns queued pointer presses and releases into clicks, drags and scroll distances. BeginFrame
 * resolves the queue against last_, the drawing calls then fill current_ while asking for the
 * results, and EndFrame makes current_ the new last_. Redraw empties current_ so that the drawing
 * phase can run again within the same frame.
 */
#include "platform/Hits.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace korvanne {

void Hits::Down(glm::vec2 p) {
  events_.push_back({true, p});
  pointer_ = p;
}

void Hits::Up(glm::vec2 p) {
  events_.push_back({false, p});
  pointer_ = p;
}

void Hits::BeginFrame() {
  clicked_.clear();
  // A negative x, as at start-up, means no usable earlier position: a first pointer at x 400 gives
  // no motion, not a jump of 401.
  motion_ = framePointer_.x < 0 ? glm::vec2(0.0f) : pointer_ - framePointer_;
  framePointer_ = pointer_;
  frameWheel_ = wheel_;
  wheel_ = 0;
  auto moved = [this](glm::vec2 p) { return glm::length(p - pressStart_) > Slop; };
  // A press and its release may both arrive between two frames: each is resolved on its own.
  for (const Event& e : events_) {
    const Zone* top = TopAt(e.at);
    if (e.down) {
      pressing_ = true;
      pressed_ = top ? top->name : std::string();
      pressStart_ = e.at;
      pressInScroll_ = InScrollList(e.at);
      dragging_ = false;
    } else {
      const bool drag = pressInScroll_ && (dragging_ || moved(e.at));
      if (pressing_ && !drag && top && top->button && top->enabled && top->name == pressed_)
        clicked_.push_back(pressed_);
      pressing_ = false;
      pressed_.clear();
      dragging_ = false;
    }
  }
  // Once set, this lasts until the next press or release, so a press that strays 20 pixels and
  // returns still clicks nothing.
  if (pressing_ && pressInScroll_ && moved(pointer_)) dragging_ = true;
  events_.clear();
  current_.clear();
}

bool Hits::InScrollList(glm::vec2 p) const {
  for (const Zone& z : last_)
    if (z.scroll && z.rect.Contains(p)) return true;
  return false;
}

float Hits::Scroll(const std::string& name, Rect rect, float wheelStep) {
  current_.push_back({name, rect, false, true, true});
  float dy = 0;
  // Tests where the press began, so the list keeps following a pointer that has left it.
  if (dragging_ && rect.Contains(pressStart_)) dy += motion_.y;
  if (rect.Contains(pointer_)) dy += frameWheel_ * wheelStep;
  return dy;
}

void Hits::Redraw() {
  clicked_.clear();
  motion_ = glm::vec2(0.0f);
  frameWheel_ = 0;
  current_.clear();
}

void Hits::EndFrame() {
  last_.swap(current_);
  current_.clear();
}

bool Hits::Button(const std::string& name, Rect rect, bool enabled) {
  current_.push_back({name, rect, true, enabled});
  // The click was resolved with last frame's enabled flag; a control disabled since then ignores
  // it.
  return enabled && std::find(clicked_.begin(), clicked_.end(), name) != clicked_.end();
}

void Hits::Block(const std::string& name, Rect rect) {
  current_.push_back({name, rect, false, true});
}

bool Hits::Held(const std::string& name) const {
  if (!pressing_ || pressed_ != name || dragging_) return false;
  const Zone* z = Find(name);
  return z && z->rect.Contains(pointer_);
}

bool Hits::OverWidget() const {
  return (pressing_ && !pressed_.empty()) || TopAt(pointer_) != nullptr;
}

// The result points into last_, so use it before EndFrame replaces those zones.
const Zone* Hits::TopAt(glm::vec2 p) const {
  for (auto it = last_.rbegin(); it != last_.rend(); ++it)
    if (it->rect.Contains(p)) return &*it;
  return nullptr;
}

const Zone* Hits::Find(const std::string& name) const {
  for (const Zone& z : last_)
    if (z.name == name) return &z;
  return nullptr;
}

bool Hits::Reachable(const std::string& name) const {
  const Zone* z = Find(name);
  if (!z || !z->button || !z->enabled) return false;
  const Zone* top = TopAt(z->rect.Center());
  return top && top->name == name;
}

}  // namespace korvanne
