/*
 * Feeds the farming HUD from game state, partly through signals and partly by polling. Experience
 * and level signals refresh the instrument buttons, while timers, the rage meter and views tied to
 * world objects are recomputed in their Update methods. The run-result panel reads the last tally,
 * closes itself when nothing was gathered, and only marks itself destroyed, leaving removal to its
 * owner. Unlock toasts run as scheduler sequences, one that ends the toast and one that slides it
 * upward.
 */
#include "ui/FarmingViews.h"

#include <algorithm>
#include <cmath>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "farming/Chests.h"
#include "farming/ElementsMapper.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "progression/ExpirienceController.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"

namespace korvanne {

// The weights 0.3 and 0.7 add up to 1, so the curve runs exactly from 0 to 1. Halfway, 1 - 0.25 *
// 0.3 - 0.5 * 0.7 gives 0.575, slightly ahead of a straight line. Clamping keeps experience
// outside the level's range from over- or underfilling the bar.
float LvlProgressCurve(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 1.0f - (1.0f - x) * (1.0f - x) * 0.3f - (1.0f - x) * 0.7f;  // a gentle ease-out
}

// Subscriptions are stored before the setters run, so a signal raised by them already finds this
// button listening. The callbacks capture this, so the button must stay at its address while
// subscribed.
void MiningButtonControll::Initiate() {
  auto& xp = gm.ExpirienceController;
  expSub_ = Subscription<>(xp.MiningExpCount, [this] { UpdateExp(); });
  lvlSub_ = Subscription<>(xp.MiningLVLCount, [this] { UpdateLVL(); });
  xp.SetExp(Instrument, xp.GetExp(Instrument), false);
  xp.SetLVL(Instrument, xp.GetLVL(Instrument));
}

void MiningButtonControll::Setup() {
  UpdateExp();
  UpdateLVL();
}

void MiningButtonControll::UpdateExp() {
  static const std::vector<LVLStatic> kNone;
  const auto& table = gm.ItemMapper.Data ? gm.ItemMapper.Data->LVL : kNone;
  const int L = gm.ExpirienceController.GetLVL(Instrument);
  const float e = gm.ExpirienceController.GetExp(Instrument);
  // The level table has a row past every reachable level; a short table shows an empty fill
  // rather than reading past its end.
  if (L >= 0 && static_cast<size_t>(L) + 1 < table.size()) {
    // Experience is a running total, so the fill is measured between this level's threshold and
    // the next. With thresholds 100 and 200, 150 experience gives 0.5, which the curve turns into
    // 0.575. Equal thresholds would divide by zero and show a full bar instead.
    const int from = table[static_cast<size_t>(L)].GetLVL(Instrument);
    const int to = table[static_cast<size_t>(L) + 1].GetLVL(Instrument);
    LVLprogress.fillAmount = to != from ? LvlProgressCurve((e - static_cast<float>(from)) *
                                                           (1.0f / static_cast<float>(to - from)))
                                        : 1.0f;
  } else {
    LVLprogress.fillAmount = 0.0f;
  }
  const bool capped = gm.ExpirienceController.GetLimitetExp(Instrument);
  LVL.color = AvailableColors[capped ? 0 : 1];
  Limited = capped;
}

void MiningButtonControll::UpdateLVL() {
  const int L = gm.ExpirienceController.GetLVL(Instrument);
  LVL.text = std::to_string(L);
  // Levels count from 1, so one is taken off both sides: level 5 of 9 gives 4 / 8, half full. A
  // maximum of 1 would divide by zero and counts as complete.
  const int maxL = gm.LevelLimits.GetMaxLVL(Instrument);
  MaxLvlprogress.fillAmount =
      maxL > 1 ? static_cast<float>(L - 1) / static_cast<float>(maxL - 1) : 1.0f;
  InstrumentIcon.icon = L;
  // Runs on each refresh, not just on a real level change; it can, because a level's hint is
  // recorded under its key and shown once per record.
  gm.NotificationsControll.CheckNotification(L, Instrument);
}

void MiningButtonControll::LevelUp() {
  Animator.SetTrigger("LevelUp");
}

void MiningButtonControll::Update() {
  Animator.Advance(gm.GameTime.DeltaTime);
  const float* t = gm.MiningControll.Time(Instrument);
  const float* c = gm.MiningControll.Cooldown(Instrument);
  // When either pointer is null the fill keeps its previous value. A zero cooldown shows an empty
  // bar instead of dividing by zero.
  if (t && c) MiningProgress.fillAmount = *c != 0 ? *t / *c : 0.0f;
}

MiningButtonControll* MiningButtons::Button(ExperienceKind kind) {
  switch (kind) {
    case ExperienceKind::Player:
      return &Player;
    case ExperienceKind::Axe:
      return &Axe;
    case ExperienceKind::Scythe:
      return &Scythe;
    case ExperienceKind::Pickaxe:
      return &Pickaxe;
    case ExperienceKind::Fishrod:
      return &Fishrod;
  }
  return nullptr;
}

void MiningButtons::UpdateMininngButtons() {
  // The player's button is not tied to an instrument unlock, so its shown flag is left alone here,
  // though its numbers are refreshed below.
  for (auto* b : {&Axe, &Scythe, &Pickaxe, &Fishrod})
    b->shown = gm.ElementsMapper.CheckUnlockedInstrument(b->Instrument);
  for (auto* b : {&Axe, &Scythe, &Pickaxe, &Fishrod, &Player}) {
    b->UpdateExp();
    b->UpdateLVL();
  }
}

void MiningButtons::LevelUp(ExperienceKind kind) {
  if (auto* b = Button(kind)) b->LevelUp();
}

void MiningButtons::Update() {
  for (auto* b : {&Player, &Axe, &Scythe, &Pickaxe, &Fishrod}) b->Update();
}

void RageUI::Show() {
  subscription_ = Subscription<bool>(gm.RageStatic.RageProgressContainerCount,
                                     [this](bool rage) { UpdateRageProgress(rage); });
  // Reads the current state directly, so a HUD shown in the middle of a rage has RageOn set
  // without counting another start effect.
  RageOn = gm.RageStatic.isRage();
}

void RageUI::Hide() {
  subscription_.Reset();
}

void RageUI::UpdateRageProgress(bool isRage) {
  if (isRage) {
    ++RageStartCreated;
    RageStartAge = 0;
  }
  RageOn = isRage;
}

void RageUI::Update(float dt) {
  RageStartAge += dt;
  char buf[16];
  // Rounds to the nearest second and pads to two digits: 4.2 becomes "04" and 9.6 becomes "10".
  std::snprintf(buf, sizeof buf, "%02ld", std::lround(gm.RageStatic.RageTime));
  Timer.text = buf;
  RageProgress.fillAmount = gm.RageStatic.RageProgress;
}

// isShow refers to the caller's flag, which must outlive the panel because both Initiate and Close
// write to it. An advert signal runs Initiate again, so the amounts and the doubling button are
// reread from the game.
FarmingEnd::FarmingEnd(GameManager& gm, bool& isShow)
    : isShow(isShow),
      Container(gm, true),
      X2Ads(gm, AdsManager::placements::ResourcesX2, false),
      gm(gm) {
  X2Button.ADS = &X2Ads;
  subscription_ = Subscription<>(gm.RewardedAds.AdsContainerCount, [this] { Initiate(); });
}

bool FarmingEnd::NotEmpty(const std::vector<float>& resources) {
  return std::any_of(resources.begin(), resources.end(), [](float v) { return v > 0; });
}

void FarmingEnd::Initiate() {
  if (destroyed) return;
  isShow = true;
  const auto tally = gm.ResourcesS.LastResources;
  if (!NotEmpty(tally)) {
    Close();
    return;
  }
  Container.ShowResources(tally);
  X2Button.ActivateButton(gm.AdsManager.CanUseX2);
}

void FarmingEnd::Close() {
  if (destroyed) return;
  isShow = false;
  gm.NotificationsControll.CheckRateUs();
  subscription_.Reset();
  destroyed = true;  // removed at the end of the frame by its owner
}

std::vector<std::string> FarmingEnd::WindowTexts() const {
  const UiTexts& t = gm.UI_.Texts;
  std::vector<std::string> texts = {t.RunComplete, t.CartBrought};
  AppendResourceTexts(texts, Container, t);
  if (X2Button.InactiveState) texts.push_back(t.DoublingUsed);
  return texts;
}

std::vector<ButtonState> FarmingEnd::WindowButtons() const {
  std::vector<ButtonState> b;
  // The doubling offer shows while this run may still double; it waits for a loaded advert.
  if (X2Button.ActiveState) b.push_back({"X2Button", X2Ads.ADS ? Look::Advert : Look::Inactive});
  b.push_back({"Close", Look::Active});
  return b;
}

// The button is looked up in its present state, so a press on one that has since gone or turned
// inactive is refused and returns false.
bool FarmingEnd::Press(const std::string& button, int lot) {
  ButtonState state;
  if (destroyed || !FindButton(*this, button, lot, state) || state.look == Look::Inactive)
    return false;
  if (button == "X2Button")
    X2Ads.TryWatch();
  else
    Close();
  return true;
}

void UnlockedInstrument::Initiate(GameManager& gm, const std::string& name, const HintIcon& icon) {
  startPosition = anchoredPosition;
  Name = name;
  Icon = icon;
  removal_ = gm.Scheduler().Start(Removal(gm));
}

Sequence UnlockedInstrument::Removal(GameManager&) {
  co_await WaitSeconds{DestroyIn};
  Close();
}

// Targets are counted from startPosition, not from wherever the toast is now. With the default
// step of 200, a second push aims 400 above the start even if the first move is still under way.
void UnlockedInstrument::MoveUp(GameManager& gm) {
  positionOffset += positionStep;
  shift_ = gm.Scheduler().Start(Shift(gm, startPosition + glm::vec2(0.0f, positionOffset)));
}

Sequence UnlockedInstrument::Shift(GameManager& gm, glm::vec2 target) {
  // The starting point is captured once, so each frame interpolates along the same line. With a
  // moveTime of 0.5, a frame of 0.1 seconds advances t by 0.2.
  const glm::vec2 current = anchoredPosition;
  float t = 0;
  while (t < 1) {
    anchoredPosition = current + (target - current) * std::clamp(t, 0.0f, 1.0f);
    co_await NextFrame{};
    t += gm.GameTime.DeltaTime / moveTime;
  }
}

void ClickerToView::Update(const Camera& camera) {
  SceneObject* target = targetTransform.Get();
  if (!target) {
    // A lost target leaves position at its last value, so inFront has to be checked before
    // position is used.
    inFront = false;
    return;
  }
  const glm::vec3 p = camera.WorldToScreenPoint(target->WorldPosition());
  position = {p.x, p.y};
  inFront = p.z > 0;
}

}  // namespace korvanne
