#include "platform/Random.h"

namespace korvanne {

float SeededRandom::Value() {
  // 24 bits: every value is exact in a float, and both 0 and 1 can come up.
  uint32_t bits = static_cast<uint32_t>(engine_()) >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = engine_();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

}  // namespace korvanne
