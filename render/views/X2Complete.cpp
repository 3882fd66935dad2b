/*
 * Draws the window that shows a doubled reward while one is open, back to front: backdrop, sheet,
 * title, resources, then a wide button wired to the window's "Close".
 */
#include "game/GameManager.h"
#include "ui/Boosts.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void X2Complete(Canvas& c, GameManager& gm) {
  korvanne::X2Complete* x2 = gm.UI_.Notifications.x2Complete();
  if (!x2 || x2->destroyed) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  Backdrop(c, "X2Complete");
  // Centres the sheet: at scale 1 on a canvas 1920 wide, its left edge is 960 - 430 = 530.
  const ImVec2 size(860 * s, 600 * s), a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "X2Complete.Form", a, a + size, Rgba(0.20f, 0.14f, 0.24f, 0.96f));
  TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.85f, 0.3f),
               t.Doubled);
  ResourceGrid(c, x2->Container, a + ImVec2(40 * s, 140 * s), size.x - 80 * s, t);
  WindowButton(c, *x2, "Close", -1, a + ImVec2(60 * s, size.y - 150 * s),
               ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Great,
               c.Large(), c.big);
}

}  // namespace korvanne::render::views
