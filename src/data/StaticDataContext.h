#pragma once
#include <string>

namespace korvanne {

// What the static data lookups read from the running game. GameManager provides it; tests use a
// small fake.
class StaticDataContext {
 public:
  virtual ~StaticDataContext() = default;
  virtual int Prestige() const = 0;                     // Save.Prestige
  virtual int PlayerLevel() const = 0;                  // ExpirienceController.GetLVL(Player)
  virtual int BuildingLevel(int building) const = 0;    // VillageStatic.GetLevel(building)
  virtual int LanguageSetting() const = 0;              // read from preferences at every call
  virtual float RandomRange(float min, float max) = 0;  // the game's uniform source, both ends in
  // A lookup found no row ("Elements row 7"). The game logs each one once.
  virtual void MissingRow(const std::string& what) = 0;
};

}  // namespace korvanne
