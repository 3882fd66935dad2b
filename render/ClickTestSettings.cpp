// The click test's steps for the settings panel.
#include "ClickTest.h"

namespace korvanne::render {

void ClickTest::BuildSettings() {}

}  // namespace korvanne::render
