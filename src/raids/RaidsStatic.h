#pragma once
// Raids: offers made over time, sent for a cost, back after their duration with a reward.
#include <string>
#include <vector>

#include "kit/Save.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// One raid place of the world map (scene data).
struct MapRaidElement {
  float Position[3] = {0, 0, 0};
  std::string Icon;
};

class RaidsStatic {
 public:
  using RaidStatus = Raid::Status_;
  using RaidsContainer = Signal<>;
  static constexpr int MaxRaids = 5;

  explicit RaidsStatic(GameManager& gm) : gm(gm) {}

  // Seconds toward the next offer; starts at 0 with every start of the game.
  float raidsTicks = 0;
  float raidTimeAdd = 300;
  RaidsContainer RaidsContainerCount;

  void UpdateTick(float tick);
  void UpdateOfflineTick(float tick);
  void UpdateNewRaids(float tick);
  void UpdateRaids(float tick);
  void AddRaid();
  // A free map place chosen at random; -1 when every place is taken.
  int GetAvailablePositionID();
  void StartRaid(Raid& raid);
  // An offer that StartRaid would send now: ready, with terms for its rank, paid for.
  bool CanStart(const Raid& raid) const;
  void Complete(Raid& raid);
  void Claim(Raid& raid);
  // The same for the raid at index in Save.Raids (as the raids window and the player name it);
  // nothing when there is none.
  void StartRaidAt(int index);
  void ClaimAt(int index);
  void ClearClaimed();

  // The map's raid places, read from the scene data on first use.
  const std::vector<MapRaidElement>& RaidElements();
  // Replaces the layout (another map, or a test's).
  void SetRaidElements(std::vector<MapRaidElement> places) {
    places_ = std::move(places);
    placesLoaded_ = true;
  }

 private:
  GameManager& gm;
  std::vector<MapRaidElement> places_;
  bool placesLoaded_ = false;
};

// Reads the raid places of the map layout; on a missing or broken file the error says why and
// the list is empty.
std::vector<MapRaidElement> LoadRaidPlaces(const std::string& path, std::string& error);

}  // namespace korvanne
