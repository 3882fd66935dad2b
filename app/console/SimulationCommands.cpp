#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {
void AddSimulationCommands(Console&) {}
}  // namespace korvanne
