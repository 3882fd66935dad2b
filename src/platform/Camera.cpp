/*
 * Converts between screen pixels and world space by perspective projection. Both directions share
 * FocalScale and the pose cached by CurrentPose, which keeps them inverses of each other.
 */
#include "platform/Camera.h"

#include <cmath>

namespace korvanne {

namespace {
// With 60 degrees and 1920 pixels this is 960 / tan(30 degrees), about 1663. The same scale serves
// x and y, so the width only moves the centre.
float FocalScale(const Camera& c) {
  // Pixels per unit of (lateral / depth) at the screen plane.
  return 0.5f * static_cast<float>(c.pixelHeight) / std::tan(glm::radians(c.fieldOfView) * 0.5f);
}
}  // namespace

glm::vec3 Camera::Forward() const {
  return CurrentPose().rotation * glm::vec3(0, 0, 1);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const float f = FocalScale(*this);
  const glm::vec3 local((screen.x - 0.5f * static_cast<float>(pixelWidth)) / f,
                        (screen.y - 0.5f * static_cast<float>(pixelHeight)) / f, 1.0f);
  const Pose& pose = CurrentPose();
  Ray r;
  r.origin = pose.position;
  r.direction = glm::normalize(pose.rotation * local);
  return r;
}

const Camera::Pose& Camera::CurrentPose() const {
  const uint64_t stamp = gameObject->WorldVersion();
  if (pose_.world != stamp) {
    pose_.world = stamp;
    pose_.position = gameObject->WorldPosition();
    pose_.rotation = gameObject->WorldRotation();
    pose_.inverseRotation = glm::inverse(pose_.rotation);
  }
  return pose_;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const Pose& pose = CurrentPose();
  const glm::vec3 local = pose.inverseRotation * (world - pose.position);
  // A point level with the camera would divide by almost zero, so it gets the screen centre and
  // depth 0.
  if (std::abs(local.z) < 1e-6f) return {0.5f * pixelWidth, 0.5f * pixelHeight, 0.0f};
  const float f = FocalScale(*this);
  return {0.5f * static_cast<float>(pixelWidth) + local.x / local.z * f,
          0.5f * static_cast<float>(pixelHeight) + local.y / local.z * f, local.z};
}

}  // namespace korvanne
