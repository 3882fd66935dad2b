/*
 * Draws the desktop's test advert while one is showing and passes a skip back to the advert
 * service. The countdown itself is kept by the service; this code only reads it each time it
 * draws.
 */
#include <cmath>
#include <string>

#include "alchemy/RewardedAds.h"
#include "game/GameManager.h"
#include "platform/Adverts.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

// The desktop's test advert: a countdown over everything, then the reward; it can be skipped.
void Advert(Canvas& c, GameManager& gm) {
  auto* ad = dynamic_cast<DesktopAdvertService*>(&gm.RewardedAds.Service());
  // The cast gives null for any other advert service, and then nothing is drawn.
  if (!ad || !ad->Showing()) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  Backdrop(c, "Advert", 0.0f);
  c.dl->AddRectFilled(ImVec2(0, 0), ImVec2(c.W, c.H), Rgba(0.05f, 0.05f, 0.08f, 0.92f));
  TextCentered(c.dl, c.Title(), c.huge, ImVec2(c.W / 2, c.H * 0.4f), Rgba(1, 1, 1), t.TestAdvert);
  // Rounded up, so 0.2 seconds left still reads as 1 and not 0.
  TextCentered(
      c.dl, c.Large(), c.big, ImVec2(c.W / 2, c.H * 0.47f), Rgba(1, 1, 1, 0.8f),
      t.RewardIn + " " + TimeCalc::ConvertToTime(std::ceil(ad->CountdownLeft()), t.Numbers));
  if (Button(c, "Advert.Skip", ImVec2(c.W / 2 - 200 * s, c.H * 0.6f), ImVec2(400 * s, 100 * s),
             Rgba(0.5f, 0.3f, 0.3f, 0.95f), t.SkipAdvert, c.Regular(), c.fs))
    ad->Answer(false);
}

}  // namespace korvanne::render::views
