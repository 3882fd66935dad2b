#pragma once
// The world map's markers: the player's own sector with name and score, a marker per raid at
// its place with a label by status, a travel line with a moving time label for each raid under
// way, and the nine rivals at their places. Rebuilt whenever the map starts and whenever the
// raids change; the window draws them over the map scene.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "kit/Signal.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;

// A marker place of the map layout (scene data): the player's sector or a rival's.
struct MapUserElement {
  glm::vec3 Position{0.0f};
  std::string Icon;
};

// The user and rival places of the map layout; the raid places are RaidsStatic's.
struct MapUsersLayout {
  std::vector<MapUserElement> UserElements;   // entry 0 is the player's sector
  std::vector<MapUserElement> UsersElements;  // rival i stands at entry i
};

// Reads "UserElements" and "UsersElements" of a map layout file; on a missing or broken file
// the error says why and the lists are empty.
MapUsersLayout LoadMapUsers(const std::string& path, std::string& error);

class MapClickerUserElement {
 public:
  TextView Name, Description;
};

class MapClickerUser {
 public:
  glm::vec3 Position{0.0f};
  MapClickerUserElement Element;
};

class MapClickerRaidElement {
 public:
  TextView Name, Description;
};

// The line from the player's sector to a raid under way, with the time left travelling on it.
class MapClickerRaidPath {
 public:
  glm::vec3 _startPosition{0.0f}, _endPosition{0.0f};
  float _length = 0;  // the full duration of the raid's rank
  int _raid = -1;     // index in Save.Raids
  glm::vec3 PathTimeRoot{0.0f};
  TextView Time;

  void Setup(GameManager& gm);
};

enum class MapRaidLabel { None, Ready, InExpedition, Complete };

class MapClickerRaid {
 public:
  int ID = -1;  // index in Save.Raids
  int PositionID = -1;
  glm::vec3 Position{0.0f};
  std::string Icon;
  MapRaidLabel Label = MapRaidLabel::None;  // the label template placed
  std::optional<MapClickerRaidElement> _element;
  std::optional<MapClickerRaidPath> _raid;

  void Setup(GameManager& gm, const glm::vec3& sector);
};

class MapClickerUsers {
 public:
  int ID = -1;  // rival index in Save.Enemies
  glm::vec3 Position{0.0f};
  TextView Name, Description;
};

class MapClickers {
 public:
  explicit MapClickers(GameManager& gm) : gm(gm) {}
  std::vector<MapClickerRaid> Raids;
  std::vector<MapClickerUsers> Users;
  std::optional<MapClickerUser> UserSector;

  void Setup();
  void ClearOld();
  void CreateUserSector();
  void CreateRaids();
  void CreateUsers();
  // A tap on raid marker `i`'s label: the raids window with that raid selected.
  bool ToRaid(int i);
  // A tap on the player's sector: back to the village.
  void ToHome();
  // Every travel line follows its raid; once per engine tick while shown.
  void UpdatePaths();

  const MapUsersLayout& Layout();
  // Where the player's sector stands: the map opens there.
  glm::vec3 SectorPosition();

 private:
  GameManager& gm;
  std::optional<MapUsersLayout> layout_;
};

class MapControll {
 public:
  explicit MapControll(GameManager& gm) : Clickers(gm), gm(gm) {}
  MapClickers Clickers;
  bool shown = false;

  void Setup() { Clickers.Setup(); }
  // The map starts: markers are built and follow the raids and the ticks while shown.
  void Show();
  void Hide();

 private:
  GameManager& gm;
  Subscription<> raids_, ticks_;
};

}  // namespace korvanne
