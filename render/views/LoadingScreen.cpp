/*
 * Paints the loading screen anew on each call from the preloader's state, and does nothing while
 * it has no form. Input is settled before drawing: with the button up, the whole window is one hit
 * area that leads to Click, otherwise the same area is only blocked. One alpha runs through sky,
 * hills, sun and texts, so they fade out together.
 */
#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

// The loading screen covers everything; while its button is up a tap anywhere starts the game.
void LoadingScreen(Canvas& c, GameManager& gm) {
  auto& pre = gm.UI_.Preloader;
  if (!pre.Form) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s, W = c.W, H = c.H;
  float alpha = 1.0f;
  // Alpha stays 1 until "End" plays, then falls evenly: a quarter of the way through the fade it
  // is 0.75. The clamp holds it at 0 once the age passes the fade time.
  if (pre.Animator.last == "End")
    alpha = std::clamp(
        1.0f - pre.Animator.age / gm.UI_.Settings.AnimationTime(korvanne::LoadingScreen::FadeTime),
        0.0f, 1.0f);
  NoteLayer();
  if (pre.Button) {
    if (c.hits->Button("LoadingScreen.Button", {{0, 0}, {W, H}})) pre.Click();
  } else {
    c.hits->Block("LoadingScreen", {{0, 0}, {W, H}});
  }
  ImDrawList* dl = c.dl;
  dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(W, H), Rgba(0.36f, 0.60f, 0.86f, alpha),
                              Rgba(0.36f, 0.60f, 0.86f, alpha), Rgba(0.40f, 0.66f, 0.30f, alpha),
                              Rgba(0.40f, 0.66f, 0.30f, alpha));
  // Rolling hills and a little sun.
  for (int i = 0; i < 3; ++i)
    dl->AddCircleFilled(ImVec2(W * (0.1f + 0.4f * i), H * 0.95f), W * 0.45f,
                        Rgba(0.30f + 0.05f * i, 0.55f + 0.04f * i, 0.25f, alpha), 48);
  dl->AddCircleFilled(ImVec2(W * 0.78f, H * 0.18f), 70 * s, Rgba(1.0f, 0.92f, 0.55f, alpha));
  TextCentered(dl, c.Title(), 120 * s, ImVec2(W / 2, H * 0.38f), Rgba(1, 1, 1, alpha), t.GameName);
  TextCentered(dl, c.Large(), c.big, ImVec2(W / 2, H * 0.45f), Rgba(1, 1, 1, 0.85f * alpha),
               t.Tagline);
  if (pre.Button) {
    // The sine swings the factor between 0.2 and 1.0, about once in 1.6 seconds; reduced motion
    // holds it at 1.
    const float pulse = c.reducedMotion
                            ? 1.0f
                            : 0.6f + 0.4f * std::sin(static_cast<float>(ImGui::GetTime()) * 4.0f);
    TextCentered(dl, c.Large(), c.big, ImVec2(W / 2, H * 0.62f), Rgba(1, 1, 1, pulse * alpha),
                 t.TapToStart);
  }
}

}  // namespace korvanne::render::views
