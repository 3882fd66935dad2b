// The render scale's dynamic mode: when frames run over budget half size is weighed against the
// full size and kept only when clearly faster; half-size frames with room climb back, and each
// failed try or repeated weighing waits longer before the next.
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

// Full-size frames far over budget: half size is weighed.
void Drop(RenderScale& s) {
  ASSERT_EQ(FramesUntilChange(s, 40.0), RenderScale::kJudgeFrames);
  ASSERT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
}

TEST(RenderScaleTest, DynamicDropsWhenOverBudgetAndClimbsWhenThereIsRoom) {
  RenderScale s;
  s.SetQuality(0);
  ASSERT_TRUE(s.Dynamic());
  ASSERT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  // A slow frame now and then (a shader being built, the display server busy) does not count.
  for (int i = 0; i < 200; ++i) s.Update(i % 4 == 0 ? 40.0 : 10.0, kBudget);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  // Slow ones for good: within the judged frames half size is weighed.
  EXPECT_LE(FramesUntilChange(s, 40.0), RenderScale::kJudgeFrames);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
  // Half-size frames of 5 ms pay, but would be about 20 ms at full size: no room, it stays down.
  EXPECT_EQ(FramesUntilChange(s, 5.0, 500), -1);
  // A lighter scene: up after the room frames.
  EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kRoomFrames);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
}

TEST(RenderScaleTest, HalfSizeThatIsNoFasterGoesBackToFullAndWaitsLongerEachTime) {
  RenderScale s;
  s.SetQuality(0);
  // Full-size frames of 20 ms are over budget.
  EXPECT_EQ(FramesUntilChange(s, 20.0), RenderScale::kJudgeFrames);
  int stay = RenderScale::kStayFrames;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // At half size they take 19 ms (the upscale eats what the smaller scene saves): after the
    // weighing, back to full size, where it stays a while before weighing again.
    EXPECT_EQ(FramesUntilChange(s, 19.0), RenderScale::kCompareFrames) << attempt;
    EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
    EXPECT_EQ(FramesUntilChange(s, 20.0, 100000), stay) << attempt;
    stay *= 2;
  }
  // Half size that does pay stays, and it is weighed again only after a while.
  EXPECT_EQ(FramesUntilChange(s, 10.0, 500), -1);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
}

TEST(RenderScaleTest, HalfSizeOverBudgetWeighsTheFullSizeAgain) {
  RenderScale s;
  s.SetQuality(0);
  // Loading: full-size frames of 60 ms make half size (30 ms) look worth it.
  EXPECT_EQ(FramesUntilChange(s, 60.0), RenderScale::kJudgeFrames);
  EXPECT_EQ(FramesUntilChange(s, 30.0, RenderScale::kCompareFrames), -1);
  // Loaded, half-size frames take 20 ms, still over budget: after the stay, the full size is
  // weighed afresh at 18 ms and kept.
  EXPECT_EQ(FramesUntilChange(s, 20.0, 100000), RenderScale::kStayFrames);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  EXPECT_EQ(FramesUntilChange(s, 18.0, RenderScale::kCompareFrames + 500), -1);
}

TEST(RenderScaleTest, OtherSettingsLeaveTheScaleAlone) {
  RenderScale s;
  s.SetQuality(0);
  Drop(s);
  s.SetQuality(0);  // the volume changed, say
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kLow);
  s.SetQuality(1);
  EXPECT_FLOAT_EQ(s.Scale(), RenderScale::kFull);
  EXPECT_FALSE(s.Dynamic());
}

TEST(RenderScaleTest, EachFailedTryAtFullSizeWaitsTwiceAsLong) {
  RenderScale s;
  s.SetQuality(0);
  Drop(s);
  int wait = RenderScale::kRoomFrames;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Half-size frames look fast (after their weighing), but the full size runs over: the scale
    // flaps, ever slower.
    EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kCompareFrames + wait) << attempt;
    EXPECT_EQ(FramesUntilChange(s, 40.0), RenderScale::kJudgeFrames);
    wait *= 2;
  }
  // Once the full size has held for a while, the wait starts afresh.
  EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kCompareFrames + wait);
  EXPECT_EQ(FramesUntilChange(s, 10.0, RenderScale::kHoldFrames), -1);
  EXPECT_EQ(FramesUntilChange(s, 40.0), RenderScale::kJudgeFrames);
  EXPECT_EQ(FramesUntilChange(s, 1.0), RenderScale::kCompareFrames + RenderScale::kRoomFrames);
}

}  // namespace
}  // namespace korvanne::render
