#pragma once
// The strip of location templates the camera travels along, their element and chest spawners,
// and the environment values the cloud and water shaders read.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "farming/SceneData.h"
#include "kit/Scheduler.h"
#include "platform/Scene.h"

namespace korvanne {

class GameManager;
class VillageControll;

// Fills its child points with elements of one instrument, one element per frame.
class SpawnerBase : public Component {
 public:
  explicit SpawnerBase(GameManager& gm) : gm(gm) {}
  float Density = 1.0f;
  ExperienceKind Resource = ExperienceKind::Axe;
  int _highUnlocked = -1;

  void Start() { Initialize(); }
  void Initialize();
  // Moves every point down onto whatever collider lies below it.
  void SnapPoints();

 private:
  Sequence Spawn();
  GameManager& gm;
  SequenceHandle spawning_;
};

// Puts a chest on each of its child points.
class Spawner : public Component {
 public:
  explicit Spawner(GameManager& gm) : gm(gm) {}
  void Start() { Initialize(); }
  void Initialize();

 private:
  GameManager& gm;
};

// The templates the strip is built from.
struct LocationHolder {
  std::vector<LocationTemplate> Template;
  PlaceTemplate Village;
  PlaceTemplate Map;
  ChestTemplate Chest;
};

class Environment {
 public:
  glm::vec3 UnderWaterMid{0.0f};
  glm::vec3 UnderWaterDeep{0.0f};
  std::string Clouds;
  float Scale = 1.0f;
  glm::vec2 Speed{0.0f};

  // The shader globals: "_Clouds", "_Clouds_ST", "_WaterMid", "_WaterDeep".
  std::map<std::string, glm::vec4> globalVectors;
  std::map<std::string, std::string> globalTextures;

  void Start();
  void Update(float dt);

 private:
  glm::vec2 scroll_{0.0f};
};

class LocationControll {
 public:
  // The village's markers are views; the game owns them and hands them in.
  LocationControll(GameManager& gm, korvanne::VillageControll& village)
      : VillageControll(village), gm(gm) {}

  std::vector<ObjectHandle> templates;  // by strip position; behind the camera: destroyed
  korvanne::VillageControll& VillageControll;
  korvanne::Environment Environment;

  ObjectHandle GenerateTemplate(int pos);
  void UpdateTemplate(int pos);
  void UpdateTemplates(int pos);
  void GenerateMapTemplate();
  void ClearTemplates();

  // Live elements and chests of the strip, in template and point order.
  std::vector<class Element*> LiveElements() const;
  std::vector<class ElementChest*> LiveChests() const;
  // A chest under this stretch of the strip has its lock game running.
  bool HoldsChestInPlay(SceneObject* stretch) const;
  // Warns once per element id the registry has no template for.
  void WarnMissingTemplate(int id);

 private:
  SceneObject& BuildLocation(const LocationTemplate& t, glm::vec3 at, float yaw);
  GameManager& gm;
  std::unordered_set<int> warned_;
};

// Builds an element object from its template under a spawn point.
SceneObject& CreateElementObject(GameManager& gm, const ElementTemplate& t, SceneObject* parent);

}  // namespace korvanne
