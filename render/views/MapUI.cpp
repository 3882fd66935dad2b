#include "core/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"

namespace korvanne::render::views {

void MapUI(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  if (!ui.MapUI.shown) return;
  const float s = c.s;
  TextCentered(c.dl, c.Title(), c.huge, ImVec2(c.W / 2, 220 * s), Rgba(1, 0.95f, 0.8f),
               ui.Texts.WorldMap);
  // The way home: the same switch the player's own sector on the map makes.
  if (Button(c, "SwitchGameMode.ToVillage", ImVec2(24 * s, 40 * s), ImVec2(250 * s, 100 * s),
             Rgba(0.55f, 0.40f, 0.25f, 0.95f), ui.Texts.ToVillage, c.Large(), c.big))
    ui.SwitchGameMode.ToVillage();
  // The rivals stand on the map; their ranking is a tap away.
  const ImVec2 at(c.W - 344 * s, 40 * s), size(320 * s, 100 * s);
  if (Button(c, "LeaderboardWindowOpen.OpenLeaderBoard", at, size, Rgba(0.62f, 0.46f, 0.14f, 0.95f),
             "     " + ui.Texts.Leaderboard, c.Regular(), c.fs))
    ui.MapUI.LeaderboardButton.OpenLeaderBoard();
  TrophyIcon(c.dl, at + ImVec2(44 * s, 56 * s), 28 * s);
  const ImVec2 ha(40 * s, c.H - 110 * s), hb(c.W - 40 * s, c.H - 40 * s);
  c.dl->AddRectFilled(ha, hb, Rgba(0, 0, 0, 0.45f), 20 * s);
  TextCentered(c.dl, c.Regular(), 26 * s, (ha + hb) * 0.5f, Rgba(1, 1, 1, 0.9f), ui.Texts.MapHint);
}

}  // namespace korvanne::render::views
