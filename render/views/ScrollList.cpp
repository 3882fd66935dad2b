#include "views/ScrollList.h"

#include <algorithm>
#include <cmath>

namespace korvanne::render {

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
    // The tap registry tells how far a drag that began in the list, or the wheel over it, has
    // moved the content this frame (down positive: the top comes into view).
    const float dy = c.hits->Scroll(name, {{a.x, a.y}, {b.x, b.y}}, 160 * c.s);
    if (dy != 0 && range > 0) {
      pos = std::clamp(pos + dy / range, 0.0f, 1.0f);
      acted = true;
    }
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
