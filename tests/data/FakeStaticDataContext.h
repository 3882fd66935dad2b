#pragma once
// What the static data lookups read of a game, set by hand, with every random draw recorded.
#include <string>
#include <utility>
#include <vector>

#include "data/StaticDataContext.h"

namespace korvanne::test {

class FakeStaticDataContext : public StaticDataContext {
 public:
  int prestige = 1;
  int playerLevel = 1;
  int buildingLevels[14] = {};
  int language = 0;
  std::vector<std::pair<float, float>> draws;  // (min, max) of every RandomRange call
  float fraction = 0.5f;                       // where in the range each draw lands
  std::vector<std::string> missing;            // every MissingRow call

  int Prestige() const override { return prestige; }
  int PlayerLevel() const override { return playerLevel; }
  int BuildingLevel(int building) const override { return buildingLevels[building]; }
  int LanguageSetting() const override { return language; }
  float RandomRange(float min, float max) override {
    draws.emplace_back(min, max);
    return min + (max - min) * fraction;
  }
  void MissingRow(const std::string& what) override { missing.push_back(what); }
};

}  // namespace korvanne::test
