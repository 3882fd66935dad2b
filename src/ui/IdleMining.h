#pragma once
// The welcome-back summary: what the workers made while the player was away, with the offer to
// double it for an advert, and what else the absence brought (energy, raids, potions, lock
// picks).
#include <string>
#include <vector>

#include "core/Signal.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/TemplateWindow.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;
struct OfflineReport;

class IdleMining : public TemplateWindow {
 public:
  explicit IdleMining(GameManager& gm);
  ResourcesShow Container;  // the workers' production
  ADSButton X2Ads;
  ButtonControll X2Button;
  TextView AwayTime;                // "You were away for 02 hrs  00 sec"
  std::vector<TextView> WhileAway;  // one line per other thing the absence brought

  // Re-reads the production; closes at once when there is none (after a doubling, too).
  void Initiate();
  void SetAway(const OfflineReport& report);
  void Close() override;
  // Removed for a newer summary: not the player's answer, so no rating prompt.
  void Discard();
  void Update(float dt) override;

  std::string WindowName() const override { return "IdleMining"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
  int step_ = 0;  // the offline step that opened it
  Subscription<> adverts_, offline_;
};

}  // namespace korvanne
