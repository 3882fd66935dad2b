#include "core/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void EnergyView(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  const korvanne::EnergyView* energy = ui.VillageUI.shown ? &ui.VillageUI.EnergyView
                                       : ui.GameUI.shown  ? &ui.GameUI.EnergyView
                                                          : nullptr;
  if (!energy) return;
  const float s = c.s;
  const ImVec2 a(c.W - 330 * s, 40 * s), b(c.W - 24 * s, ui.GameUI.shown ? 250 * s : 120 * s);
  Panel(c.dl, a, b, s);
  Hud(c, a, b);
  const ImVec2 m(a.x + 42 * s, a.y + 40 * s);
  // A little cart for energy (runs left).
  c.dl->AddRectFilled(m + ImVec2(-22 * s, -12 * s), m + ImVec2(22 * s, 8 * s),
                      FromColor(energy->CartsIcon.color), 4 * s);
  c.dl->AddCircleFilled(m + ImVec2(-12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
  c.dl->AddCircleFilled(m + ImVec2(12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
  TextAt(c.dl, c.Large(), c.big, m + ImVec2(40 * s, -c.big / 2), FromColor(energy->Carts.color),
         energy->Carts.text);
  if (!ui.GameUI.shown) return;
  const ImVec2 m2 = m + ImVec2(0, 70 * s);
  ResourceIcon(c.dl, m2, 20 * s, 0);
  TextAt(c.dl, c.Regular(), c.fs, m2 + ImVec2(40 * s, -c.fs / 2),
         FromColor(energy->CurResources.color), ui.Texts.Cart + " " + energy->CurResources.text);
  const ImVec2 m3 = m2 + ImVec2(0, 62 * s);
  c.dl->AddRectFilled(m3 + ImVec2(-18 * s, -12 * s), m3 + ImVec2(18 * s, 14 * s),
                      Rgba(0.55f, 0.36f, 0.2f), 4 * s);
  c.dl->AddRectFilled(m3 + ImVec2(-4 * s, -4 * s), m3 + ImVec2(4 * s, 6 * s),
                      Rgba(0.95f, 0.78f, 0.2f));
  TextAt(c.dl, c.Regular(), c.fs, m3 + ImVec2(40 * s, -c.fs / 2),
         FromColor(energy->CurChests.color), ui.Texts.Chests + " " + energy->CurChests.text);
}

}  // namespace korvanne::render::views
