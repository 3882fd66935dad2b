#include "views/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace korvanne::render {

namespace {

struct Drag {
  bool on = false;
  float start = 1;  // the position when the finger came down
};
std::map<std::string, Drag> drags;

}  // namespace

ScrollArea BeginScroll(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, float contentHeight,
                       float position) {
  ScrollArea area;
  area.a = a;
  area.b = b;
  const float range = std::max(0.0f, contentHeight - (b.y - a.y));
  // A list that fits shows from its top whatever its position says; only the player's own
  // scrolling changes the position the view keeps.
  const float kept = range > 0 ? std::clamp(position, 0.0f, 1.0f) : 1.0f;
  float pos = kept;
  bool acted = false;
  if (c.interactive) {
    c.hits->Block(name, {{a.x, a.y}, {b.x, b.y}});
    const glm::vec2 p = c.hits->Pointer();
    const bool inside = p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
    const float wheel = ImGui::GetIO().MouseWheel;
    if (inside && wheel != 0 && range > 0) {
      pos += wheel * 160 * c.s / range;
      acted = true;
    }
    Drag& d = drags[name];
    const glm::vec2 from = c.hits->PressStart();
    const bool began =
        c.hits->Pressing() && from.x >= a.x && from.x < b.x && from.y >= a.y && from.y < b.y;
    if (!began) {
      d.on = false;
      d.start = pos;
    } else {
      const float dy = p.y - from.y;
      if (!d.on && std::fabs(dy) > 14 * c.s) {
        d.on = true;
        c.hits->Capture(name);
      }
      // Content follows the finger: dragging down brings the top into view.
      if (d.on && range > 0) {
        pos = d.start + dy / range;
        acted = true;
      }
    }
    pos = range > 0 ? std::clamp(pos, 0.0f, 1.0f) : 1.0f;
  }
  area.moved = acted && std::fabs(pos - kept) > 1e-6f;
  area.position = pos;
  area.top = a.y - (1.0f - pos) * range;
  c.dl->PushClipRect(a, b, true);
  return area;
}

void EndScroll(Canvas& c, const ScrollArea& area, float contentHeight) {
  c.dl->PopClipRect();
  const float view = area.b.y - area.a.y;
  if (contentHeight <= view) return;
  // A thin bar shows where the list stands.
  const float s = c.s, h = std::max(60 * s, view * view / contentHeight);
  const float y = area.a.y + (1.0f - area.position) * (view - h);
  c.dl->AddRectFilled(ImVec2(area.b.x - 10 * s, y), ImVec2(area.b.x - 4 * s, y + h),
                      Rgba(1, 1, 1, 0.35f), 3 * s);
}

}  // namespace korvanne::render
