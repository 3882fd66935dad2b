#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {
void AddFarmingCommands(Console&) {}
}  // namespace korvanne
