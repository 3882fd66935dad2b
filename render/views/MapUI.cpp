#include <algorithm>
#include <cfloat>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"

namespace korvanne::render::views {

void MapUI(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  if (!ui.MapUI.shown) return;
  const float s = c.s;
  const ImVec2 title(c.W / 2, 220 * s);
  const float titleW = c.Title()->CalcTextSizeA(c.huge, FLT_MAX, 0, ui.Texts.WorldMap.c_str()).x;
  // The labels on the map keep a little air around the title, not just clear of its letters.
  const ImVec2 air(titleW / 2 + 20 * s, c.huge / 2 + 8 * s);
  Hud(c, title - air, title + air);
  TextCentered(c.dl, c.Title(), c.huge, title, Rgba(1, 0.95f, 0.8f), ui.Texts.WorldMap);
  // The way home: the same switch the player's own sector on the map makes.
  const float homeW = std::max(250 * s, WidestLabel(c, gm, 13002, c.Large(), c.big) + 48 * s);
  if (Button(c, "SwitchGameMode.ToVillage", ImVec2(24 * s, 40 * s), ImVec2(homeW, 100 * s),
             Rgba(0.55f, 0.40f, 0.25f, 0.95f), ui.Texts.ToVillage, c.Large(), c.big))
    ui.SwitchGameMode.ToVillage();
  // The rivals stand on the map; their ranking is a tap away. The trophy takes the button's left
  // end and the label the rest, as wide as the longer translation needs.
  const float icon = 80 * s;
  const float labelW = WidestLabel(c, gm, 13067, c.Regular(), c.fs) + 40 * s;
  const ImVec2 size(std::max(320 * s, icon + labelW), 100 * s), at(c.W - 24 * s - size.x, 40 * s);
  if (Button(c, "LeaderboardWindowOpen.OpenLeaderBoard", at, size, Rgba(0.62f, 0.46f, 0.14f, 0.95f),
             "", c.Regular(), c.fs))
    ui.MapUI.LeaderboardButton.OpenLeaderBoard();
  TrophyIcon(c.dl, at + ImVec2(44 * s, 56 * s), 28 * s);
  TextCentered(c.dl, c.Regular(), c.fs, at + ImVec2(icon + (size.x - icon) / 2, size.y / 2),
               Rgba(1, 1, 1), ui.Texts.Leaderboard);
  const ImVec2 ha(40 * s, c.H - 110 * s), hb(c.W - 40 * s, c.H - 40 * s);
  c.dl->AddRectFilled(ha, hb, Rgba(0, 0, 0, 0.45f), 20 * s);
  NoteBox(c.dl, "MapHint", ha, hb);
  Hud(c, ha, hb);
  TextCentered(c.dl, c.Regular(), 26 * s, (ha + hb) * 0.5f, Rgba(1, 1, 1, 0.9f), ui.Texts.MapHint);
}

}  // namespace korvanne::render::views
