#pragma once
// The welcome-back summary: what the workers made while the player was away, with the offer to
// double it for an advert, and what else the absence brought (energy, raids, potions, lock
// picks).
#include <string>
#include <vector>

#include "data/Enums.h"
#include "kit/Signal.h"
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
  TextView AwayTime;    // "You were away for 02 hrs  00 sec"
  TextView AwayCapped;  // under it, after an absence longer than the village works alone
  // Where a line of the summary takes the player: a run, a building window, or the panel of
  // the upgrade the resources go to.
  enum class Go { Run, Raids, Alchemy, Upgrade };
  struct Line {
    TextView text;
    Go go = Go::Run;
  };
  std::vector<Line> WhileAway;  // one line per other thing the absence brought
  // Under the production: the upgrade it can go to (hidden with none).
  TextView Spend;
  Building SpendOn = Building::Sawmill;

  // Re-reads the production and the rest of the absence; closes at once when nothing is left
  // to tell (after a doubling paid the production out, too).
  void Initiate();
  void SetAway(const OfflineReport& report);
  // Closes the summary and takes the player where the line's gain is used.
  bool Follow(int line);
  bool FollowSpend();
  void Close() override;
  // Removed for a newer summary: not the player's answer, so no rating prompt.
  void Discard();
  void Update(float dt) override;

  std::string WindowName() const override { return "IdleMining"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  // One lot per line of what else the absence brought; its "Go" follows it.
  int WindowLots() const override;
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
  bool hadProduction_ = false;
  Subscription<> adverts_;
};

}  // namespace korvanne
