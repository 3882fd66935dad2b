#pragma once
// Console commands beyond the built-ins, one file per subsystem.
namespace korvanne {
class Console;
void AddFarmingCommands(Console&);
void AddVillageCommands(Console&);
void AddOnlineCommands(Console&);
void AddSimulationCommands(Console&);
void AddUiCommands(Console&);
void AddRecordCommands(Console&);
}  // namespace korvanne
