/*
 * Fills the welcome-back form from two sources: the last session's production, which Initiate
 * re-reads each time it runs, and an offline report, which SetAway turns into text lines. The
 * constructor builds only the lines and subscribes Initiate to the advert count, so a change there
 * refreshes the amounts or closes the form once the production is gone. Press accepts what
 * WindowButtons and LotButtons offer and passes it to the advert, Follow, FollowSpend or Close.
 * Close and Discard both end the subscription; the difference is the rating check, which only
 * Close makes.
 */
#include "ui/IdleMining.h"

#include <algorithm>

#include "alchemy/RewardedAds.h"
#include "data/Localization.h"
#include "farming/Location.h"
#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "village/Village.h"

namespace korvanne {

IdleMining::IdleMining(GameManager& gm)
    : Container(gm), X2Ads(gm, AdsManager::placements::IdleResourcesX2, false), gm(gm) {
  X2Button.ADS = &X2Ads;
  // The callback holds this, so the form must stay at its address until Discard drops the
  // subscription.
  adverts_ = Subscription<>(gm.RewardedAds.AdsContainerCount, [this] { Initiate(); });
  // Opened at the end of an offline step, which has just told what it brought.
  SetAway(gm.TicksStatic.LastOffline);
}

void IdleMining::Initiate() {
  if (!open) return;
  const auto& made = gm.IdleMiningStatic.LastSessionResources;
  const bool production = FarmingEnd::NotEmpty(made);
  // Nothing to tell, or the doubling has just paid the production out.
  if ((!production && WhileAway.empty()) || (hadProduction_ && !production)) {
    Close();
    return;
  }
  // Set after the test above, which needs the value of the previous run: a form that had
  // production and now has none closes, while one that opened with lines alone stays.
  hadProduction_ = production;
  Container.ShowResources(made);
  X2Ads.Update();
  X2Button.ActivateButton(production && gm.AdsManager.CanUseX2);
  // The whole absence, not the twelve hours the village counted: a player back after three
  // days was not away for twelve hours.
  const double away =
      std::max<double>(gm.TicksStatic.LastSessionTime, gm.TicksStatic.LastOffline.awaySeconds);
  AwayTime.text = Fill(gm.UI_.Texts.AwayFor, "{time}",
                       TimeCalc::ConvertToTime(static_cast<float>(away), gm.UI_.Texts.Numbers));
  AwayCapped.text.clear();
  // Half a second of slack keeps an absence of almost exactly twelve hours from being called
  // capped.
  if (away > IdleMiningStatic::Hour12 + 0.5)
    AwayCapped.text = Fill(gm.UI_.Texts.AwayCapped, "{hours}",
                           std::to_string(static_cast<int>(IdleMiningStatic::Hour12 / 3600)));
  // The production goes to the upgrade it pays now, else to the nearest one.
  Spend.text.clear();
  // Without production Spend stays empty, and that hides the button and makes FollowSpend refuse,
  // whatever SpendOn still holds.
  if (production) {
    const UpgradeOutlook o = LookAhead(gm, gm.UI_.VillageUI.Nudge.Income());
    const UiTexts& t = gm.UI_.Texts;
    if (o.affordable) {
      SpendOn = *o.affordable;
      Spend.text = Fill(t.SpendOnUpgrade, "{name}", NextLevelName(gm, SpendOn));
    } else if (o.next) {
      SpendOn = *o.next;
      Spend.text = Fill(t.NextUpgrade, "{name}", NextLevelName(gm, SpendOn));
    }
  }
}

// Replaces the old lines. A count of zero gives no line, and the order here is the lot order that
// Follow and LotTexts index.
void IdleMining::SetAway(const OfflineReport& r) {
  const UiTexts& t = gm.UI_.Texts;
  WhileAway.clear();
  auto line = [this](std::string text, Go go) {
    WhileAway.push_back({TextView{std::move(text)}, go});
  };
  if (r.energyRestored > 0)
    line(Fill(t.EnergyRestoredN, "{n}", std::to_string(r.energyRestored)), Go::Run);
  if (r.raidsReturned > 0)
    line(Fill(t.RaidsBackN, "{n}", std::to_string(r.raidsReturned)), Go::Raids);
  if (r.raidsOffered > 0)
    line(Fill(t.RaidsOfferedN, "{n}", std::to_string(r.raidsOffered)), Go::Raids);
  // One line per ready potion; potion 2 takes its name from text 11321 + 20 = 11341.
  for (int p : r.potionsReady)
    line(Fill(t.PotionReadyN, "{name}", gm.Localization.GetText(11321 + 10 * p)), Go::Alchemy);
  // Lock picks open the chests found on runs.
  if (r.lockPicksMade > 0)
    line(Fill(t.LockPicksMadeN, "{n}", std::to_string(r.lockPicksMade)), Go::Run);
}

bool IdleMining::Follow(int i) {
  if (!open || i < 0 || i >= static_cast<int>(WhileAway.size())) return false;
  // Copied out first, because the line goes away with the form.
  const Go go = WhileAway[i].go;
  // Closing may remove this form (the rating prompt prunes closed ones): nothing of it after.
  GameManager& g = gm;
  Close();
  switch (go) {
    case Go::Run:
      g.UI_.SwitchGameMode.StartGame();
      break;
    case Go::Raids:
      g.UI_.OpenRaids(-1);
      break;
    case Go::Alchemy:
      g.UI_.OpenAlchemy();
      break;
    case Go::Upgrade:
      break;
  }
  return true;
}

bool IdleMining::FollowSpend() {
  if (!open || Spend.text.empty()) return false;
  const Building b = SpendOn;
  GameManager& g = gm;  // as in Follow
  Close();
  // The form is already closed here, so a false from this point on means only that no panel was
  // opened.
  VillageClicker* k = g.LocationControll_.VillageControll.VillageButtons.Find(b);
  if (!k) return false;
  if (!k->opened) k->Clicked();
  k->OpenTabGeneral();
  return true;
}

void IdleMining::Close() {
  // Ends a repeated call before it can ask for the rating check again. That check stays last
  // because it may remove this form.
  if (!open) return;
  Discard();
  gm.NotificationsControll.CheckRateUs();
}

void IdleMining::Discard() {
  adverts_.Reset();
  TemplateWindow::Close();
}

// Keeps the advert state current between runs of Initiate, so the doubling button can change its
// look while the form is shown.
void IdleMining::Update(float) {
  if (open) X2Ads.Update();
}

std::vector<std::string> IdleMining::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {t.WelcomeBack, AwayTime.text};
  if (!AwayCapped.text.empty()) texts.push_back(AwayCapped.text);
  if (hadProduction_) {
    texts.push_back(t.WorkersMade);
    AppendResourceTexts(texts, Container, t);
  }
  if (!Spend.text.empty()) texts.push_back(Spend.text);
  if (!WhileAway.empty()) {
    texts.push_back(t.WhileAway);
    for (const Line& l : WhileAway) texts.push_back(l.text.text);
  }
  return texts;
}

int IdleMining::WindowLots() const {
  return static_cast<int>(WhileAway.size());
}

std::vector<std::string> IdleMining::LotTexts(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  return {WhileAway[lot].text.text};
}

std::vector<ButtonState> IdleMining::LotButtons(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  return {{"Go", Look::Active}};
}

std::vector<ButtonState> IdleMining::WindowButtons() const {
  std::vector<ButtonState> b;
  // The doubling offer shows while doubling is allowed; it waits for a loaded advert.
  if (X2Button.ActiveState) b.push_back({"X2Button", X2Ads.ADS ? Look::Advert : Look::Inactive});
  if (!Spend.text.empty()) b.push_back({"Spend", Look::Active});
  b.push_back({"Close", Look::Active});
  return b;
}

bool IdleMining::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "X2Button") {
    // The form stays open; the advert count's signal brings Initiate back to show the result.
    X2Ads.TryWatch();
    return true;
  }
  if (button == "Go") return Follow(lot);
  if (button == "Spend") return FollowSpend();
  Close();
  return true;
}

}  // namespace korvanne
