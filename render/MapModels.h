#pragma once
// The world map's shapes: the island with its coast and the sea around it, and what stands at
// the map's places: the home village, the rivals' hamlets and a landmark per raid place (a
// forest, hills, a lake, ruins, a marsh, a mountain pass, a tower).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Models.h"

namespace korvanne::render {

// The island's ground height at a map point (below 0 is sea).
float MapHeight(float x, float z);

// The island and the sea.
void BuildMapIsland(ModelMeshes& m);

struct MapPlaceShape {
  glm::vec3 position{0.0f};
  std::string icon;  // "home", "rival" or a raid place's icon ("raid_forest", ...)
};

// Everything standing on the island: a shape per place, and woods, rocks and fields scattered
// where no place stands, so the places read at a glance.
ModelMeshes BuildMapPlaces(const std::vector<MapPlaceShape>& places);

}  // namespace korvanne::render
