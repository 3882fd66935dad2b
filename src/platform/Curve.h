#pragma once
// An animation curve: keys with value and in/out slopes, cubic Hermite between keys, the end
// values held outside the keys.
#include <vector>

#include <nlohmann/json.hpp>

namespace korvanne {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  // Two keys with flat ends: an ease-in-out from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // [[time, value], ...] or [{"time":..,"value":..,"in":..,"out":..}, ...]; missing slopes are
  // taken from the neighbouring keys. Throws std::runtime_error on a bad shape.
  static AnimationCurve FromJson(const nlohmann::json& j);

  float Evaluate(float t) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace korvanne
