#include <gtest/gtest.h>

#include "Cluster.h"

namespace korvanne::services {
namespace {

// A player's keys, and a board-day's, each share one slot; the slot is the cluster's own.
TEST(KeySlot, FollowsTheClusterHashAndItsHashTags) {
  EXPECT_EQ(KeySlot("123456789"), 12739);  // CRC16/XMODEM's check value 0x31C3
  EXPECT_EQ(KeySlot("foo"), 12182);
  EXPECT_EQ(KeySlot("{p:ab}:account"), KeySlot("{p:ab}:save"));
  EXPECT_EQ(KeySlot("{p:ab}:save"), KeySlot("p:ab"));
  EXPECT_EQ(KeySlot("{b:x:2026-01-01}:scores"), KeySlot("{b:x:2026-01-01}:meta"));
  // An empty first tag hashes the whole key; only the first tag counts.
  EXPECT_NE(KeySlot("{}{p:ab}"), KeySlot("p:ab"));
  EXPECT_EQ(KeySlot("{p:ab}{q}"), KeySlot("p:ab"));
}

}  // namespace
}  // namespace korvanne::services
