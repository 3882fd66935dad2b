/*
 * Draws each open leaderboard window as a sheet with a title, the player's own line, a scrolling
 * list of rivals and a close button. Both kinds of entry go through one row-drawing helper, so
 * they look alike. The list is bracketed by BeginScroll and EndScroll, and the scroll position
 * lives in the window between frames.
 */
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "ui/LeaderboardUI.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"
#include "views/ScrollList.h"

namespace korvanne::render::views {

namespace {

// Unscaled layout units; every use has to multiply by the canvas scale.
constexpr float kRow = 130, kGap = 14;

void Line(Canvas& c, ImVec2 a, ImVec2 b, const std::string& row, const std::string& place,
          const std::string& name, const std::string& score, ImU32 fill) {
  const float s = c.s;
  c.dl->AddRectFilled(a, b, fill, 16 * s);
  const ImVec2 badge = a + ImVec2(70 * s, (b.y - a.y) / 2);
  c.dl->AddCircleFilled(badge, 42 * s, Rgba(0.45f, 0.34f, 0.20f));
  TextCentered(c.dl, c.Large(), c.big, badge, Rgba(1, 0.92f, 0.7f), row);
  // With a place text the name moves up to leave room for it beneath; without one it sits lower,
  // level with the score.
  const bool tagged = !place.empty();
  TextAt(c.dl, c.Large(), c.big, a + ImVec2(140 * s, tagged ? 18 * s : 40 * s), Rgba(1, 1, 1),
         name);
  if (tagged)
    TextAt(c.dl, c.Regular(), 24 * s, a + ImVec2(142 * s, 76 * s), Rgba(1, 1, 1, 0.55f), place);
  // The score is right-aligned, so its width is measured first; the huge limit keeps it on one
  // line.
  const ImVec2 ts = c.Large()->CalcTextSizeA(c.big, 1e9f, 0, score.c_str());
  TextAt(c.dl, c.Large(), c.big, ImVec2(b.x - 30 * s - ts.x, a.y + 40 * s), kLabel, score);
}

}  // namespace

void LeaderboardUI(Canvas& c, GameManager& gm) {
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  for (korvanne::LeaderboardUI* wp : gm.UI_.WindowsOf<korvanne::LeaderboardUI>()) {
    korvanne::LeaderboardUI& w = *wp;
    // Zone names are built from the window's control name, so several boards open at once can be
    // told apart.
    const std::string name = ControlName(w, "Form");
    Backdrop(c, name + ".Backdrop", 0.45f);
    // Full width in portrait; in landscape no wider than the portrait layout.
    const float side = std::max(60 * s, (c.W - 960 * s) / 2);
    // At scale 1 a canvas 1080 wide gets margins of 60, and one 1920 wide gets 480, so the sheet
    // is 960 wide in both.
    const ImVec2 a(side, 170 * s), b(c.W - side, c.H - 130 * s);
    Sheet(c, name, a, b, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
    TrophyIcon(c.dl, ImVec2(a.x + 80 * s, a.y + 66 * s), 40 * s);
    TextCentered(c.dl, c.Title(), 56 * s, ImVec2(c.W / 2, a.y + 60 * s), Rgba(1, 0.88f, 0.55f),
                 w.Title.text);
    // The player's own line, then the rivals.
    Line(c, a + ImVec2(30 * s, 130 * s), ImVec2(b.x - 30 * s, a.y + (130 + kRow) * s),
         w.UserPlace.text, "", w.UserName.text, w.UserScore.text, Rgba(0.30f, 0.42f, 0.22f, 0.95f));
    TextAt(c.dl, c.Regular(), c.fs, a + ImVec2(40 * s, (150 + kRow) * s), kLabel, t.Rivals);
    if (const std::string status = w.StatusText(); !status.empty())
      TextAt(c.dl, c.Regular(), 24 * s, a + ImVec2(40 * s, 104 * s), Rgba(1, 0.75f, 0.45f), status);
    const ImVec2 la(a.x + 30 * s, a.y + (200 + kRow) * s), lb(b.x - 30 * s, b.y - 170 * s);
    const int lots = w.WindowLots();
    // No gap follows the last row: 3 lots take 3 * 144 - 14 = 418 units.
    const float content = lots * (kRow + kGap) * s - kGap * s;
    const ScrollArea area = BeginScroll(c, name + ".List", la, lb, content, w.Container.Scroll);
    if (area.moved) w.Container.Scroll = area.position;
    for (int i = 0; i < lots; ++i) {
      const float y = area.top + i * (kRow + kGap) * s;
      // Rows outside the visible area are skipped, so a long list costs little more than the rows
      // on screen.
      if (!area.Touches(y, y + kRow * s)) continue;
      // The index is not checked here, so WindowLots() must not exceed the number of lots held.
      const LeaderboardLot& l = w.Container.Lots[static_cast<size_t>(i)];
      Line(c, ImVec2(la.x, y), ImVec2(lb.x - 16 * s, y + kRow * s), l.Row.text, l.UserPlace.text,
           l.UserName.text, l.UserScore.text, Rgba(0.26f, 0.21f, 0.15f, 0.95f));
    }
    EndScroll(c, area, content);
    // Close lies below the list area, so it is drawn once the scroll has ended.
    WindowButton(c, w, "Close", -1, ImVec2(c.W / 2 - 180 * s, b.y - 140 * s),
                 ImVec2(360 * s, 110 * s), Rgba(0.55f, 0.40f, 0.25f, 0.95f), t.Close, c.Large(),
                 c.big);
  }
}

}  // namespace korvanne::render::views
