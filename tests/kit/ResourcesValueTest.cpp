/*
 * Checks the six-kind resource value: covering a cost, arithmetic kind by kind, and conversion to
 * and from a plain vector.
 */
#include <gtest/gtest.h>

#include "kit/Resources.h"

namespace korvanne {

TEST(ResourcesValue, ArithmeticPaysAndConvertsInKindOrder) {
  Resources have(10, 5, 3, 0, 1, 2);
  const Resources cost(4, 5, 0, 0, 0, 0);
  EXPECT_TRUE(have.Covers(cost));
  // Covering is tested kind by kind: cost has 4 of the first kind where 10 are asked, so it fails.
  EXPECT_FALSE(cost.Covers(have));
  EXPECT_EQ(have - cost, Resources(6, 0, 3, 0, 1, 2));
  EXPECT_EQ(cost * 2.5f, Resources(10, 12.5f, 0, 0, 0, 0));
  have[ResourceType::Steel] += 7;
  EXPECT_EQ(have.Steel(), 7);
  EXPECT_TRUE(Resources().IsZero());

  // Short vectors read as zero for the missing kinds; extra entries are dropped.
  EXPECT_EQ(Resources(std::vector<float>{1, 2}), Resources(1, 2, 0, 0, 0, 0));
  EXPECT_EQ(Resources(std::vector<float>{1, 2, 3, 4, 5, 6, 7}), Resources(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(static_cast<std::vector<float>>(Resources(1, 2, 3, 4, 5, 6)),
            (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

}  // namespace korvanne
