/*
 * Moves the camera by changing a target position that the root then follows. The village and map
 * views stop a running flight, set the target and jump to a fixed placement. A farming run is a
 * chain of coroutine legs: the first blends from the current placement into the farming one, and
 * each later leg crosses one template and starts the next. The legs write targetPosition, and
 * Update, run once per frame, draws the root towards it and signals where the root now stands.
 */
#include "ui/Navigation.h"

#include <algorithm>

#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Log.h"
#include "ui/UI.h"

namespace korvanne {

namespace {
float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}
// The weight is clamped, so a curve value below 0 or above 1 stops at an end instead of
// overshooting it.
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
  return a + (b - a) * Clamp01(t);
}
}  // namespace

Navigation::Navigation(GameManager& gm) : gm(gm) {
  Root = &gm.Scene.Create("CameraRoot");
  SceneObject& cam = gm.Scene.Create("Camera", Root);
  Camera = &cam.AddComponent<korvanne::Camera>();
  // Until the scene data arrives: gentle defaults with the same shapes.
  StartMoveCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 50.0f, 1.0f);
  StartCameraCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 50.0f, 1.0f);
  // Flat at zero, so until real data replaces it the village camera keeps z = 0 at every x.
  OffsetCurve = AnimationCurve::Linear(-1.0f, 0.0f, 1.0f, 0.0f);
}

// Jumps without blending. The root snaps to targetPosition, so callers set that first; a bad id is
// logged and leaves the camera as it was.
void Navigation::SetCameraParameters(int id) {
  if (id < 0 || id >= static_cast<int>(CameraParameters.size())) {
    gm.Log().Warning("No camera settings " + std::to_string(id));
    return;
  }
  const CameraSettings& s = CameraParameters[static_cast<size_t>(id)];
  Root->transform.localPosition = targetPosition;
  Camera->gameObject->transform.localPosition = s.Position;
  Camera->gameObject->transform.localEulerAngles = s.Rotation;
  Camera->fieldOfView = s.FOV;
  gm.Scene.fogStartDistance = s.FogStart;
  gm.Scene.fogEndDistance = s.FogEnd;
}

void Navigation::VillageView() {
  targetPosition = glm::vec3(0.0f);
  StopSequences();
  SetCameraParameters(1);
  gm.UI_.ActivateVillageUI();
  // GenerateVillageTemplate passes position on, so it goes back to 0 before that call.
  position = 0;
  gm.LocationControll_.ClearTemplates();
  GenerateVillageTemplate();
}

// Leaves the camera where it stands, because StartMoveSequence blends from the current placement.
void Navigation::GameView() {
  StopSequences();
  gm.UI_.ActivateGameUI();
}

void Navigation::MapView(glm::vec3 offset) {
  StopSequences();
  targetPosition = offset;
  gm.UI_.ActivateMapUI();
  SetCameraParameters(2);
  gm.LocationControll_.ClearTemplates();
  gm.LocationControll_.GenerateMapTemplate();
}

// Both flights take their first step (d = 0) at once, so a leg lasts exactly its distance in
// frames: starting them on the next frame would add one frame to every leg.
void Navigation::StartMove() {
  move_ = gm.Scheduler().StartNow(StartMoveSequence());
}

void Navigation::ContinueMove() {
  // Raised before the sequence starts, since its first step runs inside StartNow and already reads
  // position.
  position += 1;
  move_ = gm.Scheduler().StartNow(ContinueMoveSequence());
  gm.LocationControll_.UpdateTemplates(position);
}

void Navigation::GenerateVillageTemplate() {
  gm.LocationControll_.UpdateTemplates(position);
}

void Navigation::GenerateMapTemplate() {
  gm.LocationControll_.GenerateMapTemplate();
}

float Navigation::GetVillageVerticalOffset(float x) const {
  // The curve is keyed from -1 to 1: with MaxOffset 15, an x of 7.5 is looked up at 0.5. A
  // MaxOffset of zero uses the middle of the curve instead of dividing by it.
  return OffsetCurve.Evaluate(MaxOffset != 0 ? x / MaxOffset : 0.0f);
}

void Navigation::CameraOffset(glm::vec3 v, bool add) {
  targetPosition = add ? targetPosition + v : v;
  switch (gm.GameControll.Mode) {
    case GameControll::GameModes::Map:
      targetPosition.x = std::clamp(targetPosition.x, -MaxOffset, MaxOffset);
      targetPosition.z = std::clamp(targetPosition.z, -MaxOffset, MaxOffset);
      break;
    case GameControll::GameModes::Village:
      targetPosition.z = GetVillageVerticalOffset(targetPosition.x);
      targetPosition.x = std::clamp(targetPosition.x, -MaxOffset, MaxOffset);
      break;
    case GameControll::GameModes::Farming:
      break;
  }
}

void Navigation::Update() {
  // With motion reduced the camera goes where it is sent instead of sliding there.
  const float t = gm.UI_.Settings.ReducedMotionOn ? 1.0f : Clamp01(gm.GameTime.DeltaTime * 15.0f);
  // Covers a share of the remaining gap each frame: at 1/60 s the weight is 0.25, and from 1/15 s
  // upwards the root arrives at once.
  Root->transform.localPosition = Lerp(Root->transform.localPosition, targetPosition, t);
  OffsetsContainerCount.Invoke(Root->transform.localPosition);
}

Sequence Navigation::StartMoveSequence() {
  const glm::vec3 startRoot = targetPosition;
  SceneObject& cam = *Camera->gameObject;
  const glm::vec3 startPosition = cam.transform.localPosition;
  const glm::vec3 startAngles = cam.transform.localEulerAngles;
  const float startFov = Camera->fieldOfView;
  const float size = static_cast<float>(gm.Parameters.TemplateSize);
  float d = 0;
  while (true) {
    if (d >= size) {
      // Puts the next leg into move_, so nothing but the return may follow here.
      ContinueMove();
      co_return;
    }
    // The curves are read at the distance flown, not at a 0 to 1 fraction, so their keys are in
    // the same units as TemplateSize.
    const float b = StartMoveCurve.Evaluate(d);
    const float c = StartCameraCurve.Evaluate(d);
    const CameraSettings& s = CameraParameters[0];
    targetPosition.x = Lerp(startRoot.x, s.Position.x, b);
    targetPosition.z = Lerp(startRoot.z, size, b);
    cam.transform.localPosition = Lerp(startPosition, s.Position, b);
    cam.transform.localEulerAngles = Lerp(startAngles, s.Rotation, c);
    Camera->fieldOfView = Lerp(startFov, s.FOV, c);
    co_await NextFrame{};
    d += gm.GameTime.DeltaTime * gm.Parameters.RootSpeed * 4.0f;
  }
}

Sequence Navigation::ContinueMoveSequence() {
  const float size = static_cast<float>(gm.Parameters.TemplateSize);
  float d = 0;
  while (true) {
    if (d >= size) {
      ContinueMove();
      co_return;
    }
    // Leg n runs from n to n + 1 template lengths: with size 20 and position 1, z goes from 20
    // towards 40, taking over where the first leg was heading.
    targetPosition.z = d + size * static_cast<float>(position);
    co_await NextFrame{};
    d += gm.GameTime.DeltaTime * gm.Parameters.RootSpeed * gm.GameTime.GameSpeed;
  }
}

}  // namespace korvanne
