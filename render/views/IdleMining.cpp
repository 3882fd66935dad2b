/*
 * Draws the sheet shown after an absence, and nothing when the window does not exist. The heights
 * of the optional blocks are worked out first, 0 for an absent one, and summed into the sheet's
 * size. The drawing then walks down the sheet with y, adding the same heights. A new block needs
 * its height in both places, or the buttons below it run off the sheet.
 */
#include "game/GameManager.h"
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
  // While this is false the sheet is still drawn, but Backdrop, Sheet and Button register no tap
  // zones.
  c.interactive = IsTop(gm, *w);
  Backdrop(c, "IdleMining.Backdrop");
  // Each line of the absence is a button that goes where its gain is used.
  const float away = static_cast<float>(w->WhileAway.size());
  const bool made = w->Container.VisibleRows() > 0;
  // Two cells to a row, rounded up: 3 visible resources take 2 rows, so 2 * 110 + 60 = 280.
  const float grid = made ? static_cast<float>((w->Container.VisibleRows() + 1) / 2) * 110 + 60 : 0;
  const float spend = w->Spend.text.empty() ? 0 : 100;
  ButtonState x2Button;
  const float x2 = FindButton(*w, "X2Button", -1, x2Button) ? 120 : 0;
  const float capped = w->AwayCapped.text.empty() ? 0 : 45;
  // The fixed 380 is the 180 header, the 20 gap, the 110 of Close and 70 left below it.
  const ImVec2 size(900 * s,
                    (380 + capped + x2 + grid + spend + (away > 0 ? 70 + 84 * away : 0)) * s);
  const ImVec2 a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "IdleMining.Form", a, a + size, Rgba(0.14f, 0.16f, 0.12f, 0.97f));
  TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
               t.WelcomeBack);
  TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 135 * s), Rgba(1, 1, 1, 0.75f),
               w->AwayTime.text);
  if (capped > 0)
    TextCentered(c.dl, c.Regular(), c.fs * 0.85f, a + ImVec2(size.x / 2, 180 * s),
                 Rgba(1, 1, 1, 0.6f), w->AwayCapped.text);
  float y = a.y + (180 + capped) * s;
  if (made) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 60 * s, y), kLabel, t.WorkersMade);
    ResourceGrid(c, w->Container, ImVec2(a.x + 40 * s, y + 40 * s), size.x - 80 * s, t);
    y += grid * s;
  }
  if (spend > 0) {
    WindowButton(c, *w, "Spend", -1, ImVec2(a.x + 60 * s, y), ImVec2(size.x - 120 * s, 80 * s),
                 Rgba(0.32f, 0.42f, 0.30f, 0.95f), w->Spend.text + "  >", c.Regular(), c.fs);
    y += spend * s;
  }
  if (away > 0) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 60 * s, y), kLabel, t.WhileAway);
    y += 60 * s;
    // The index is also the lot handed to the window on a click, so skipping or reordering entries
    // here would press the wrong one.
    for (int i = 0; i < static_cast<int>(w->WhileAway.size()); ++i) {
      WindowButton(c, *w, "Go", i, ImVec2(a.x + 60 * s, y), ImVec2(size.x - 120 * s, 72 * s),
                   Rgba(0.24f, 0.30f, 0.22f, 0.95f), w->WhileAway[i].text.text + "  >", c.Regular(),
                   c.fs);
      y += 84 * s;
    }
  }
  y += 20 * s;
  if (x2 > 0) {
    WindowButton(c, *w, "X2Button", -1, ImVec2(a.x + 60 * s, y), ImVec2(size.x - 120 * s, 100 * s),
                 Rgba(0.55f, 0.35f, 0.70f, 0.95f), w->X2Ads.ADS ? t.DoubleIt : t.NoAdvertYet,
                 c.Large(), 36 * s);
    y += x2 * s;
  }
  WindowButton(c, *w, "Close", -1, ImVec2(a.x + 60 * s, y), ImVec2(size.x - 120 * s, 110 * s),
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Collect, c.Large(), c.big);
  // The canvas is shared, so what is drawn next must not inherit this window's flag.
  c.interactive = true;
}

}  // namespace korvanne::render::views
