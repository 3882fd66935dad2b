#pragma once
// The console's commands and named game operations: one file per subsystem,
// <Subsystem>Commands.cpp, with both.
namespace korvanne {

class Console;
class Registry;

// Commands beyond the built-ins.
void AddFarmingCommands(Console&);
void AddAlchemyCommands(Console&);
void AddMarketCommands(Console&);
void AddOnlineCommands(Console&);
void AddServicesCommands(Console&);
void AddSimulationCommands(Console&);
void AddUiCommands(Console&);
void AddRecordCommands(Console&);

// Operations and values for 'call', 'get' and 'set'.
void RegisterCore(Registry&);
void RegisterData(Registry&);
void RegisterProgression(Registry&);
void RegisterFarming(Registry&);
void RegisterVillage(Registry&);
void RegisterRaids(Registry&);
void RegisterAlchemy(Registry&);
void RegisterMarket(Registry&);
void RegisterOnline(Registry&);
void RegisterServices(Registry&);
void RegisterUi(Registry&);  // the hints and the tutorial
void RegisterMapViews(Registry&);
void RegisterSettings(Registry&);  // the settings panel and the rating prompt  // the map, the
                                   // raids window, the leaderboard, the slider

// Every subsystem's operations and values, built once.
const Registry& GameRegistry();

}  // namespace korvanne
