/*
 * Builds curves from keys and samples them with cubic Hermite interpolation. Every factory ends in
 * the key-taking constructor, which sorts by time; the binary search in Evaluate depends on that
 * order.
 */
#include "platform/Curve.h"

#include <algorithm>
#include <stdexcept>

namespace korvanne {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys with equal times in the order given. Between the ends such a pair
  // makes a step, and the later key gives the value at that time.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, s, s}, {t1, v1, s, s}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j) {
  if (!j.is_array() || j.empty()) throw std::runtime_error("a curve is a non-empty array of keys");
  std::vector<CurveKey> keys;
  std::vector<bool> hasSlopes;
  for (const auto& k : j) {
    CurveKey key;
    bool slopes = false;
    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
      key.time = k[0].get<float>();
      key.value = k[1].get<float>();
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      key.time = k.at("time").get<float>();
      key.value = k.at("value").get<float>();
      // Giving one slope counts as giving both, and the absent one becomes 0 instead of being
      // derived.
      if (k.contains("in") || k.contains("out")) {
        slopes = true;
        key.inTangent = k.value("in", 0.0f);
        key.outTangent = k.value("out", 0.0f);
      }
    } else {
      throw std::runtime_error("a curve key is [time, value] or {\"time\", \"value\"}");
    }
    keys.push_back(key);
    hasSlopes.push_back(slopes);
  }
  // Missing slopes: the chord through the neighbours (flat at the ends).
  for (size_t i = 0; i < keys.size(); ++i) {
    if (hasSlopes[i]) continue;
    float s = 0;
    // For keys (0, 0), (1, 5), (2, 2) the middle slope is (2 - 0) / (2 - 0) = 1. Neighbours at the
    // same time leave it flat, avoiding a division by zero.
    if (i > 0 && i + 1 < keys.size() && keys[i + 1].time != keys[i - 1].time)
      s = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
    keys[i].inTangent = keys[i].outTangent = s;
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // A t strictly between the end times has a key above it and one at or below it, so both it and
  // it - 1 exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& b = *it;
  const CurveKey& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float u = (t - a.time) / dt;
  const float u2 = u * u, u3 = u2 * u;
  // Slopes are per unit of time while u runs from 0 to 1, hence the factor dt. An ease from (0, 0)
  // to (2, 10) at t = 0.5 has u = 0.25 and h01 = 0.15625, giving 1.5625.
  const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
              h11 = u3 - u2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace korvanne
