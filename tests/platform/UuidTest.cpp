#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/Uuid.h"

namespace korvanne {
namespace {

// Version 4 in the third group, the RFC 4122 variant in the fourth, and fresh at every call.
TEST(Uuid, RandomVersionFourInLowerCase) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = NewUuid();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace korvanne
