// The render scale's dynamic mode: down when frames run over budget, up when half-size frames
// leave room for the full size, and slower to try again after each failed try.
#include <gtest/gtest.h>

#include "../render/RenderScale.h"

namespace korvanne::render {
namespace {

constexpr double kBudget = 16.0;

// Frames until the scale changes, at most `limit`.
int FramesUntilChange(RenderScale& s, double ms, int limit = 10000) {
  const float start = s.Scale();
  for (int i = 1; i <= limit; ++i) {
    s.Update(ms, kBudget);
    if (s.Scale() != start) return i;
  }
  return -1;
}

TEST(RenderScaleTest, HighQualityStaysFullWhateverTheFrames) {
  RenderScale s;
  s.SetQuality(1);
  EXPECT_FALSE(s.Dynamic());
  EXPECT_EQ(FramesUntilChange(s, 500.0, 200), -1);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
}

TEST(RenderScaleTest, DynamicClimbsWhenThereIsRoomAndDropsWhenOverBudget) {
  RenderScale s;
  s.SetQuality(0);
  ASSERT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
  // Half-size frames of 5 ms would be about 20 ms at full size: no room.
  EXPECT_EQ(FramesUntilChange(s, 5.0, 500), -1);
  // A fast machine: up after the room frames.
  EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kRoomFrames);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  // One slow frame (a template being built) is not enough to drop.
  s.Update(40.0, kBudget);
  s.Update(10.0, kBudget);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  EXPECT_EQ(FramesUntilChange(s, 40.0), RenderScale::kOverFrames);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
}

TEST(RenderScaleTest, EachFailedTryAtFullSizeWaitsTwiceAsLong) {
  RenderScale s;
  s.SetQuality(0);
  int wait = RenderScale::kRoomFrames;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Half-size frames look fast, but the full size runs over: the scale flaps, ever slower.
    EXPECT_EQ(FramesUntilChange(s, 1.0), wait) << attempt;
    EXPECT_EQ(FramesUntilChange(s, 40.0), RenderScale::kOverFrames);
    wait *= 2;
  }
  // Once the full size has held for a while, the wait starts afresh.
  EXPECT_EQ(FramesUntilChange(s, 1.0), wait);
  EXPECT_EQ(FramesUntilChange(s, 10.0, RenderScale::kHoldFrames), -1);
  EXPECT_EQ(FramesUntilChange(s, 40.0), RenderScale::kOverFrames);
  EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kRoomFrames);
}

}  // namespace
}  // namespace korvanne::render
