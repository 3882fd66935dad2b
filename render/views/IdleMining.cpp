/*
 * Draws the welcome-back window, whose height is worked out from its content before anything is
 * placed. Resource rows and lines of news push the height up, while the two buttons hang from the
 * bottom edge. The canvas takes taps for it only if this window is on top.
 */
#include "core/GameManager.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

// The welcome-back summary: what the workers made, the offer to double it, and what else the
// absence brought.
void IdleMining(Canvas& c, GameManager& gm) {
  korvanne::IdleMining* w = gm.UI_.Notifications.idleMining();
  if (!w) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  // Button, Sheet and Backdrop read this shared flag, so it is set before the first of them and
  // put back to true at the end.
  c.interactive = IsTop(gm, *w);
  Backdrop(c, "IdleMining.Backdrop");
  const float away = static_cast<float>(w->WhileAway.size());
  // Two resources share a row of 110, with odd counts rounded up. Five resources and two lines of
  // news give 560 + 330 + 182 = 1072.
  const float grid = static_cast<float>((w->Container.VisibleRows() + 1) / 2) * 110;
  const ImVec2 size(900 * s, (560 + grid + (away > 0 ? 70 + 56 * away : 0)) * s);
  const ImVec2 a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "IdleMining.Form", a, a + size, Rgba(0.14f, 0.16f, 0.12f, 0.97f));
  TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
               t.WelcomeBack);
  TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 135 * s), Rgba(1, 1, 1, 0.75f),
               w->AwayTime.text);
  TextAt(c.dl, c.Regular(), c.fs, a + ImVec2(60 * s, 180 * s), kLabel, t.WorkersMade);
  ResourceGrid(c, w->Container, a + ImVec2(40 * s, 220 * s), size.x - 80 * s, t);
  float y = a.y + (240 + grid) * s;
  if (!w->WhileAway.empty()) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 60 * s, y), kLabel, t.WhileAway);
    y += 56 * s;
    for (const TextView& line : w->WhileAway) {
      c.dl->AddCircleFilled(ImVec2(a.x + 80 * s, y + c.fs / 2), 7 * s, Rgba(0.55f, 1, 0.45f));
      TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 110 * s, y), Rgba(1, 1, 1), line.text);
      y += 56 * s;
    }
    y += 14 * s;
  }
  // With those numbers the news ends at 752 and this button starts at 792.
  WindowButton(c, *w, "X2Button", -1, ImVec2(a.x + 60 * s, a.y + size.y - 280 * s),
               ImVec2(size.x - 120 * s, 100 * s), Rgba(0.55f, 0.35f, 0.70f, 0.95f),
               w->X2Ads.ADS ? t.DoubleIt : t.NoAdvertYet, c.Large(), 36 * s);
  WindowButton(c, *w, "Close", -1, ImVec2(a.x + 60 * s, a.y + size.y - 160 * s),
               ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Collect,
               c.Large(), c.big);
  c.interactive = true;
}

}  // namespace korvanne::render::views
