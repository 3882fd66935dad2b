#pragma once
// The 3D scene's render scale. High quality draws it at the window's size; low quality lets the
// scale follow the machine. When full-size frames run over their budget, half size is weighed
// against them and kept only if it is clearly faster: in a software rasteriser scaling the
// half-size image up can cost more than the pixels it spares, and then the full size is both
// sharper and faster. Half-size frames with room for the full size climb back to it.
#include <algorithm>
#include <array>

namespace korvanne::render {

class RenderScale {
 public:
  static constexpr float kFull = 1.0f;
  static constexpr float kLow = 0.5f;
  static constexpr int kJudgeFrames = 16;    // frames at a size before their median is judged
  static constexpr int kRoomFrames = 30;     // frames with room in a row before trying full size
  static constexpr int kHoldFrames = 120;    // frames at full size that count as having held
  static constexpr int kCompareFrames = 30;  // frames weighed at the other size
  static constexpr int kStayFrames = 600;    // frames after a weighing before the next one
  static constexpr double kWorth = 0.85;     // half size stays if it takes at most this share

  // Graphics quality 0 (low) is dynamic, 1 (high) is always the full size.
  void SetQuality(int quality) {
    if (set_ && dynamic_ == (quality <= 0)) return;  // another setting changed
    set_ = true;
    dynamic_ = quality <= 0;
    weighing_ = false;
    stay_ = 0;
    Switch(kFull);
  }
  bool Dynamic() const { return dynamic_; }
  float Scale() const { return scale_; }

  // One frame's drawing took `ms`; `budgetMs` is what the frame may take.
  void Update(double ms, double budgetMs) {
    if (!dynamic_ || budgetMs <= 0) return;
    recent_[count_++ % recent_.size()] = ms;
    if (weighing_) {
      if (count_ < kCompareFrames) return;
      weighing_ = false;
      const bool low = scale_ < kFull;
      const double lowMs = low ? Median() : before_, fullMs = low ? before_ : Median();
      const float pick = lowMs <= kWorth * fullMs ? kLow : kFull;
      // The same answer again: the next weighing waits twice as long.
      if (pick != from_) stayBackoff_ = 1;
      stay_ = kStayFrames * stayBackoff_;
      if (pick == from_) stayBackoff_ = std::min(stayBackoff_ * 2, 64);
      if (pick != scale_) Switch(pick);
      return;
    }
    if (stay_ > 0) --stay_;
    // Over budget by the median of the recent frames: a frame that builds a shader, or that the
    // display server slowed down, does not count.
    const bool over = stay_ == 0 && count_ >= kJudgeFrames && Median() > budgetMs;
    if (scale_ >= kFull) {
      if (over) {
        // A failed try at full size makes the next one wait twice as long.
        if (tried_) backoff_ = std::min(backoff_ * 2, 64);
        tried_ = false;
        Weigh(kLow);
      } else if (ms <= budgetMs && ++held_ >= kHoldFrames) {
        tried_ = false;  // full size holds: a later drop starts the backoff afresh
        backoff_ = 1;
      }
      return;
    }
    // At half size the scene's share would grow about fourfold at full size.
    room_ = ms * 4.0 < budgetMs ? room_ + 1 : 0;
    if (room_ >= kRoomFrames * backoff_) {
      Switch(kFull);
      tried_ = true;
      stay_ = 0;  // should the full size not hold, it is weighed at once
    } else if (over) {
      Weigh(kFull);  // half size runs over too: is it still the faster one?
    }
  }

 private:
  void Switch(float scale) {
    scale_ = scale;
    count_ = 0;
    room_ = held_ = 0;
  }
  void Weigh(float other) {
    before_ = Median();
    from_ = scale_;
    weighing_ = true;
    Switch(other);
  }
  double Median() const {
    std::array<double, 32> v = recent_;
    const auto n = static_cast<long>(std::min<size_t>(count_, v.size()));
    if (n == 0) return 0;
    std::nth_element(v.begin(), v.begin() + n / 2, v.begin() + n);
    return v[static_cast<size_t>(n / 2)];
  }

  bool dynamic_ = true, set_ = false, weighing_ = false, tried_ = false;
  // The full size first: on most machines it holds, and where it does not, a few frames show it.
  float scale_ = kFull, from_ = kFull;
  int room_ = 0, held_ = 0, stay_ = 0;
  int backoff_ = 1, stayBackoff_ = 1;
  std::array<double, 32> recent_{};
  size_t count_ = 0;
  double before_ = 0;  // the median at the size a weighing started from
};

}  // namespace korvanne::render
