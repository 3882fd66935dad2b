/*
 * Draws the village slider with its two arrows and turns pointer input into calls on the slider
 * object, which holds the value and the drag flag. VillageSlider first claims the track, then
 * reports the start, moves and end of a drag, and only then draws the handle from the resulting
 * value. Arrow draws one end button and reports its click.
 */
#include <algorithm>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "ui/VillageSlider.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

void Arrow(Canvas& c, const std::string& name, ImVec2 m, bool right,
           const VillageSliderArrow& arrow, korvanne::VillageSlider& slider) {
  const float s = c.s, r = 38 * s;
  NoteControl(c.dl, name, {{m.x - r, m.y - r}, {m.x + r, m.y + r}});
  // The hit test takes arrow.isActive, while the colours below follow arrow.Active, so both flags
  // have to be kept up to date.
  const bool pressed =
      c.hits->Button(name, {{m.x - r, m.y - r}, {m.x + r, m.y + r}}, arrow.isActive);
  const ImU32 fill = arrow.Active ? Rgba(0.85f, 0.66f, 0.30f, 0.95f) : Rgba(0.3f, 0.3f, 0.3f, 0.6f);
  c.dl->AddCircleFilled(m + ImVec2(0, 4 * s), r, kShadow);
  c.dl->AddCircleFilled(m, r, fill);
  c.dl->AddCircle(m, r, Rgba(1, 1, 1, arrow.Active ? 0.8f : 0.3f), 0, 3 * s);
  // Mirrors the triangle for the left arrow: the tip goes from +16 * s to -16 * s.
  const float d = right ? 1.0f : -1.0f;
  c.dl->AddTriangleFilled(m + ImVec2(16 * s * d, 0), m + ImVec2(-10 * s * d, -16 * s),
                          m + ImVec2(-10 * s * d, 16 * s), Rgba(1, 1, 1, arrow.Active ? 1 : 0.4f));
  if (pressed) slider.ArrowClick(right);
}

}  // namespace

// The slider along the bottom of the village: drag the handle, or tap an arrow.
void VillageSlider(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  // Needs the qualified name, because here the plain one finds this function instead of the type.
  korvanne::VillageSlider& sl = ui.VillageUI.VillageSlider;
  if (!ui.VillageUI.shown || !sl.shown) return;
  const float s = c.s;
  const float y = c.H - 56 * s, x0 = c.W / 2 - 300 * s, x1 = c.W / 2 + 300 * s;
  const Rect track{{x0 - 20 * s, y - 34 * s}, {x1 + 20 * s, y + 34 * s}};
  // The zone name must equal the one compared with PressedZone below, or a drag never starts.
  if (c.interactive) c.hits->Block("VillageSlider", track);
  NotePanel(c.dl, "VillageSlider", track);
  Hud(c, {track.min.x, track.min.y}, {track.max.x, track.max.y});
  // A finger that came down on the track drags the handle until it lifts.
  const bool grabbed =
      c.interactive && c.hits->Pressing() && c.hits->PressedZone() == "VillageSlider";
  if (grabbed) {
    // Sent once per drag, before its first move.
    if (!sl.drag) sl.SetDrag(true);
    // Maps the track to -1..1: with x0 = 100 and x1 = 700, a pointer at 550 gives 0.5. The clamp
    // matters because a drag goes on when the finger leaves the track.
    sl.SliderMove(std::clamp((c.hits->Pointer().x - x0) / (x1 - x0) * 2.0f - 1.0f, -1.0f, 1.0f));
  } else if (sl.drag) {
    // Also ends a drag when the canvas stops being interactive while the finger is still down.
    sl.SetDrag(false);
  }
  c.dl->AddRectFilled(ImVec2(x0, y - 8 * s), ImVec2(x1, y + 8 * s), Rgba(0, 0, 0, 0.45f), 8 * s);
  // The inverse mapping, read after SliderMove so that the handle shows the new value: 0.5 lands
  // at 550 again.
  const float hx = x0 + (std::clamp(sl.value, -1.0f, 1.0f) + 1.0f) / 2.0f * (x1 - x0);
  c.dl->AddRectFilled(ImVec2(x0, y - 5 * s), ImVec2(hx, y + 5 * s), Rgba(0.95f, 0.82f, 0.55f, 0.7f),
                      5 * s);
  c.dl->AddCircleFilled(ImVec2(hx, y + 3 * s), 26 * s, kShadow);
  c.dl->AddCircleFilled(ImVec2(hx, y), 26 * s,
                        sl.drag ? Rgba(1, 0.95f, 0.75f) : Rgba(0.95f, 0.82f, 0.55f));
  c.dl->AddCircle(ImVec2(hx, y), 26 * s, Rgba(0.45f, 0.34f, 0.20f), 0, 3 * s);
  Arrow(c, "VillageSlider.ArrowLeft", ImVec2(x0 - 80 * s, y), false, sl.ArrowLeft, sl);
  Arrow(c, "VillageSlider.ArrowRight", ImVec2(x1 + 80 * s, y), true, sl.ArrowRight, sl);
}

}  // namespace korvanne::render::views
