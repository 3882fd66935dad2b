#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "ui/Hints.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// Level bands of an instrument's icon set: wood, bronze, iron, steel, silver, gold, then gems.
ImU32 BandColor(int sprite) {
  static const ImU32 bands[] = {
      Rgba(0.62f, 0.45f, 0.28f), Rgba(0.80f, 0.52f, 0.25f), Rgba(0.60f, 0.62f, 0.66f),
      Rgba(0.74f, 0.80f, 0.88f), Rgba(0.86f, 0.88f, 0.92f), Rgba(0.95f, 0.78f, 0.25f),
      Rgba(0.35f, 0.75f, 0.55f), Rgba(0.35f, 0.60f, 0.95f), Rgba(0.70f, 0.40f, 0.90f),
      Rgba(0.95f, 0.35f, 0.40f), Rgba(1.00f, 0.95f, 0.70f)};
  return bands[std::clamp(sprite, 0, static_cast<int>(std::size(bands)) - 1)];
}

// One element of an instrument's set: a tree, a crop, a rock or a fish, tinted by its place in
// the set so each new one looks new.
void ElementIcon(ImDrawList* dl, ImVec2 c, float r, int set, int sprite) {
  const float t = std::clamp(static_cast<float>(sprite) / 8.0f, 0.0f, 1.0f);
  switch (set) {
    case 0: {  // trees: from birch green to deep pine
      dl->AddRectFilled(c + ImVec2(-r * 0.12f, r * 0.2f), c + ImVec2(r * 0.12f, r * 0.9f),
                        Rgba(0.45f, 0.30f, 0.18f));
      dl->AddCircleFilled(c + ImVec2(0, -r * 0.2f), r * 0.65f,
                          Rgba(0.50f - 0.3f * t, 0.75f - 0.3f * t, 0.30f + 0.1f * t));
      break;
    }
    case 1: {  // crops: ears from pale wheat to red
      for (int i = -1; i <= 1; ++i) {
        const ImVec2 base = c + ImVec2(r * 0.35f * static_cast<float>(i), r * 0.9f);
        dl->AddLine(base, base + ImVec2(0, -r * 1.2f), Rgba(0.55f, 0.65f, 0.25f), r * 0.08f);
        EllipseFilled(dl, base + ImVec2(0, -r * 1.35f), ImVec2(r * 0.16f, r * 0.35f),
                      Rgba(0.95f, 0.80f - 0.4f * t, 0.35f - 0.1f * t));
      }
      break;
    }
    case 2: {  // rocks: grey stone, then ores with coloured veins
      dl->AddTriangleFilled(c + ImVec2(-r * 0.9f, r * 0.7f), c + ImVec2(-r * 0.2f, -r * 0.8f),
                            c + ImVec2(r * 0.9f, r * 0.7f), Rgba(0.55f, 0.55f, 0.58f));
      const ImU32 vein = sprite <= 1   ? Rgba(0.75f, 0.72f, 0.65f)
                         : sprite == 2 ? Rgba(0.65f, 0.40f, 0.30f)
                         : sprite == 3 ? Rgba(0.85f, 0.88f, 0.95f)
                                       : Rgba(1.0f, 0.82f, 0.25f);
      dl->AddCircleFilled(c + ImVec2(-r * 0.1f, r * 0.2f), r * 0.16f, vein);
      dl->AddCircleFilled(c + ImVec2(r * 0.3f, r * 0.45f), r * 0.12f, vein);
      break;
    }
    default: {  // fish
      const ImU32 body = Rgba(0.40f + 0.5f * t, 0.60f, 0.85f - 0.5f * t);
      EllipseFilled(dl, c, ImVec2(r * 0.75f, r * 0.4f), body);
      dl->AddTriangleFilled(c + ImVec2(r * 0.6f, 0), c + ImVec2(r, -r * 0.4f),
                            c + ImVec2(r, r * 0.4f), body);
      dl->AddCircleFilled(c + ImVec2(-r * 0.4f, -r * 0.08f), r * 0.08f, Rgba(0.1f, 0.1f, 0.1f));
      break;
    }
  }
}

}  // namespace

// The level hints slide in from the right, stack upwards as newer ones arrive and fade at the
// end of their time. They never take a tap.
void Hints(Canvas& c, GameManager& gm) {
  const float s = c.s;
  for (const auto& n : gm.UI_.Notifications.notifications) {
    if (n->destroyed) continue;
    const float in = std::clamp(n->age / 0.3f, 0.0f, 1.0f);
    const float out = std::clamp((n->DestroyIn - n->age) / 0.3f, 0.0f, 1.0f);
    const float alpha = std::min(in, out);
    const float slide = (1.0f - in) * (1.0f - in) * 500 * s;
    const ImVec2 size(900 * s, 170 * s);
    const float bottom = c.H * 0.66f - n->anchoredPosition.y * s;
    const ImVec2 a(c.W / 2 - size.x / 2 + slide, bottom - size.y), b = a + size;
    c.dl->AddRectFilled(a, b, Rgba(0.14f, 0.11f, 0.08f, 0.92f * alpha), 24 * s);
    c.dl->AddRect(a, b, Rgba(0.95f, 0.78f, 0.40f, 0.9f * alpha), 24 * s, 0, 3 * s);
    const ImVec2 icon = a + ImVec2(95 * s, size.y / 2);
    const HintIcon& i = n->Icon;
    c.dl->AddCircleFilled(icon, 62 * s,
                          i.element ? Rgba(0.25f, 0.32f, 0.22f, alpha) : BandColor(i.sprite));
    if (i.element)
      ElementIcon(c.dl, icon, 44 * s, i.set, i.sprite);
    else
      InstrumentIcon(c.dl, icon, 46 * s, static_cast<ExperienceKind>(i.set));
    TextWrappedCentered(c.dl, c.Regular(), c.fs,
                        a + ImVec2(190 * s + (size.x - 220 * s) / 2, size.y / 2), size.x - 230 * s,
                        Rgba(1, 0.96f, 0.88f, alpha), n->Name);
  }
}

}  // namespace korvanne::render::views
