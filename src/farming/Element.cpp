/*
 * Carries an element from spawning to being cut. Initialize decides whether it appears and loads
 * its hit points; Cut takes the power of one strike off hp and starts ProggressUpdate, which
 * slides the damage display to its new value over several frames. The strike that brings hp to 0.1
 * or less also pays out experience and resources, before the display has caught up.
 */
#include "farming/Element.h"

#include <algorithm>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "game/GameManager.h"
#include "platform/Random.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Sound.h"

namespace korvanne {

void MiningProgress::Start() {
  gameObject->SetActive(false);
}

void MiningProgress::UpdateProgress(float value) {
  if (!gameObject->activeSelf) gameObject->SetActive(true);
  gameObject->materialFloats["_Clip"] = value;
}

float MiningProgress::Value() const {
  auto it = gameObject->materialFloats.find("_Clip");
  return it == gameObject->materialFloats.end() ? 0.0f : it->second;
}

namespace {
// The element's row; a missing one strikes as nothing and gives nothing.
ElementsStatic Row(GameManager& gm, int id) {
  const ElementsStatic* row = gm.ItemMapper.Data->GetElement(id);
  return row ? *row : ElementsStatic{};
}
}  // namespace

// A roll above Chance hides the element and leaves id and hit points at their defaults.
void Element::Initialize(int elementId) {
  const int r = gm.Random().Range(0, 100);
  if (Chance < r) {
    gameObject->SetActive(false);
    return;
  }
  id = elementId;
  hp = maxHP = Row(gm, elementId).HP;
  const glm::vec3 p = gameObject->WorldPosition();
  // The turn comes from the position, so a given spot always gives the same facing: x 2 and z 3
  // give 125 degrees.
  gameObject->transform.localEulerAngles = {0.0f, (p.x + p.z) * 25.0f, 0.0f};
  // The bar is a child and turned with the element, so its world rotation is reset after the line
  // above.
  if (_progress) _progress->gameObject->SetWorldRotation(glm::vec3(0.0f));
}

void Element::ShowProgress(float v) {
  _progressCur = v;
  if (_progress) _progress->UpdateProgress(v);
  if (RendererProgress) RendererProgress->materialFloats["_Progress"] = v;
}

// Starts from the value last shown, so a strike that lands during a slide continues without a
// jump. At 7.5 per second a slide lasts about 0.13 seconds.
Sequence Element::ProggressUpdate() {
  _progressOld = _progressCur;
  float t = 0;
  while (true) {
    ShowProgress(_progressOld + (_progressNew - _progressOld) * std::clamp(t, 0.0f, 1.0f));
    co_await NextFrame{};
    t += gm.GameTime.DeltaTime * 7.5f;
    if (t >= 1.0f) break;
  }
  _progressCur = _progressNew;
  if (_progress) _progress->UpdateProgress(_progressNew);
  // A cut element ends with its bar back at 0 but its own renderer at full progress.
  if (hp <= 0.1f) {
    if (_progress) _progress->UpdateProgress(0.0f);
    if (RendererProgress) RendererProgress->materialFloats["_Progress"] = 1.0f;
  }
}

void Element::Cut() {
  gm.SoundController_.Mining(Instrument);
  const float p = gm.MiningControll.GetMiningPower(Instrument);
  hp -= p;
  // A template without hit points is cut by its first strike; keep the bar finite.
  _progressNew = maxHP > 0 ? 1.0f - hp * (1.0f / maxHP) : 1.0f;
  progressSequence_ = gm.Scheduler().Start(ProggressUpdate());
  // The margin of 0.1 keeps a tiny remainder from subtraction from demanding one more strike.
  if (hp > 0.1f) return;

  gm.SoundController_.Mined(Instrument);
  const float exp =
      static_cast<float>(gm.Data.Record().Prestige * static_cast<int>(Row(gm, id).Exp));
  gm.ExpirienceController.SetExp(Instrument, exp, true);
  gm.ExpirienceController.SetExp(ExperienceKind::Player, exp, true);
  // IsCut reads this flag, so it is what marks the element as cut.
  if (gameObject->collider) gameObject->collider->enabled = false;
  const float m = 1.0f + gm.BoostStatic.ResourcesBoost;
  const Resources amounts =
      gm.ResourcesS.Addresources(gm.ItemMapper.Data->GetResources(id), m, true);
  // The boost went into m above; the factor stays 1 here so that it is not applied twice.
  gm.ResourcesS.AddFarmResources(amounts, 1.0f);
  gm.RageStatic.IncreaseRage();
  gm.Energy.ResourcesCapacityCurrent += 1;
  if (Anim) {
    Anim->enabled = true;
    Anim->SetTrigger("Cut");
  }
}

}  // namespace korvanne
