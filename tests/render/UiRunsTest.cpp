// The interface's triangles split into flat fills (no texture) and textured runs, in their order.
#include <gtest/gtest.h>

#include "../render/UiRenderer.h"

namespace korvanne::render {
namespace {

struct Corner {
  float x, y, u, v;
  unsigned color;
};

constexpr float kWhiteU = 0.25f, kWhiteV = 0.75f;

TEST(UiRunsTest, FillsAndGlyphsGoInRunsInDrawingOrder) {
  // A panel (two white triangles), a glyph over it, a bar, and a triangle of an anti-aliased
  // line with one corner off the white texel.
  const std::vector<Corner> corners = {
      {0, 0, kWhiteU, kWhiteV, 1},  {9, 0, kWhiteU, kWhiteV, 1},  {9, 9, kWhiteU, kWhiteV, 1},
      {0, 9, kWhiteU, kWhiteV, 1},  {1, 1, 0.0f, 0.0f, 2},        {2, 1, 0.1f, 0.0f, 2},
      {2, 2, 0.1f, 0.1f, 2},        {1, 2, 0.0f, 0.1f, 2},        {0, 12, kWhiteU, kWhiteV, 3},
      {9, 12, kWhiteU, kWhiteV, 3}, {9, 14, kWhiteU, kWhiteV, 3}, {0, 14, 0.3f, kWhiteV, 3},
  };
  const std::vector<uint16_t> indices = {
      0, 1,  2,  0, 2, 3,  // panel
      4, 5,  6,  4, 6, 7,  // glyph
      8, 9,  10,           // bar
      8, 10, 11,           // line with a textured corner
      0, 1,  2,            // a fill again
  };
  const auto runs = SplitRuns(indices.data(), 0, static_cast<uint32_t>(indices.size()),
                              &corners[0].u, sizeof(Corner), kWhiteU, kWhiteV);
  ASSERT_EQ(runs.size(), 5u);
  const UiRun expected[] = {
      {0, 6, true}, {6, 6, false}, {12, 3, true}, {15, 3, false}, {18, 3, true}};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, expected[i].first) << i;
    EXPECT_EQ(runs[i].count, expected[i].count) << i;
    EXPECT_EQ(runs[i].solid, expected[i].solid) << i;
  }
  // A command's slice of the list: the runs start where it does and cover only its indices.
  const auto slice =
      SplitRuns(indices.data(), 6, 9, &corners[0].u, sizeof(Corner), kWhiteU, kWhiteV);
  ASSERT_EQ(slice.size(), 2u);
  EXPECT_EQ(slice[0].first, 6u);
  EXPECT_EQ(slice[0].count, 6u);
  EXPECT_FALSE(slice[0].solid);
  EXPECT_EQ(slice[1].first, 12u);
  EXPECT_EQ(slice[1].count, 3u);
  EXPECT_TRUE(slice[1].solid);
}

}  // namespace
}  // namespace korvanne::render
