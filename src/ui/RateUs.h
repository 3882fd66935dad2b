#pragma once
// The rating prompt: five stars, a confirm button that is live once a star is chosen, and a
// later button. More than three stars sends the player to the game's store page.
#include <array>
#include <string>
#include <vector>

#include "ui/Counters.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;

// Opens the store page of the build settings ("store.page_url") with the system's URL opener;
// false, with a log line, when the link is not a web address or nothing can open it.
bool OpenStorePage(GameManager& gm);
inline constexpr const char* kStorePageSetting = "store.page_url";
inline constexpr const char* kStorePageDefault =
    "https://play.google.com/store/apps/details?id=invalid.korvanne.korvanne";

class RateUs : public Window {
 public:
  static constexpr int StarsCount = 5;
  explicit RateUs(GameManager& gm);

  struct Star {
    bool StarIcon = false;  // the filled star shows
  };
  std::array<Star, StarsCount> Stars;
  int _rate = 0;  // the stars chosen; 0 until one is
  ButtonControll Button;
  bool destroyed = false;

  void SelectStar(int rate);
  void Rate();
  void Later();

  // Star buttons "Star1" to "Star5", the confirm button "Button" and "Later".
  std::string WindowName() const override { return "RateUs"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { Later(); }

 private:
  GameManager& gm;
};

}  // namespace korvanne
