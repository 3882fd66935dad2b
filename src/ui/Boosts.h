#pragma once
// The timed-boost button, the advert buttons and the doubled-reward panel.
#include <vector>

#include "alchemy/RewardedAds.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "ui/Counters.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;

class ADSButton {
 public:
  ADSButton(GameManager& gm, AdsManager::placements placement, bool hasBoosted)
      : placement(placement), hasBoostedForm(hasBoosted), gm(gm) {}
  AdsManager::placements placement;
  bool shown = true;  // the button itself (a ButtonControll may hide it)
  bool ADS = false;
  bool NoADS = true;
  bool ADSboosted = false;
  bool hasBoostedForm;  // the village boost look exists on this button
  TextView BoostedTime;
  TextView Label;  // what the button says in its present look

  void Update();  // every frame while shown
  void TryWatch();

 private:
  GameManager& gm;
};

class BoostButton {
 public:
  explicit BoostButton(GameManager& gm) : gm(gm) {}
  bool Inactive = false, Ready = false, Active = false;
  TextView WaitTime, BoostTime;
  // What the button says: what a press gives while ready, the time left or to wait otherwise.
  TextView Label;

  void Start();  // subscribes for the whole game
  void UpdateTimers();
  void ClickGetBoost();

 private:
  GameManager& gm;
  Subscription<> subscription_;
};

class X2Complete : public Window {
 public:
  X2Complete(GameManager& gm, bool& isShow) : isShow(isShow), Container(gm), gm(gm) {}
  bool& isShow;  // shared by every instance, as the tutorial reads it
  ResourcesShow Container;
  std::vector<float> tally;
  bool destroyed = false;

  void Setup(const std::vector<float>& resources);
  void SetResources(float t);
  void Close();
  bool Animating() const { return count_.Running(); }

  std::string WindowName() const override { return "X2Complete"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { Close(); }

 private:
  Sequence CountUp();
  GameManager& gm;
  SequenceHandle count_;
};

}  // namespace korvanne
