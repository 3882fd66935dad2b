// The click test's steps for the huntsmen, alchemy and market windows and the welcome-back summary.
#include "ClickTest.h"

namespace korvanne::render {

void ClickTest::BuildVillageWindows() {}

}  // namespace korvanne::render
