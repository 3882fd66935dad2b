#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {
void AddOnlineCommands(Console&) {}
}  // namespace korvanne
