#pragma once
// The static-data rows that progression and farming read, in one place. A row the document
// lacks is logged once as an error and read as a neutral value, so a broken table cannot crash
// a run.
#include <string>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

class GameManager;

namespace tables {

struct EnergyLimits {
  int Count = 0;
  int RestoreTime = 0;
  int Capacity = 0;
  int Chests = 0;
};
struct ElementInfo {
  bool found = false;
  float HP = 0;
  float Exp = 0;
  ExperienceKind MiningType = ExperienceKind::Player;
};
struct InstrumentInfo {
  float Speed = 0;
  float Power = 0;
};
struct UnlockRow {
  int ID = 0;
  int PlayerLVL = 0;
  int AxeLVL = 0;
  int ScytheLVL = 0;
  int PickaxeLVL = 0;
  int FishrodLVL = 0;
};

// The Energy row of the Huntsmans building level.
EnergyLimits EnergyRow(GameManager& gm);
ElementInfo Element(GameManager& gm, int id);
// The element's yields × prestige, in kind order.
std::vector<float> ElementResources(GameManager& gm, int id);
// The instrument's speed and power at a level: the Instruments row at that position.
InstrumentInfo Instrument(GameManager& gm, ExperienceKind instrument, int level);
int LvlRowCount(GameManager& gm);
// The experience at which level `row` begins, as stored and truncated.
float LvlValue(GameManager& gm, int row, ExperienceKind kind);
int LvlThreshold(GameManager& gm, int row, ExperienceKind kind);
std::vector<UnlockRow> UnlockRows(GameManager& gm);
// Every element id of the Elements table, in document order, and a row's name.
std::vector<int> ElementIds(GameManager& gm);
std::string ElementName(GameManager& gm, int id);

}  // namespace tables
}  // namespace korvanne
