/*
 * Shared building blocks for windows: the frame and result panel, cost grids, scrolling lists with
 * their buttons, and icons painted from ImGui shapes. Control names are derived from the window,
 * and ListButton sends its taps back through the window's Press. Scroll state belongs to the
 * caller, who passes it to ScrollList by reference. The icon functions take a centre and a radius
 * and scale with that radius alone.
 */
#include "views/WindowKit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ui/Counters.h"
#include "ui/Window.h"

namespace korvanne::render::views {

// Compares addresses, so it asks about this very window object and not its name. The empty check
// must come first, as back() on an empty stack is undefined.
bool IsTop(GameManager& gm, const Window& w) {
  const auto stack = gm.UI_.Stack();
  return !stack.empty() && stack.back() == &w;
}

// Draws backdrop, sheet, title and close button in that order, and returns the corners together
// with the y at which the window's own content starts.
Frame WindowFrame(Canvas& c, Window& w, const std::string& title, ImVec2 size, ImU32 fill) {
  const float s = c.s;
  const std::string name = w.WindowName();
  Backdrop(c, name + ".Backdrop");
  Frame f;
  // A window too tall for the screen is held 40 * s from the top, so the title and close button
  // stay in view and the excess runs off the bottom. With c.H = 1000, s = 1 and a height of 1200,
  // the top is 40 instead of -100.
  f.a = ImVec2(c.W / 2 - size.x / 2, std::max(40 * s, c.H / 2 - size.y / 2));
  f.b = f.a + size;
  Sheet(c, name + ".Form", f.a, f.b, fill);
  TextCentered(c.dl, c.Title(), 60 * s, f.a + ImVec2(size.x / 2, 64 * s), Rgba(1, 0.88f, 0.55f),
               title);
  WindowButton(c, w, "Close", -1, ImVec2(f.b.x - 110 * s, f.a.y + 20 * s), ImVec2(90 * s, 84 * s),
               Rgba(0.55f, 0.30f, 0.25f, 0.95f), "X", c.Large(), c.big);
  f.y = f.a.y + 128 * s;
  return f;
}

void ResultPanel(Canvas& c, Window& w, const std::string& title, ImU32 fill,
                 const ResourcesShow& list, const UiTexts& t,
                 const std::function<void(ImVec2 centre, float radius)>& icon) {
  const float s = c.s;
  const std::string name = w.WindowName();
  Backdrop(c, name + ".Backdrop");
  const ImVec2 size(860 * s, 760 * s), a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, name + ".Form", a, a + size, fill);
  TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
               title);
  // Called without a check, so the caller must pass a real function: an empty std::function throws
  // here. It runs after the sheet is drawn, which puts the icon on top.
  icon(a + ImVec2(size.x / 2, 180 * s), 56 * s);
  // The grid has 360 * s of height before it meets the button, which starts 610 * s below the
  // panel's top.
  ResourceGrid(c, list, a + ImVec2(40 * s, 250 * s), size.x - 80 * s, t);
  WindowButton(c, w, "Close", -1, a + ImVec2(60 * s, size.y - 150 * s),
               ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Great,
               c.Large(), c.big);
}

void Card(Canvas& c, ImVec2 a, ImVec2 b, ImU32 fill) {
  const float s = c.s;
  c.dl->AddRectFilled(a, b, fill, 16 * s);
  c.dl->AddRect(a, b, Rgba(0.95f, 0.82f, 0.55f, 0.35f), 16 * s, 0, 2 * s);
  NoteBox(c.dl, "Card", a, b);
}

// Lays the visible resources out in a grid and returns the y below it. columns must be at least 1,
// since it is used as a divisor.
float CostRows(Canvas& c, const ResourcesShow& list, ImVec2 topLeft, float width, int columns) {
  const float s = c.s, rowH = 66 * s, colW = width / static_cast<float>(columns);
  int shown = 0;
  for (size_t i = 0; i < list.Resources.size(); ++i) {
    const auto& row = list.Resources[i];
    if (!row.shown) continue;
    // With three columns, the fifth visible row (shown = 4) goes to the second column of the
    // second line, 99 * s below the top.
    const ImVec2 m(topLeft.x + 30 * s + static_cast<float>(shown % columns) * colW,
                   topLeft.y + rowH / 2 + static_cast<float>(shown / columns) * rowH);
    ResourceIcon(c.dl, m, 24 * s, static_cast<int>(i));
    TextAt(c.dl, c.Large(), c.big, m + ImVec2(38 * s, -c.big / 2), FromColor(row.Count.color),
           row.Count.text);
    ++shown;
  }
  // Rounds up to whole lines: four rows in three columns take two, and an empty list takes none.
  return topLeft.y + static_cast<float>((shown + columns - 1) / columns) * rowH;
}

// A window's button inside a scroll list: only the part the list shows takes taps.
void ListButton(Canvas& c, Window& w, const std::string& button, int lot, ImVec2 pos, ImVec2 size,
                ImVec2 clipA, ImVec2 clipB, ImU32 color, const std::string& label) {
  ButtonState state;
  // A button the window doesn't offer is neither drawn nor given a tap area.
  if (!FindButton(w, button, lot, state)) return;
  const float s = c.s;
  // The overlap of the button and the list's view. A button from y = 500 to 600 in a view ending
  // at 560 takes taps on its upper 60 only. With no overlap the differences turn negative, and the
  // test below drops those too.
  const ImVec2 lo(std::max(pos.x, clipA.x), std::max(pos.y, clipA.y));
  const ImVec2 hi(std::min(pos.x + size.x, clipB.x), std::min(pos.y + size.y, clipB.y));
  if (hi.y - lo.y < 8 * s || hi.x - lo.x < 8 * s) return;  // scrolled out of sight
  const bool enabled = state.look != Look::Inactive;
  const std::string name = ControlName(w, button, lot);
  const bool clicked = c.interactive && c.hits->Button(name, RectOf(lo, hi - lo), enabled);
  const bool held = enabled && c.interactive && c.hits->Held(name);
  NoteControl(c.dl, name, RectOf(pos, size));
  const ImVec2 off = held ? ImVec2(0, 3 * s) : ImVec2(0, 0);
  c.dl->AddRectFilled(pos + ImVec2(0, 6 * s), pos + size + ImVec2(0, 6 * s), Rgba(0, 0, 0, 0.3f),
                      22 * s);
  // The shapes are drawn at full size and are not clipped here; just the tap area is cut to the
  // view.
  c.dl->AddRectFilled(pos + off, pos + size + off, enabled ? color : Rgba(0.4f, 0.4f, 0.4f, 0.9f),
                      22 * s);
  c.dl->AddRect(pos + off, pos + size + off, Rgba(1, 1, 1, 0.55f), 22 * s, 0, 3 * s);
  // A label longer than the button has room for is set smaller rather than run to its edges.
  const float room = size.x - 24 * s;
  // Measured at the normal size, then scaled down to fit, though never below 70 percent. With
  // c.big = 40 and room for 200, a label 250 wide is set at 32, while one 400 wide stops at 28 and
  // still overruns.
  const float w0 = c.Large()->CalcTextSizeA(c.big, FLT_MAX, 0, label.c_str()).x;
  const float labelSize = w0 > room ? std::max(c.big * 0.7f, c.big * room / w0) : c.big;
  TextCentered(c.dl, c.Large(), labelSize, pos + size * 0.5f + off,
               Rgba(1, 1, 1, enabled ? 1.0f : 0.8f), label);
  // Comes last, so whatever Press changes cannot disturb the drawing of this button in this pass.
  if (clicked) w.Press(button, lot);
}

// Applies scrolling to a list and returns the offset in pixels. The caller keeps offset divided by
// s, so the place in the list holds when s changes. position runs from 1 at the top to 0 at the
// end.
float ScrollList(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, float content,
                 float& offset, float& position) {
  const float s = c.s, view = b.y - a.y, most = std::max(0.0f, content - view);
  float px = offset * s;
  if (c.interactive) px -= c.hits->Scroll(name, RectOf(a, b - a), 90 * s);
  // Clamped on every call, not just after a scroll, so an old offset is pulled back when the
  // content gets shorter.
  px = std::clamp(px, 0.0f, most);
  offset = px / s;
  position = most > 0 ? 1.0f - px / most : 1.0f;
  if (most > 0) {  // the bar on the right says how much is hidden and where
    // The bar's share of the view equals the view's share of the content: a view of 400 over
    // content of 1000 gives a bar of 160. At px = 300 of 600 it sits 120 down, halfway along its
    // travel.
    const float h = std::max(40 * s, view * view / content);
    const float y = a.y + (view - h) * (px / most);
    c.dl->AddRectFilled(ImVec2(b.x - 10 * s, y), ImVec2(b.x - 2 * s, y + h),
                        Rgba(1, 0.9f, 0.6f, 0.5f), 4 * s);
  }
  return px;
}

ImU32 PotionColor(int potion) {
  switch (potion) {
    case 0:
      return Rgba(0.30f, 0.75f, 0.95f);  // haste
    case 1:
      return Rgba(0.90f, 0.28f, 0.22f);  // strength
    case 2:
      return Rgba(0.45f, 0.85f, 0.30f);  // plenty
    case 3:
      return Rgba(0.65f, 0.45f, 0.95f);
    // Takes every other number, negative ones included.
    default:
      return Rgba(0.98f, 0.80f, 0.25f);
  }
}

void PotionIcon(ImDrawList* dl, ImVec2 c, float r, int potion, float fill) {
  const ImVec2 body = c + ImVec2(0, r * 0.25f);
  const float br = r * 0.72f;
  // The liquid, clipped to its level; then the glass over it.
  const float level = std::clamp(fill, 0.0f, 1.0f);
  if (level > 0) {
    // Measured up from the bottom of the flask: at level 0.5 the surface is at body.y, at 1 it
    // reaches the top of the circle.
    const float top = body.y + br - 2 * br * level;
    // The last argument intersects this clip with the current one, so the liquid can't spill out
    // of a clipped list. The pop below must stay paired with it.
    dl->PushClipRect(ImVec2(c.x - r, top), ImVec2(c.x + r, c.y + r * 2), true);
    dl->AddCircleFilled(body, br * 0.92f, PotionColor(potion), 24);
    dl->PopClipRect();
  }
  dl->AddRectFilled(c + ImVec2(-r * 0.2f, -r * 0.95f), c + ImVec2(r * 0.2f, -r * 0.35f),
                    Rgba(0.85f, 0.92f, 0.95f, 0.35f), r * 0.05f);
  dl->AddRectFilled(c + ImVec2(-r * 0.26f, -r * 1.05f), c + ImVec2(r * 0.26f, -r * 0.88f),
                    Rgba(0.60f, 0.42f, 0.24f), r * 0.05f);  // the cork
  dl->AddCircle(body, br, Rgba(0.90f, 0.96f, 1.0f, 0.85f), 24, r * 0.08f);
  dl->AddCircleFilled(body + ImVec2(-br * 0.4f, -br * 0.4f), br * 0.14f, Rgba(1, 1, 1, 0.6f));
}

void ChestIcon(ImDrawList* dl, ImVec2 c, float r, float alpha) {
  const ImU32 wood = Rgba(0.55f, 0.33f, 0.16f, alpha), lid = Rgba(0.66f, 0.40f, 0.20f, alpha),
              band = Rgba(0.95f, 0.75f, 0.25f, alpha);
  dl->AddRectFilled(c + ImVec2(-r, -r * 0.2f), c + ImVec2(r, r * 0.75f), wood, r * 0.1f);
  // The lid reaches 0.05 * r below the top of the box, which leaves no gap between them.
  dl->AddRectFilled(c + ImVec2(-r, -r * 0.7f), c + ImVec2(r, -r * 0.15f), lid, r * 0.3f,
                    ImDrawFlags_RoundCornersTop);
  dl->AddRectFilled(c + ImVec2(-r * 0.55f, -r * 0.7f), c + ImVec2(-r * 0.4f, r * 0.75f), band);
  dl->AddRectFilled(c + ImVec2(r * 0.4f, -r * 0.7f), c + ImVec2(r * 0.55f, r * 0.75f), band);
  dl->AddRectFilled(c + ImVec2(-r * 0.16f, -r * 0.3f), c + ImVec2(r * 0.16f, r * 0.1f), band,
                    r * 0.05f);
}

void LockPickIcon(ImDrawList* dl, ImVec2 c, float r) {
  const ImU32 metal = Rgba(0.82f, 0.84f, 0.88f);
  dl->AddLine(c + ImVec2(-r * 0.8f, r * 0.8f), c + ImVec2(r * 0.45f, -r * 0.45f), metal, r * 0.16f);
  dl->AddLine(c + ImVec2(r * 0.45f, -r * 0.45f), c + ImVec2(r * 0.8f, -r * 0.2f), metal, r * 0.16f);
  // Drawn last so that the handle covers the end of the shaft.
  dl->AddCircleFilled(c + ImVec2(-r * 0.8f, r * 0.8f), r * 0.28f, Rgba(0.60f, 0.42f, 0.24f));
}

void EnergyIcon(ImDrawList* dl, ImVec2 c, float r) {
  const ImVec2 top[3] = {c + ImVec2(r * 0.25f, -r), c + ImVec2(-r * 0.55f, r * 0.15f),
                         c + ImVec2(r * 0.05f, r * 0.15f)};
  // The first triangle turned half round. The two overlap between -0.15 * r and 0.15 * r and share
  // a colour, so they read as one bolt.
  const ImVec2 bottom[3] = {c + ImVec2(-r * 0.05f, -r * 0.15f), c + ImVec2(r * 0.55f, -r * 0.15f),
                            c + ImVec2(-r * 0.25f, r)};
  dl->AddTriangleFilled(top[0], top[1], top[2], Rgba(1.0f, 0.85f, 0.2f));
  dl->AddTriangleFilled(bottom[0], bottom[1], bottom[2], Rgba(1.0f, 0.85f, 0.2f));
}

void PackIcon(ImDrawList* dl, ImVec2 c, float r, int pack, int mainKind) {
  if (pack < 100) {  // coins: one pile more for each bigger pack
    // Pack 0 gives one pile, 1 gives two, and 2 or more stay at three; a negative number still
    // gives one.
    const int piles = std::clamp(pack + 1, 1, 3);
    for (int p = 0; p < piles; ++p) {
      // Centres the piles as a group: three stand at -0.7 * r, 0 and 0.7 * r, a single one at 0.
      // Pile p holds 3 + p coins, stacked from the bottom so that upper ones overlap lower ones.
      const float x = (static_cast<float>(p) - (piles - 1) * 0.5f) * r * 0.7f;
      for (int k = 0; k < 3 + p; ++k)
        ResourceIcon(dl, c + ImVec2(x, r * 0.5f - static_cast<float>(k) * r * 0.22f), r * 0.38f, 4);
    }
    return;
  }
  // From 100 up the pack is a crate with one resource on its front; mainKind matters only here.
  dl->AddRectFilled(c + ImVec2(-r * 0.9f, -r * 0.6f), c + ImVec2(r * 0.9f, r * 0.8f),
                    Rgba(0.62f, 0.45f, 0.26f), r * 0.12f);
  dl->AddRect(c + ImVec2(-r * 0.9f, -r * 0.6f), c + ImVec2(r * 0.9f, r * 0.8f),
              Rgba(0.40f, 0.27f, 0.14f), r * 0.12f, 0, r * 0.08f);
  ResourceIcon(dl, c + ImVec2(0, r * 0.1f), r * 0.55f, mainKind);
}

}  // namespace korvanne::render::views
