#include "core/GameManager.h"
#include "views/Draw.h"
#include "ui/UI.h"

namespace korvanne::render::views {

void MapUI(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  if (!ui.MapUI.shown) return;
  const float s = c.s;
  TextCentered(c.dl, c.Title(), c.huge, ImVec2(c.W / 2, 220 * s), Rgba(1, 0.95f, 0.8f),
               ui.Texts.WorldMap);
  if (Button(c, "SwitchGameMode.ToVillage", ImVec2(24 * s, 40 * s), ImVec2(250 * s, 100 * s),
             Rgba(0.55f, 0.40f, 0.25f, 0.95f), ui.Texts.ToVillage, c.Large(), c.big))
    ui.SwitchGameMode.ToVillage();
}

}  // namespace korvanne::render::views
