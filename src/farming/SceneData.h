#pragma once
// What the scene data (assets/scene/*.json) describes: element templates per id, location
// templates with their spawners and chest points, the village and map objects, and the camera
// placements and curves. Loaded once at start-up.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "platform/Curve.h"

namespace korvanne {

struct ElementTemplate {
  int id = 0;
  std::string name;
  ExperienceKind instrument = ExperienceKind::Axe;
  int Chance = 100;
  float radius = 0.8f;  // sphere collider, centred `radius` above the ground point
  float height = 2.0f;  // where the damage bar floats
  std::string model;
  bool animated = true;           // has an animator with the "Cut" trigger
  bool rendererProgress = false;  // a second damage display reading "_Progress"
};

struct SpawnerTemplate {
  ExperienceKind instrument = ExperienceKind::Axe;
  float Density = 1.0f;
  std::vector<glm::vec3> points;
};

struct LocationTemplate {
  std::string name;
  std::string model;
  std::vector<SpawnerTemplate> spawners;
  std::vector<glm::vec3> chestPoints;
};

struct ChestTemplate {
  std::string model = "chest";
  int Chance = 100;
  float radius = 0.7f;
};

struct PlaceTemplate {  // the village or the map at strip position 0
  std::string name;
  std::string model;
};

struct CameraSettings {
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};
  float FOV = 60.0f;
  float FogStart = 0.0f;
  float FogEnd = 300.0f;
};

struct CameraData {
  std::array<CameraSettings, 3> CameraParameters{};  // farming, village, map
  AnimationCurve StartMoveCurve;
  AnimationCurve StartCameraCurve;
  AnimationCurve OffsetCurve;
  float MaxOffset = 15.0f;
};

struct EnvironmentData {
  glm::vec3 UnderWaterMid{0.1f, 0.35f, 0.45f};
  glm::vec3 UnderWaterDeep{0.02f, 0.12f, 0.25f};
  std::string Clouds = "clouds";
  float Scale = 0.02f;
  float SpeedX = 0.01f;
  float SpeedY = 0.004f;
};

struct SceneData {
  std::vector<ElementTemplate> elements;
  std::vector<LocationTemplate> locations;
  ChestTemplate chest;
  PlaceTemplate village;
  PlaceTemplate map;
  CameraData cameras;
  EnvironmentData environment;
};

// Reads dir/elements.json, locations.json, places.json and cameras.json. On a missing file or a
// bad shape returns nullopt with a message naming the file and the fault.
std::optional<SceneData> LoadSceneData(const std::string& dir, std::string& error);

}  // namespace korvanne
