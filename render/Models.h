#pragma once
// The game's procedural models by id: the low-poly trees, crops, stones, fish ponds, chests,
// buildings and ground tiles the scene objects name in their `model` field.
#include <map>
#include <memory>
#include <string>

#include "Mesh.h"
#include "Renderer.h"

namespace korvanne::render {

// One model: its solid parts, an optional water surface, the parts an animation moves apart
// from the body (a chest lid, what stays of a cut tree), and where it sits.
struct Model {
  GpuMesh body;
  GpuMesh water;
  GpuMesh lid;    // chests: hinged at (0, lidPivotY, lidPivotZ)
  GpuMesh stump;  // elements: what stays on the ground after the cut
  float lidPivotY = 0.0f, lidPivotZ = 0.0f;
  float height = 2.0f;
  bool known = true;   // false: a placeholder for an id this library does not describe
  GroundCover ground;  // ground tiles: where they hide what lies under them
};

struct ModelMeshes {
  MeshData body, water, lid, stump;
  float lidPivotY = 0.0f, lidPivotZ = 0.0f;
  float height = 2.0f;
  bool known = true;
  GroundCover ground;
};

// Builds the meshes of a model id; headless, no GL.
ModelMeshes BuildModel(const std::string& id);

// Shapes of the village buildings by kind and level (level 0: an empty plot with a sign).
ModelMeshes BuildBuilding(int building, int level);

class ModelLibrary {
 public:
  const Model& Get(const std::string& id);
  const Model& Building(int building, int level);
  size_t Size() const { return models_.size(); }

 private:
  std::map<std::string, std::unique_ptr<Model>> models_;
};

}  // namespace korvanne::render
