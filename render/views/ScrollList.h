#pragma once
// A vertical scroll list: a clipped area that scrolls by the mouse wheel and by a finger drag,
// with its position normalized as the views keep it (1 at the top, 0 at the bottom).
#include <string>

#include "views/Kit.h"

namespace korvanne::render {

struct ScrollArea {
  ImVec2 a, b;         // the visible area
  float top = 0;       // where the content's top is drawn
  bool moved = false;  // the player scrolled this frame
  float position = 1;  // the new position
  // Fully inside the visible area: such a row's buttons can be tapped.
  bool Shows(float y0, float y1) const { return y0 >= a.y - 0.5f && y1 <= b.y + 0.5f; }
  bool Touches(float y0, float y1) const { return y1 > a.y && y0 < b.y; }
};

// Registers the list's scroll zone (before its rows, so their buttons take taps over it), clips
// what follows to the area and follows the wheel and a drag that began in it; a drag never ends
// as a click on a row's button (see Hits::Scroll). End with EndScroll.
ScrollArea BeginScroll(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, float contentHeight,
                       float position);
void EndScroll(Canvas& c, const ScrollArea& area, float contentHeight);

}  // namespace korvanne::render
