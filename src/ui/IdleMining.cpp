#include "ui/IdleMining.h"

#include "alchemy/RewardedAds.h"
#include "core/GameManager.h"
#include "core/TicksStatic.h"
#include "data/Localization.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "village/Village.h"

namespace korvanne {

IdleMining::IdleMining(GameManager& gm)
    : Container(gm), X2Ads(gm, AdsManager::placements::IdleResourcesX2, false), gm(gm) {
  X2Button.ADS = &X2Ads;
  adverts_ = Subscription<>(gm.RewardedAds.AdsContainerCount, [this] { Initiate(); });
  // The form opens in the middle of the offline step; the rest of what that step brought
  // follows at its end.
  step_ = gm.TicksStatic.OfflineStep;
  offline_ = Subscription<>(gm.TicksStatic.OfflineContainerCount, [this] {
    if (this->gm.TicksStatic.LastOffline.step == step_) SetAway(this->gm.TicksStatic.LastOffline);
    offline_.Reset();
  });
}

void IdleMining::Initiate() {
  if (!open) return;
  const auto& made = gm.IdleMiningStatic.LastSessionResources;
  if (!FarmingEnd::NotEmpty(made)) {
    Close();
    return;
  }
  Container.ShowResources(made);
  X2Ads.Update();
  X2Button.ActivateButton(gm.AdsManager.CanUseX2);
  AwayTime.text =
      Fill(gm.UI_.Texts.AwayFor, "{time}",
           TimeCalc::ConvertToTime(gm.TicksStatic.LastSessionTime, gm.UI_.Texts.Numbers));
}

void IdleMining::SetAway(const OfflineReport& r) {
  const UiTexts& t = gm.UI_.Texts;
  WhileAway.clear();
  auto line = [this](std::string text) { WhileAway.push_back(TextView{std::move(text)}); };
  if (r.energyRestored > 0) line(Fill(t.EnergyRestoredN, "{n}", std::to_string(r.energyRestored)));
  if (r.raidsReturned > 0) line(Fill(t.RaidsBackN, "{n}", std::to_string(r.raidsReturned)));
  for (int p : r.potionsReady)
    line(Fill(t.PotionReadyN, "{name}", gm.Localization.GetText(11321 + 10 * p)));
  if (r.lockPicksMade > 0) line(Fill(t.LockPicksMadeN, "{n}", std::to_string(r.lockPicksMade)));
}

void IdleMining::Close() {
  if (!open) return;
  Discard();
  gm.NotificationsControll.CheckRateUs();
}

void IdleMining::Discard() {
  adverts_.Reset();
  offline_.Reset();
  TemplateWindow::Close();
}

void IdleMining::Update(float) {
  if (open) X2Ads.Update();
}

std::vector<std::string> IdleMining::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {t.WelcomeBack, AwayTime.text, t.WorkersMade};
  AppendResourceTexts(texts, Container, t);
  if (!WhileAway.empty()) {
    texts.push_back(t.WhileAway);
    for (const TextView& l : WhileAway) texts.push_back(l.text);
  }
  return texts;
}

std::vector<ButtonState> IdleMining::WindowButtons() const {
  std::vector<ButtonState> b;
  // The doubling offer shows while doubling is allowed; it waits for a loaded advert.
  if (X2Button.ActiveState) b.push_back({"X2Button", X2Ads.ADS ? Look::Advert : Look::Inactive});
  b.push_back({"Close", Look::Active});
  return b;
}

bool IdleMining::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "X2Button")
    X2Ads.TryWatch();
  else
    Close();
  return true;
}

}  // namespace korvanne
