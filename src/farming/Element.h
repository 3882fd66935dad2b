#pragma once
// A mineable element in a location: loses hit points under strikes and, when cut, grants
// experience and resources and fills a cart slot. Its damage bar is a child object.
#include "data/Enums.h"
#include "kit/Scheduler.h"
#include "platform/Scene.h"

namespace korvanne {

class GameManager;

// The damage bar above an element: hidden until the first strike, shows its value as "_Clip".
class MiningProgress : public Component {
 public:
  void Start();  // hides the bar
  void UpdateProgress(float value);
  float Value() const;
};

class Element : public Component {
 public:
  explicit Element(GameManager& gm) : gm(gm) {}

  int Chance = 100;
  ExperienceKind Instrument = ExperienceKind::Axe;
  Animator* Anim = nullptr;  // may be absent
  MiningProgress* _progress = nullptr;
  SceneObject* RendererProgress = nullptr;  // may be absent; its "_Progress" is driven
  int id = 0;
  float hp = 5.0f;
  float maxHP = 0.0f;
  float _progressOld = 0, _progressCur = 0, _progressNew = 0;

  void Initialize(int id);
  void Cut();
  Sequence ProggressUpdate();
  bool IsCut() const { return gameObject->collider && !gameObject->collider->enabled; }

 private:
  void ShowProgress(float v);
  GameManager& gm;
  SequenceHandle progressSequence_;
};

}  // namespace korvanne
