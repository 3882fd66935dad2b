#pragma once
// The 3D scene's render scale. High quality draws it at the window's size; low quality lets the
// scale follow the machine: half size while frames run over their budget, the full size as soon
// as the half-size frames show there is room for it (a full frame shades four times the pixels).
#include <algorithm>

namespace korvanne::render {

class RenderScale {
 public:
  static constexpr float kFull = 1.0f;
  static constexpr float kLow = 0.5f;
  static constexpr int kOverFrames = 2;    // frames over budget in a row before going down
  static constexpr int kRoomFrames = 30;   // frames with room in a row before trying full size
  static constexpr int kHoldFrames = 120;  // frames at full size that count as having held

  // Graphics quality 0 (low) is dynamic, 1 (high) is always the full size.
  void SetQuality(int quality) {
    dynamic_ = quality <= 0;
    if (!dynamic_) scale_ = kFull;
    over_ = room_ = 0;
  }
  bool Dynamic() const { return dynamic_; }
  float Scale() const { return scale_; }

  // One frame's drawing took `ms`; `budgetMs` is what the frame may take.
  void Update(double ms, double budgetMs) {
    if (!dynamic_ || budgetMs <= 0) return;
    if (scale_ >= kFull) {
      over_ = ms > budgetMs ? over_ + 1 : 0;
      if (over_ >= kOverFrames) {
        scale_ = kLow;
        over_ = room_ = 0;
        // Each failed try at full size waits twice as long before the next.
        if (tried_) backoff_ = std::min(backoff_ * 2, 64);
        tried_ = false;
      } else if (ms <= budgetMs && ++held_ >= kHoldFrames) {
        tried_ = false;  // full size holds: a later drop starts the backoff afresh
        backoff_ = 1;
      }
      return;
    }
    // At half size the scene's share would grow about fourfold at full size.
    room_ = ms * 4.0 < budgetMs ? room_ + 1 : 0;
    if (room_ >= kRoomFrames * backoff_) {
      scale_ = kFull;
      room_ = over_ = held_ = 0;
      tried_ = true;
    }
  }

 private:
  bool dynamic_ = true;
  // Dynamic starts low: the loading screen hides the first frames, and a fast machine climbs to
  // full size within half a second.
  float scale_ = kLow;
  int over_ = 0, room_ = 0, held_ = 0;
  int backoff_ = 1;
  bool tried_ = false;
};

}  // namespace korvanne::render
