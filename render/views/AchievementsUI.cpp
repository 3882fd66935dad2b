/*
 * Draws the achievements window as a scrolling grid of cards, with a medal that is gilded or grey.
 * The window's frame gives the list area, the number of badges gives the content height, and
 * ScrollList turns both into the offset that every card is shifted by. Names, progress text and
 * fill come ready from the window object; only layout and colours are decided here. Lengths are
 * multiplied by the canvas scale s, so the proportions hold at other sizes.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "ui/AchievementsUI.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

void BadgeIcon(ImDrawList* dl, ImVec2 c, float r, bool earned, float alpha) {
  const ImU32 rim = earned ? Rgba(0.80f, 0.58f, 0.18f, alpha) : Rgba(0.42f, 0.40f, 0.38f, alpha);
  const ImU32 face = earned ? Rgba(0.98f, 0.80f, 0.30f, alpha) : Rgba(0.30f, 0.29f, 0.28f, alpha);
  const ImU32 star = earned ? Rgba(1.0f, 0.97f, 0.82f, alpha) : Rgba(0.50f, 0.48f, 0.46f, alpha);
  dl->AddCircleFilled(c, r, rim, 32);
  dl->AddCircleFilled(c, r * 0.82f, face, 32);
  // A five-pointed star as a fan of triangles from the centre (it is not convex).
  ImVec2 p[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at minus a quarter turn, which is straight up because y grows downwards, and steps by
    // a tenth of a turn (36 degrees).
    const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    // Even points are the tips at 0.62 of the radius, odd ones the notches at 0.26.
    const float rr = (i % 2 == 0 ? 0.62f : 0.26f) * r;
    p[i] = ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
  }
  // The modulo joins the last point back to the first and closes the star.
  for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, p[i], p[(i + 1) % 10], star);
}

// The badges in a grid of three columns (two on a narrow screen): a medal, the name, what it
// asks, and how far the record is as a bar and "37 / 100".
void AchievementsUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::AchievementsUI>(c, gm, [&](korvanne::AchievementsUI& w) {
    const float s = c.s;
    const ImVec2 size(std::min(c.W - 40 * s, 1000 * s), std::min(c.H - 80 * s, 1600 * s));
    const Frame f = WindowFrame(c, w, w.Title, size);
    const ImVec2 la(f.a.x + 24 * s, f.y + 10 * s), lb(f.b.x - 24 * s, f.b.y - 30 * s);
    const int columns = size.x < 700 * s ? 2 : 3;
    const float gap = 14 * s;
    // Leaves 14 s free to the right of the last column. With three columns and a list 952 s wide,
    // a card gets (952 - 14 - 28) / 3, about 303 s.
    const float cellW = (lb.x - la.x - 14 * s - gap * static_cast<float>(columns - 1)) /
                        static_cast<float>(columns);
    const float cellH = 300 * s;
    // Rounds up so a part-filled row still counts: 7 badges in 3 columns give (7 + 2) / 3 = 3
    // rows, and no badges give 0.
    const int rows = (static_cast<int>(w.Badges.size()) + columns - 1) / columns;
    const float content = static_cast<float>(rows) * (cellH + gap);
    const float scrolled =
        ScrollList(c, w.WindowName() + ".List", la, lb, content, w.scrollOffset, w.scrollPosition);
    c.dl->PushClipRect(la, lb, true);
    for (size_t i = 0; i < w.Badges.size(); ++i) {
      const auto& b = w.Badges[i];
      const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
      const ImVec2 a(la.x + static_cast<float>(col) * (cellW + gap),
                     la.y + static_cast<float>(row) * (cellH + gap) - scrolled);
      const ImVec2 z(a.x + cellW, a.y + cellH);
      // Cards wholly above or below the list are skipped; those cut by its edge are trimmed by the
      // clip rectangle.
      if (z.y < la.y || a.y > lb.y) continue;
      Card(c, a, z,
           b.unlocked ? Rgba(0.32f, 0.26f, 0.14f, 0.95f) : Rgba(0.20f, 0.18f, 0.16f, 0.95f));
      const float cx = (a.x + z.x) / 2;
      BadgeIcon(c.dl, ImVec2(cx, a.y + 60 * s), 44 * s, b.unlocked);
      const ImU32 ink = b.unlocked ? Rgba(1, 0.93f, 0.70f) : Rgba(0.85f, 0.82f, 0.78f);
      TextWrappedCentered(c.dl, c.Regular(), 28 * s, ImVec2(cx, a.y + 135 * s), cellW - 20 * s, ink,
                          b.name);
      TextWrappedCentered(c.dl, c.Regular(), 22 * s, ImVec2(cx, a.y + 190 * s), cellW - 20 * s,
                          Rgba(1, 1, 1, 0.7f), b.description);
      // The progress bar with the count over it.
      const ImVec2 ba(a.x + 20 * s, z.y - 56 * s), bb(z.x - 20 * s, z.y - 20 * s);
      c.dl->AddRectFilled(ba, bb, Rgba(0.10f, 0.09f, 0.08f, 0.95f), 10 * s);
      // Keeps the bar inside its trough even if the record runs past the goal.
      const float fill = std::clamp(b.fill, 0.0f, 1.0f);
      if (fill > 0)
        c.dl->AddRectFilled(ba, ImVec2(ba.x + (bb.x - ba.x) * fill, bb.y),
                            b.unlocked ? Rgba(0.85f, 0.65f, 0.20f) : Rgba(0.35f, 0.55f, 0.30f),
                            10 * s);
      TextCentered(c.dl, c.Regular(), 22 * s, (ba + bb) * 0.5f, Rgba(1, 1, 1), b.progress);
    }
    c.dl->PopClipRect();
  });
}

}  // namespace korvanne::render::views
