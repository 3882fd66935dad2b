#pragma once
// The camera: a root moved through the world with the camera as its child. Village and map
// jump to fixed placements; a farming run flies forward over the location templates.
#include <array>

#include <glm/vec3.hpp>

#include "farming/SceneData.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "platform/Camera.h"
#include "platform/Curve.h"
#include "platform/Scene.h"

namespace korvanne {

class GameManager;

class Navigation {
 public:
  explicit Navigation(GameManager& gm);

  AnimationCurve OffsetCurve;
  float MaxOffset = 15.0f;
  std::array<CameraSettings, 3> CameraParameters{};  // farming, village, map
  AnimationCurve StartMoveCurve;
  AnimationCurve StartCameraCurve;
  SceneObject* Root = nullptr;
  korvanne::Camera* Camera = nullptr;
  int position = 0;
  glm::vec3 targetPosition{0.0f};
  Signal<glm::vec3> OffsetsContainerCount;

  void VillageView();
  void GameView();
  void MapView(glm::vec3 offset);
  void StartMove();
  void ContinueMove();
  void SetCameraParameters(int id);
  void GenerateVillageTemplate();
  void GenerateMapTemplate();
  float GetVillageVerticalOffset(float x) const;
  void SetCameraOffset(glm::vec3 v) { targetPosition = v; }
  void CameraOffset(glm::vec3 v, bool add);
  // Root following, once per frame.
  void Update();
  void StopSequences() { move_.Stop(); }
  bool Moving() const { return move_.Running(); }

 private:
  Sequence StartMoveSequence();
  Sequence ContinueMoveSequence();
  GameManager& gm;
  SequenceHandle move_;
};

}  // namespace korvanne
