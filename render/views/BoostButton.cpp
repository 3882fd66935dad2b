/*
 * Draws the boost button by the right edge while the village or farming HUD is shown, and passes a
 * tap on it to ClickGetBoost.
 */
#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void BoostButton(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  if (!ui.VillageUI.shown && !ui.GameUI.shown) return;
  const auto& b = ui.BoostButton;
  const float s = c.s;
  // Farming places it from the top, the village from the bottom; farming wins if both are shown.
  const ImVec2 pos =
      ui.GameUI.shown ? ImVec2(c.W - 330 * s, 270 * s) : ImVec2(c.W - 330 * s, c.H - 370 * s);
  const ImU32 color =
      b.Active ? Rgba(0.95f, 0.55f, 0.15f, 0.95f) : Rgba(0.25f, 0.45f, 0.75f, 0.95f);
  if (Button(c, "BoostButton", pos, ImVec2(300 * s, 100 * s), color, b.Label.text, c.Regular(),
             24 * s, b.Ready, b.Active))
    ui.BoostButton.ClickGetBoost();
}

}  // namespace korvanne::render::views
