/*
 * Paints small vector icons straight into an ImGui draw list, with every offset given as a
 * fraction of the radius so an icon scales as one piece. A place icon starts with a rimmed disc,
 * and the icon's name then picks the shapes laid over it. Shapes are painted in call order, so
 * moving a call changes what covers what.
 */
#include "views/PlaceIcons.h"

namespace korvanne::render {

void PlaceIcon(ImDrawList* dl, ImVec2 c, float r, const std::string& icon) {
  dl->AddCircleFilled(c, r, Rgba(0.86f, 0.80f, 0.62f));
  // Zero segments lets ImGui choose the count from the radius.
  dl->AddCircle(c, r, Rgba(0.45f, 0.34f, 0.20f), 0, r * 0.08f);
  const ImU32 green = Rgba(0.20f, 0.48f, 0.28f), grass = Rgba(0.40f, 0.62f, 0.30f),
              stone = Rgba(0.55f, 0.55f, 0.58f), water = Rgba(0.25f, 0.52f, 0.80f),
              snow = Rgba(0.97f, 0.97f, 1.0f), wall = Rgba(0.93f, 0.87f, 0.72f),
              roof = Rgba(0.75f, 0.28f, 0.20f);
  // The apex sits at (x, y), the base lies h below it and w is half the base's width, all in units
  // of r. The house roof, tri(0, -0.6, 0.55, 0.55), thus has its base at -0.05, exactly where the
  // wall begins.
  auto tri = [&](float x, float y, float w, float h, ImU32 col) {
    dl->AddTriangleFilled(c + ImVec2(x * r, y * r), c + ImVec2((x - w) * r, (y + h) * r),
                          c + ImVec2((x + w) * r, (y + h) * r), col);
  };
  if (icon == "raid_forest") {
    tri(-0.35f, -0.55f, 0.28f, 0.9f, green);
    tri(0.3f, -0.65f, 0.3f, 1.0f, green);
    tri(0.0f, -0.35f, 0.3f, 0.95f, Rgba(0.16f, 0.40f, 0.24f));
  } else if (icon == "raid_hills") {
    EllipseFilled(dl, c + ImVec2(-0.25f * r, 0.3f * r), ImVec2(0.5f * r, 0.45f * r), grass);
    EllipseFilled(dl, c + ImVec2(0.3f * r, 0.35f * r), ImVec2(0.45f * r, 0.35f * r),
                  Rgba(0.30f, 0.52f, 0.26f));
  } else if (icon == "raid_lake") {
    EllipseFilled(dl, c + ImVec2(0, 0.1f * r), ImVec2(0.65f * r, 0.38f * r), water);
    dl->AddLine(c + ImVec2(-0.3f * r, 0.05f * r), c + ImVec2(0.1f * r, 0.05f * r),
                Rgba(1, 1, 1, 0.7f), r * 0.07f);
  } else if (icon == "raid_ruins") {
    for (int i = 0; i < 3; ++i) {
      // The three columns stand on the same ground line at 0.5 with heights 0.55, 0.9 and 0.75,
      // which gives the broken skyline.
      const float x = -0.45f + 0.35f * i, h = i == 1 ? 0.9f : 0.55f + 0.1f * i;
      dl->AddRectFilled(c + ImVec2(x * r, (0.5f - h) * r), c + ImVec2((x + 0.22f) * r, 0.5f * r),
                        stone);
    }
  } else if (icon == "raid_marsh") {
    EllipseFilled(dl, c + ImVec2(0, 0.35f * r), ImVec2(0.65f * r, 0.22f * r),
                  Rgba(0.36f, 0.42f, 0.22f));
    for (int i = 0; i < 5; ++i) {
      const float x = -0.4f + 0.2f * i;
      dl->AddLine(c + ImVec2(x * r, 0.35f * r), c + ImVec2((x + 0.05f) * r, -0.35f * r),
                  Rgba(0.55f, 0.60f, 0.30f), r * 0.07f);
    }
  } else if (icon == "raid_pass") {
    tri(-0.3f, -0.55f, 0.45f, 1.05f, stone);
    tri(0.35f, -0.45f, 0.4f, 0.95f, Rgba(0.48f, 0.48f, 0.52f));
    // The caps share the apexes of the two peaks and nearly their slopes (0.13 / 0.3 against 0.45
    // / 1.05), so they lie along the rock's edges. They must come after both peaks to stay
    // visible.
    tri(-0.3f, -0.55f, 0.13f, 0.3f, snow);
    tri(0.35f, -0.45f, 0.12f, 0.28f, snow);
  } else if (icon == "raid_tower") {
    dl->AddRectFilled(c + ImVec2(-0.22f * r, -0.3f * r), c + ImVec2(0.22f * r, 0.6f * r), stone);
    tri(0.0f, -0.75f, 0.32f, 0.45f, Rgba(0.30f, 0.34f, 0.55f));
  } else if (icon == "home" || icon == "rival") {
    // Both houses have the same shape, and only the roof colour tells them apart.
    const ImU32 top = icon == "home" ? roof : Rgba(0.30f, 0.36f, 0.62f);
    dl->AddRectFilled(c + ImVec2(-0.4f * r, -0.05f * r), c + ImVec2(0.4f * r, 0.55f * r), wall);
    tri(0.0f, -0.6f, 0.55f, 0.55f, top);
  } else {
    // A name that matches no branch still gets a plain stone oval instead of an empty disc.
    EllipseFilled(dl, c, ImVec2(0.4f * r, 0.3f * r), stone);
  }
}

void TrophyIcon(ImDrawList* dl, ImVec2 c, float r) {
  const ImU32 gold = Rgba(0.96f, 0.78f, 0.22f), dark = Rgba(0.70f, 0.52f, 0.10f);
  dl->AddRectFilled(c + ImVec2(-0.55f * r, -0.75f * r), c + ImVec2(0.55f * r, -0.1f * r), gold,
                    0.35f * r, ImDrawFlags_RoundCornersBottom);
  // The handles are rings centred just outside the cup's edge at 0.55, so their inner halves merge
  // with the gold and only the outer halves read as handles.
  dl->AddCircle(c + ImVec2(-0.6f * r, -0.45f * r), 0.25f * r, gold, 0, 0.12f * r);
  dl->AddCircle(c + ImVec2(0.6f * r, -0.45f * r), 0.25f * r, gold, 0, 0.12f * r);
  dl->AddRectFilled(c + ImVec2(-0.1f * r, -0.1f * r), c + ImVec2(0.1f * r, 0.45f * r), dark);
  dl->AddRectFilled(c + ImVec2(-0.45f * r, 0.45f * r), c + ImVec2(0.45f * r, 0.7f * r), dark,
                    0.08f * r);
}

}  // namespace korvanne::render
