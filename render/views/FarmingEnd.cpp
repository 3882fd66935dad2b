/*
 * Draws the summary at the end of a farming run: a backdrop, a centred sheet, the resources
 * brought home, and the doubling and collecting buttons. It draws nothing when there is no summary
 * or it is already marked destroyed. Later calls paint over earlier ones, so the backdrop has to
 * come first.
 */
#include "game/GameManager.h"
#include "ui/FarmingViews.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void FarmingEnd(Canvas& c, GameManager& gm) {
  korvanne::FarmingEnd* end = gm.UI_.Notifications.farmingEnd();
  if (!end || end->destroyed) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  // The summary waits for an answer: nothing under it takes a tap meanwhile.
  Backdrop(c, "FarmingEnd");
  const ImVec2 size(860 * s, 760 * s), a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "FarmingEnd.Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.96f));
  TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
               t.RunComplete);
  TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 135 * s), Rgba(1, 1, 1, 0.8f),
               t.CartBrought);
  // The grid starts 170 units down and the X2 button 490 units down (760 - 270), which leaves 320
  // units for the rows.
  ResourceGrid(c, end->Container, a + ImVec2(40 * s, 170 * s), size.x - 80 * s, t);
  WindowButton(c, *end, "X2Button", -1, a + ImVec2(60 * s, size.y - 270 * s),
               ImVec2(size.x - 120 * s, 100 * s), Rgba(0.55f, 0.35f, 0.70f, 0.95f),
               end->X2Ads.ADS ? t.DoubleIt : t.NoAdvertYet, c.Large(), 36 * s);
  // The note is centred on the X2 button's area, which spans 270 to 170 units above the sheet's
  // bottom.
  if (end->X2Button.InactiveState)
    TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, size.y - 220 * s),
                 Rgba(1, 1, 1, 0.6f), t.DoublingUsed);
  WindowButton(c, *end, "Close", -1, a + ImVec2(60 * s, size.y - 150 * s),
               ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Collect,
               c.Large(), c.big);
}

}  // namespace korvanne::render::views
