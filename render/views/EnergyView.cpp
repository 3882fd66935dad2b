/*
 * Draws the energy box in the top right corner for the village or the farming HUD, and in farming
 * a second box below it with the run's cart and chests. Both boxes are placed from the same two
 * corners, so moving the first moves the second. Colours and values come from the view state,
 * while two small helpers paint the bolt and the cart.
 */
#include <cfloat>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// A lightning bolt: energy, one spent per run.
void Bolt(ImDrawList* dl, ImVec2 m, float s, ImU32 color) {
  // The lower triangle is the upper one turned half a circle about m: (4, -22) becomes (-4, 22). A
  // change to one needs the same change, negated, in the other.
  const ImVec2 upper[] = {m + ImVec2(4 * s, -22 * s), m + ImVec2(-14 * s, 4 * s),
                          m + ImVec2(2 * s, 4 * s)};
  const ImVec2 lower[] = {m + ImVec2(-2 * s, -4 * s), m + ImVec2(14 * s, -4 * s),
                          m + ImVec2(-4 * s, 22 * s)};
  dl->AddTriangleFilled(upper[0], upper[1], upper[2], color);
  dl->AddTriangleFilled(lower[0], lower[1], lower[2], color);
  // Covers the joint where the two triangles overlap only in part.
  dl->AddRectFilled(m + ImVec2(-4 * s, -4 * s), m + ImVec2(4 * s, 4 * s), color);
}

// A little cart: what this run has loaded.
void CartIcon(ImDrawList* dl, ImVec2 m, float s, ImU32 color) {
  dl->AddRectFilled(m + ImVec2(-22 * s, -12 * s), m + ImVec2(22 * s, 8 * s), color, 4 * s);
  dl->AddCircleFilled(m + ImVec2(-12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
  dl->AddCircleFilled(m + ImVec2(12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
}

}  // namespace

void EnergyView(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  // The village's view is taken first; with neither HUD shown there is nothing to draw.
  const korvanne::EnergyView* energy = ui.VillageUI.shown ? &ui.VillageUI.EnergyView
                                       : ui.GameUI.shown  ? &ui.GameUI.EnergyView
                                                          : nullptr;
  if (!energy) return;
  const float s = c.s;
  // Energy: its own box, its own bolt and its name.
  const ImVec2 a(c.W - 330 * s, 40 * s), b(c.W - 24 * s, 120 * s);
  Panel(c.dl, a, b, s);
  Hud(c, a, b);
  const ImVec2 m(a.x + 34 * s, (a.y + b.y) / 2);
  const ImU32 energyColor = FromColor(energy->Carts.color);
  // While the icon has the Available colour the bolt is painted yellow instead; another colour is
  // passed through as it is.
  Bolt(c.dl, m, s,
       energy->CartsIcon.color == energy->Available ? Rgba(1.0f, 0.85f, 0.25f)
                                                    : FromColor(energy->CartsIcon.color));
  TextAt(c.dl, c.Regular(), c.fs * 0.85f, m + ImVec2(30 * s, -c.fs * 0.85f / 2),
         Rgba(1, 1, 1, 0.8f), energy->CartsLabel);
  // Measured first so that the number can end 16 units inside the right edge, however many digits
  // it has.
  const float valueW = c.Large()->CalcTextSizeA(c.big, FLT_MAX, 0, energy->Carts.text.c_str()).x;
  TextAt(c.dl, c.Large(), c.big, ImVec2(b.x - 16 * s - valueW, m.y - c.big / 2), energyColor,
         energy->Carts.text);
  if (!ui.GameUI.shown) return;
  // This run's cart and chests, in a box of their own below.
  const ImVec2 ra(a.x, b.y + 16 * s), rb(b.x, b.y + 136 * s);
  Panel(c.dl, ra, rb, s);
  Hud(c, ra, rb);
  const ImVec2 m2(ra.x + 34 * s, ra.y + 32 * s);
  CartIcon(c.dl, m2, s * 0.85f, FromColor(energy->CurResourcesIcon.color));
  TextAt(c.dl, c.Regular(), c.fs, m2 + ImVec2(34 * s, -c.fs / 2),
         FromColor(energy->CurResources.color), energy->CurResourcesLabel);
  // The chest row keeps the cart row's columns, 56 units lower: 88 units down in a box 120 units
  // high.
  const ImVec2 m3 = m2 + ImVec2(0, 56 * s);
  c.dl->AddRectFilled(m3 + ImVec2(-18 * s, -12 * s), m3 + ImVec2(18 * s, 14 * s),
                      Rgba(0.55f, 0.36f, 0.2f), 4 * s);
  c.dl->AddRectFilled(m3 + ImVec2(-4 * s, -4 * s), m3 + ImVec2(4 * s, 6 * s),
                      Rgba(0.95f, 0.78f, 0.2f));
  TextAt(c.dl, c.Regular(), c.fs, m3 + ImVec2(34 * s, -c.fs / 2),
         FromColor(energy->CurChests.color), ui.Texts.Chests + " " + energy->CurChests.text);
}

}  // namespace korvanne::render::views
