#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {
void AddVillageCommands(Console&) {}
}  // namespace korvanne
