/*
 * Copies the player's line and the rivals from the save into text fields when Setup runs; later
 * score changes show only after another Setup. The connection status is the exception: WindowTexts
 * asks the services for it on each call.
 */
#include "ui/LeaderboardUI.h"

#include "game/GameManager.h"
#include "online/Online.h"
#include "record/Data.h"
#include "ui/Counters.h"
#include "ui/UI.h"

namespace korvanne {

void LeaderboardLot::Setup(GameManager& gm, int id) {
  ID = id;
  const auto& enemies = gm.Data.Record().Enemies;
  // A bad index leaves the texts as they were, though ID is already set.
  if (id < 0 || id >= static_cast<int>(enemies.size())) return;
  const Enemy& e = enemies[static_cast<size_t>(id)];
  UserPlace.text = e.UserId;
  UserName.text = e.Name;
  UserScore.text = CountSteps::Convert(static_cast<float>(e.Score), gm.UI_.Texts.Numbers);
}

// Appends to Lots, so ClearOld has to run first, as Container.Setup does.
void LeaderboardContainer::SetupLeaderboard(GameManager& gm) {
  count_ = static_cast<int>(gm.Data.Record().Enemies.size());
  for (int i = 0; i < count_; ++i) {
    LeaderboardLot& lot = Lots.emplace_back();
    // With nine rivals, i = 0 puts rival 8 on row 1 and i = 8 puts rival 0 on row 9.
    lot.Setup(gm, count_ - 1 - i);  // the last slot first
    lot.Row.text = std::to_string(i + 1);
  }
}

LeaderboardUI::LeaderboardUI(GameManager& gm) : gm(gm) {
  Title.text = gm.UI_.Texts.Leaderboard;
  UserPlace.text = gm.UI_.Texts.You;  // the template's own text
}

void LeaderboardUI::Setup() {
  const std::string name = gm.GameServicesManager.Services().PlayerName();
  UserName.text = name.empty() ? "Player" : name;
  UserScore.text = std::to_string(gm.Data.Record().Score);
  Container.Setup(gm);
}

std::string LeaderboardUI::StatusText() const {
  return gm.GameServicesManager.Services().Unreachable() ? gm.UI_.Texts.Offline : "";
}

std::vector<std::string> LeaderboardUI::WindowTexts() const {
  std::vector<std::string> texts{Title.text, UserPlace.text, UserName.text, UserScore.text};
  if (std::string status = StatusText(); !status.empty()) texts.push_back(status);
  return texts;
}

std::vector<std::string> LeaderboardUI::LotTexts(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  const LeaderboardLot& l = Container.Lots[static_cast<size_t>(lot)];
  return {l.Row.text, l.UserPlace.text, l.UserName.text, l.UserScore.text};
}

bool LeaderboardUI::Press(const std::string& button, int lot) {
  // Close belongs to the window, so a press that names a lot is refused.
  if (!open || button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

void LeaderboardWindowOpen::OpenLeaderBoard() {
  gm.UI_.OpenLeaderboard();
}

}  // namespace korvanne
