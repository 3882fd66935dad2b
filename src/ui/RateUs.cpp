/*
 * Asks the player for a star rating and opens the store page for a high one. Selecting a star
 * unlocks the confirm button; Rate and Later both end the window by setting destroyed, after which
 * Press refuses everything.
 */
#include "ui/RateUs.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "record/Data.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

bool OpenStorePage(GameManager& gm) {
  const std::string link = gm.Setting(kStorePageSetting, kStorePageDefault);
  if (!IsWebAddress(link)) {
    gm.Log().Error("The store page setting is not a web address; nothing opened");
    return false;
  }
  // A platform may have no opener, which is logged and reported as false like a bad address.
  IUrlOpener* opener = gm.PlatformServices().urlOpener;
  if (!opener) {
    gm.Log().Warning("Nothing here opens web pages: " + link);
    return false;
  }
  return opener->OpenURL(link);
}

RateUs::RateUs(GameManager& gm) : gm(gm) {
  Button.ActivateButton(false);
}

void RateUs::SelectStar(int rate) {
  _rate = rate;
  // A rating of 3 lights indices 0 to 2 and darkens the rest, so a lower choice can replace a
  // higher one.
  for (int i = 0; i < StarsCount; ++i) Stars[static_cast<size_t>(i)].StarIcon = i < rate;
  Button.ActivateButton(true);
}

void RateUs::Rate() {
  // Recorded for any rating, while only 4 stars and up open the page.
  gm.Data.MarkWatched("WatchedRate");
  if (_rate > 3) OpenStorePage(gm);
  destroyed = true;
}

void RateUs::Later() {
  destroyed = true;
}

std::vector<std::string> RateUs::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  return {t.RateTitle, t.RateQuestion};
}

std::vector<ButtonState> RateUs::WindowButtons() const {
  std::vector<ButtonState> b;
  for (int i = 1; i <= StarsCount; ++i) b.push_back({"Star" + std::to_string(i), Look::Active});
  b.push_back({"Button", Button.ActiveState ? Look::Active : Look::Inactive});
  b.push_back({"Later", Look::Active});
  return b;
}

bool RateUs::Press(const std::string& button, int lot) {
  ButtonState state;
  if (destroyed || !FindButton(*this, button, lot, state) || state.look == Look::Inactive)
    return false;
  // The remaining names are the stars, whose last character is the rating: Star4 gives 4. This
  // holds only while StarsCount stays below 10.
  if (button == "Button")
    Rate();
  else if (button == "Later")
    Later();
  else
    SelectStar(button.back() - '0');
  return true;
}

}  // namespace korvanne
