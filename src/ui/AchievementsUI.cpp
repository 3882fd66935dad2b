/*
 * Fills the achievements screen from the game's live state. Setup rebuilds the title and one badge
 * per definition through the text helpers, and Update simply runs it again, so new progress or
 * unlocks show at the next call. LotTexts reads the badges Setup left, where a lot number is the
 * achievement's index.
 */
#include "ui/AchievementsUI.h"

#include "data/Localization.h"
#include "game/GameManager.h"
#include "progression/Achievements.h"
#include "record/Data.h"
#include "ui/Counters.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

namespace {

// Counts read whole, grouped as the descriptions write their targets ("640 / 1,000"); only
// the largest are shortened.
std::string Amount(const GameManager& gm, int64_t v) {
  const NumberFormat& f = gm.UI_.Texts.Numbers;
  if (v < 0 || v >= 100'000) return CountSteps::Convert(static_cast<float>(v), f);
  std::string digits = std::to_string(v);
  // Where the comma is the decimal sign, a space groups the digits so the two cannot be confused.
  const char* group = f.decimal == "," ? " " : ",";
  // Works from the right, so positions still to come do not shift: 12345 gets its separator at 2
  // and becomes "12,345"; 640 stays whole.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, group);
  return digits;
}

}  // namespace

std::string AchievementsCount(const GameManager& gm) {
  return std::to_string(gm.Achievements.UnlockedCount()) + " / " +
         std::to_string(Achievements::All().size());
}

std::string AchievementName(const GameManager& gm, size_t index) {
  // Texts lie in pairs by index: achievement 3 has its name at TextBase + 6 and its description at
  // + 7, so reordering definitions means reordering texts.
  return gm.Localization.GetText(Achievements::TextBase + 2 * static_cast<int>(index));
}

std::string AchievementDescription(const GameManager& gm, size_t index) {
  return gm.Localization.GetText(Achievements::TextBase + 2 * static_cast<int>(index) + 1);
}

std::string AchievementProgress(const GameManager& gm, size_t index) {
  const AchievementDef& def = Achievements::All().at(index);
  return Amount(gm, Achievements::Progress(gm.Data.Record(), def)) + " / " + Amount(gm, def.target);
}

void AchievementsUI::Setup() {
  const UiTexts& t = gm.UI_.Texts;
  Title = Fill(Fill(t.AchievementsTitle, "{n}", std::to_string(gm.Achievements.UnlockedCount())),
               "{total}", std::to_string(Achievements::All().size()));
  const auto& all = Achievements::All();
  Badges.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    Badge& b = Badges[i];
    b.name = AchievementName(gm, i);
    b.description = AchievementDescription(gm, i);
    const auto at = gm.Achievements.UnlockedAt(i);
    b.unlocked = at.has_value();
    const int64_t progress = Achievements::Progress(gm.Data.Record(), all[i]);
    // An unlocked badge is full whatever its counter says; otherwise 640 of 1,000 gives 0.64.
    b.fill = b.unlocked ? 1.0f : static_cast<float>(progress) / static_cast<float>(all[i].target);
    b.progress = b.unlocked ? t.AchievementDone : AchievementProgress(gm, i);
  }
}

void AchievementsUI::Update(float) {
  Setup();
}

std::vector<std::string> AchievementsUI::LotTexts(int lot) const {
  if (lot < 0 || static_cast<size_t>(lot) >= Badges.size()) return {};
  const Badge& b = Badges[static_cast<size_t>(lot)];
  return {b.name, b.description, b.progress};
}

bool AchievementsUI::Press(const std::string& button, int lot) {
  // Only a press outside the lots, with a negative lot, can close the screen.
  if (button != "Close" || lot >= 0) return false;
  Close();
  return true;
}

}  // namespace korvanne
