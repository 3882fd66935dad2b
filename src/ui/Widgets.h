#pragma once
// The pieces every view is made of, as headless state: what a text says and in which colour,
// how full an image is, whether an object is shown, which animation triggers were set. The
// window draws them; tests read them.
#include <map>
#include <string>

namespace korvanne {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0.45f, 0.85f, 0.35f, 1};
}  // namespace Colors

struct TextView {
  std::string text;
  Color color = Colors::White;
  bool shown = true;
};

struct ImageView {
  float fillAmount = 1.0f;  // drawn clamped to 0..1
  int icon = -1;            // index into the view's icon list; -1 none
  Color color = Colors::White;
  bool shown = true;
};

// An animated widget's triggers. The window plays them as short procedural animations, timed
// from `age` (seconds since the last trigger), which the view layer advances each frame.
struct UiAnimator {
  std::map<std::string, int> counts;
  std::string last;
  float age = 1e9f;
  void SetTrigger(const std::string& name) {
    ++counts[name];
    last = name;
    age = 0.0f;
  }
  int Count(const std::string& name) const {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
  }
  void Advance(float dt) { age += dt; }
};

}  // namespace korvanne
