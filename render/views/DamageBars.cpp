/*
 * Draws one small bar per damage entry of the farming HUD, centred on its followed position.
 */
#include <algorithm>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void DamageBars(Canvas& c, GameManager& gm) {
  const auto& g = gm.UI_.GameUI;
  if (!g.shown) return;
  const float s = c.s;
  for (const auto& d : g.DamageBars) {
    // The followed y grows upwards and the canvas y downwards, hence the flip.
    const ImVec2 m(d.follow.position.x, c.H - d.follow.position.y);
    const ImVec2 a = m + ImVec2(-60 * s, -9 * s), b = m + ImVec2(60 * s, 9 * s);
    c.dl->AddRectFilled(a + ImVec2(-3 * s, -3 * s), b + ImVec2(3 * s, 3 * s), Rgba(0, 0, 0, 0.6f),
                        6 * s);
    // The value is the share lost: 0.25 leaves 0.75, so 90 of 120 units stay filled, greener the
    // fuller.
    const float left = std::clamp(1.0f - d.value, 0.0f, 1.0f);
    c.dl->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * left, b.y),
                        Rgba(0.9f - 0.5f * left, 0.25f + 0.6f * left, 0.2f), 5 * s);
  }
}

}  // namespace korvanne::render::views
