#pragma once
// The camera stand-in: a component on a scene object (its transform is the camera's), with a
// vertical field of view and a screen size in pixels. Screen points have their origin at the
// bottom-left corner, x to the right, y up.
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Scene.h"

namespace korvanne {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Portrait phone by default; the window sets its own size.
  int pixelWidth = 1080;
  int pixelHeight = 1920;

  // A ray from the camera through a screen point, unit direction.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  // x, y in pixels; z the depth in front of the camera (negative behind it).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 Forward() const;

 private:
  // The camera's world position and inverse rotation, kept while its transforms stand still:
  // projecting every element on the strip would otherwise rebuild them each time.
  struct Pose {
    uint64_t world = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}, inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const Pose& CurrentPose() const;
  mutable Pose pose_;
};

}  // namespace korvanne
