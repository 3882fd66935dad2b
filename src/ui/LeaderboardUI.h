#pragma once
// The leaderboard window: the player's own line and the nine rivals, the last slot first.
#include <string>
#include <vector>

#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;

class LeaderboardLot {
 public:
  int ID = -1;  // rival index in Save.Enemies
  // The line's position in the list, from 1: the rivals as the list ranks them.
  TextView Row;
  TextView UserPlace, UserName, UserScore;
  void Setup(GameManager& gm, int id);
};

class LeaderboardContainer {
 public:
  std::vector<LeaderboardLot> Lots;
  float Scroll = 1.0f;  // the list's vertical normalized position; 1 is the top
  void ClearOld() { Lots.clear(); }
  void SetupLeaderboard(GameManager& gm);
  void Setup(GameManager& gm) {
    ClearOld();
    SetupLeaderboard(gm);
  }

 private:
  int count_ = 0;
};

class LeaderboardUI : public TemplateWindow {
 public:
  explicit LeaderboardUI(GameManager& gm);
  TextView Title;
  TextView UserPlace, UserName, UserScore;
  LeaderboardContainer Container;

  void Setup();
  // "Offline" while the game services cannot be reached, else empty; follows them while open.
  std::string StatusText() const;

  std::string WindowName() const override { return "LeaderboardUI"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return static_cast<int>(Container.Lots.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

// The button that opens the leaderboard; it stands on the map, beside the rivals.
class LeaderboardWindowOpen {
 public:
  explicit LeaderboardWindowOpen(GameManager& gm) : gm(gm) {}
  void OpenLeaderBoard();

 private:
  GameManager& gm;
};

}  // namespace korvanne
