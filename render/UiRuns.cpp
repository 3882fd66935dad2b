/*
 * Groups neighbouring triangles of the same kind in one pass, without reordering them; a tail
 * shorter than three indices is dropped.
 */
#include "UiRenderer.h"

namespace korvanne::render {

std::vector<UiRun> SplitRuns(const uint16_t* indices, uint32_t first, uint32_t count,
                             const float* uvs, size_t uvStride, float whiteU, float whiteV) {
  std::vector<UiRun> runs;
  auto white = [&](uint16_t i) {
    const float* uv = reinterpret_cast<const float*>(reinterpret_cast<const char*>(uvs) +
                                                     static_cast<size_t>(i) * uvStride);
    return uv[0] == whiteU && uv[1] == whiteV;
  };
  for (uint32_t k = 0; k + 2 < count; k += 3) {
    const uint16_t* t = indices + first + k;
    const bool solid = white(t[0]) && white(t[1]) && white(t[2]);
    // With first = 30, kinds solid, solid, textured give {30, 6, true} and {36, 3, false}.
    if (runs.empty() || runs.back().solid != solid) runs.push_back({first + k, 0, solid});
    runs.back().count += 3;
  }
  return runs;
}

}  // namespace korvanne::render
