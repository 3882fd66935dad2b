/*
 * Draws the star rating window in the middle of the canvas and passes taps on to its model. The
 * chosen stars live in the model: each draw reads their lit flags from there and keeps nothing
 * between frames. A tap on a star goes back as a press carrying the control's name, so the names
 * built here have to match those the model knows.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "ui/RateUs.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// The ten corners alternate between the outer radius and 0.45 of it: even ones are tips, odd ones
// notches.
void StarShape(ImDrawList* dl, ImVec2 c, float r, ImU32 fill, ImU32 edge) {
  ImVec2 p[10];
  for (int i = 0; i < 10; ++i) {
    // Starts a quarter turn back, which is straight up as y grows downward, and steps by 36
    // degrees: corner 0 is the top tip, corner 1 the notch at -54 degrees.
    const float a = -1.5707963f + 3.1415927f * static_cast<float>(i) / 5.0f;
    const float k = i % 2 == 0 ? r : r * 0.45f;
    p[i] = c + ImVec2(std::cos(a) * k, std::sin(a) * k);
  }
  // A concave outline: filled as wedges around the middle, without the anti-aliased seams
  // the wedges' shared edges would show.
  const ImDrawListFlags flags = dl->Flags;
  dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
  for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, p[i], p[(i + 1) % 10], fill);
  dl->Flags = flags;
  dl->AddPolyline(p, 10, edge, ImDrawFlags_Closed, r * 0.08f);
}

}  // namespace

// The rating prompt: five stars, the confirm button (live once a star is chosen) and later.
void RateUs(Canvas& c, GameManager& gm) {
  korvanne::RateUs* rate = gm.UI_.Notifications.rateUs();
  if (!rate || rate->destroyed) return;
  const UiTexts& t = gm.UI_.Texts;
  Backdrop(c, "RateUs");
  const ImVec2 design(860, 600);
  // Shrinks the form to keep a margin: with c.s at 1, a canvas 690 wide and 800 high gives 690 /
  // 920 = 0.75, a form 645 wide.
  const float s = std::min({c.s, c.W / (design.x + 60), c.H / (design.y + 60)});
  const ImVec2 size = design * s, a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "RateUs.Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
  TextCentered(c.dl, c.Title(), 60 * s, a + ImVec2(size.x / 2, 80 * s), Rgba(1, 0.88f, 0.55f),
               t.RateTitle);
  TextWrappedCentered(c.dl, c.Regular(), 32 * s, a + ImVec2(size.x / 2, 170 * s), size.x - 100 * s,
                      Rgba(1, 1, 1, 0.85f), t.RateQuestion);
  const float starW = 140 * s, left = a.x + (size.x - 5 * starW) / 2;
  for (int i = 0; i < korvanne::RateUs::StarsCount; ++i) {
    const ImVec2 p(left + static_cast<float>(i) * starW, a.y + 240 * s), bs(starW, starW);
    const std::string name = "Star" + std::to_string(i + 1);
    NoteControl(c.dl, ControlName(*rate, name), RectOf(p, bs));
    if (c.interactive && c.hits->Button(ControlName(*rate, name), RectOf(p, bs)))
      rate->Press(name, -1);
    // Read after the press above, so a star lit by it shows lit in the same frame.
    const bool on = rate->Stars[static_cast<size_t>(i)].StarIcon;
    StarShape(c.dl, p + bs * 0.5f, 56 * s, on ? Rgba(1.0f, 0.80f, 0.20f) : Rgba(0.3f, 0.27f, 0.22f),
              on ? Rgba(1, 0.95f, 0.7f) : Rgba(0.7f, 0.62f, 0.45f));
  }
  const ImVec2 bs(size.x / 2 - 75 * s, 110 * s);
  WindowButton(c, *rate, "Later", -1, a + ImVec2(50 * s, size.y - 150 * s), bs,
               Rgba(0.45f, 0.40f, 0.35f, 0.95f), t.Later, c.Large(), c.big);
  WindowButton(c, *rate, "Button", -1, a + ImVec2(size.x / 2 + 25 * s, size.y - 150 * s), bs,
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Rate, c.Large(), c.big);
}

}  // namespace korvanne::render::views
