// The click test's steps for the raids window, the world map, the leaderboard and the village
// slider.
#include "ClickTest.h"

namespace korvanne::render {

void ClickTest::BuildMapAndRaids() {}

}  // namespace korvanne::render
