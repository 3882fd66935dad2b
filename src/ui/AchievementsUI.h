#pragma once
// The achievements window, opened from the village HUD: a grid of badges, the unlocked ones
// with the day they came, the locked ones with how far the record is ("37 / 100").
#include <string>
#include <vector>

#include "ui/TemplateWindow.h"

namespace korvanne {

class GameManager;

class AchievementsUI : public TemplateWindow {
 public:
  explicit AchievementsUI(GameManager& gm) : gm(gm) {}

  struct Badge {
    std::string name, description;
    std::string progress;  // "37 / 100" while locked, the unlock mark once unlocked
    float fill = 0;        // 0..1
    bool unlocked = false;
  };
  std::string Title;
  std::vector<Badge> Badges;
  float scrollOffset = 0, scrollPosition = 1;

  // Reads the record and the unlock times again; every frame while open.
  void Setup();
  void Update(float dt) override;

  std::string WindowName() const override { return "AchievementsUI"; }
  std::vector<std::string> WindowTexts() const override { return {Title}; }
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return static_cast<int>(Badges.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

// "12 / 38": the unlocked achievements of all, as the HUD button shows them.
std::string AchievementsCount(const GameManager& gm);
// The name, the description and the progress of one achievement in the player's language.
std::string AchievementName(const GameManager& gm, size_t index);
std::string AchievementDescription(const GameManager& gm, size_t index);
std::string AchievementProgress(const GameManager& gm, size_t index);

}  // namespace korvanne
