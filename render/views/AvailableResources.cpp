/*
 * Draws the resource bar at the left side for the village or the farming HUD, the village's coming
 * first if both are shown. The bar's origin, row step and per-resource counts go into the canvas
 * before the early return, so they are set on each call, even with no bar to draw.
 */
#include "game/GameManager.h"
#include "ui/Counters.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void AvailableResources(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  korvanne::AvailableResources* bar = ui.VillageUI.shown ? &ui.VillageUI.AvailableResources
                                      : ui.GameUI.shown  ? &ui.GameUI.AvailableResources
                                                         : nullptr;
  const float s = c.s;
  using Layout = korvanne::AvailableResources;
  const ImVec2 a(24 * s, 170 * s);
  c.barOrigin = a + ImVec2(36 * s, Layout::Padding * s + Layout::RowHeight * s / 2);
  c.barRow = (Layout::RowHeight + Layout::Spacing) * s;
  int visible = 0;
  // Slot k gets the number of shown rows before it: with rows 0 and 2 shown out of three, the
  // counts are 0, 1, 1, 2, 2, 2, 2.
  for (int k = 0; k < 7; ++k) {
    c.barVisibleBefore[k] = visible;
    if (bar && k < static_cast<int>(bar->Resources.size()))
      visible += bar->Resources[static_cast<size_t>(k)].shown ? 1 : 0;
  }
  // Two paddings and nothing between them means no row to show, so no empty panel appears.
  if (!bar || bar->PreferredHeight() <= 2 * Layout::Padding) return;
  const ImVec2 b(a.x + 250 * s, a.y + bar->PreferredHeight() * s);
  Panel(c.dl, a, b, s);
  Hud(c, a, b);
  float y = a.y + Layout::Padding * s;
  for (size_t i = 0; i < bar->Resources.size(); ++i) {
    const auto& row = bar->Resources[i];
    if (!row.shown) continue;
    const ImVec2 m(a.x + 36 * s, y + Layout::RowHeight * s / 2);
    ResourceIcon(c.dl, m, 22 * s, static_cast<int>(i));
    TextAt(c.dl, c.Large(), c.big, ImVec2(m.x + 36 * s, m.y - c.big / 2),
           FromColor(row.Count.color), row.Count.text);
    y += c.barRow;
  }
}

}  // namespace korvanne::render::views
