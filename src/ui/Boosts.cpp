/*
 * Keeps the looks and labels of the advert button and the free-boost button, and runs the panel
 * that counts a reward up towards its double. The advert button is polled through Update, while
 * the boost button follows a signal after Start. The panel is driven by a sequence that Setup
 * starts and Close stops.
 */
#include "ui/Boosts.h"

#include <algorithm>
#include <cmath>

#include "alchemy/Alchemy.h"
#include "game/GameManager.h"
#include "record/Data.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

// While a village boost runs, ADS and NoADS are both off, and ADSboosted is on only for a button
// that has that look. The label is chosen last because it depends on these flags.
void ADSButton::Update() {
  using P = AdsManager::placements;
  switch (placement) {
    case P::rewardedVideo:
      if (gm.Data.Record().VillageBoost > 0) {
        ADS = NoADS = false;
        ADSboosted = hasBoostedForm;
        BoostedTime.text =
            TimeCalc::ConvertToTime(gm.Data.Record().VillageBoost, gm.UI_.Texts.Numbers);
      } else {
        ADS = gm.RewardedAds.isLoaded();
        NoADS = !ADS;
        ADSboosted = false;
      }
      break;
    case P::ResourcesX2:
    case P::IdleResourcesX2: {  // both double a tally, while doubling is allowed
      const bool ok = gm.RewardedAds.isLoaded() && gm.AdsManager.CanUseX2;
      ADS = ok;
      NoADS = !ok;
      ADSboosted = false;
      break;
    }
  }
  const UiTexts& t = gm.UI_.Texts;
  Label.text = ADSboosted ? t.VillageBoost + "\n" + BoostedTime.text
               : ADS      ? t.AdvertTime
                          : t.NoAdvert;
}

// Doesn't look at ADS itself; the alchemy window checks the button's look before calling it.
void ADSButton::TryWatch() {
  gm.RewardedAds.ShowReward(placement);
}

void BoostButton::Start() {
  subscription_ = Subscription<>(gm.BoostStatic.BoostsContainerCount, [this] { UpdateTimers(); });
  UpdateTimers();
}

void BoostButton::UpdateTimers() {
  const auto& b = gm.BoostStatic;
  WaitTime.text =
      TimeCalc::ConvertToTime(static_cast<float>(b.curBoostCooldown), gm.UI_.Texts.Numbers);
  BoostTime.text =
      TimeCalc::ConvertToTime(static_cast<float>(b.curBoostTime), gm.UI_.Texts.Numbers);
  // The signs give exactly one state. A boost time of 0 still counts as active; -1 with a cooldown
  // of 40 is Inactive, and -1 for both is Ready.
  Active = b.curBoostTime >= 0;
  Inactive = b.curBoostTime < 0 && b.curBoostCooldown >= 0;
  Ready = b.curBoostTime < 0 && b.curBoostCooldown < 0;
  const UiTexts& t = gm.UI_.Texts;
  Label.text = Active  ? t.FreeBoostActive + "\n" + BoostTime.text
               : Ready ? t.FreeBoostReady
                       : t.FreeBoostWait + "\n" + WaitTime.text;
}

void BoostButton::ClickGetBoost() {
  gm.Boosts_.CheckBoost(true);
}

void X2Complete::Setup(const std::vector<float>& resources) {
  isShow = true;
  // The tally has to be in place before the sequence starts, since CountUp reads it through
  // SetResources.
  tally = resources;
  count_ = gm.Scheduler().Start(CountUp());
}

Sequence X2Complete::CountUp() {
  float t = 0;
  SetResources(0);
  while (true) {
    co_await NextFrame{};
    // The factor 0.5 stretches the run of t from 0 to 1 over two seconds of game time.
    t += gm.GameTime.DeltaTime * 0.5f;
    if (t >= 1) break;
    SetResources(t);
  }
}

void X2Complete::SetResources(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Eases in and out: t = 0.25 gives k = 0.15625, so a tally of 10 shows 11.5625 rounded to 12; t
  // = 0.5 gives 15.
  const float k = 3 * t * t - 2 * t * t * t;
  std::vector<float> shown(tally.size());
  for (size_t i = 0; i < tally.size(); ++i) {
    const float v = tally[i];
    shown[i] = std::nearbyint(v + (2 * v - v) * k);  // ties to even in the default mode
  }
  Container.ShowResources(shown);
}

std::vector<std::string> X2Complete::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {t.Doubled};
  AppendResourceTexts(texts, Container, t);
  return texts;
}

bool X2Complete::Press(const std::string& button, int lot) {
  // The panel has no lots, so a press that names one is refused, as is any press after closing.
  if (destroyed || button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

void X2Complete::Close() {
  isShow = false;
  count_.Stop();
  destroyed = true;
}

}  // namespace korvanne
