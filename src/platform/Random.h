#pragma once
#include <cstdint>
#include <random>

namespace korvanne {

// Uniform source. Range(float) includes both ends; Range(int) excludes the upper one.
class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual float Value() = 0;  // [0, 1]
  float Range(float min, float max) { return min + (max - min) * Value(); }
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

// Seeded Mersenne Twister with its own float and int mapping, so a seed replays the same on every
// standard library.
class SeededRandom final : public IRandom {
 public:
  explicit SeededRandom(uint64_t seed = std::random_device{}()) : engine_(seed) {}
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;
  using IRandom::Range;
  void Seed(uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

}  // namespace korvanne
