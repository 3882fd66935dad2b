#pragma once
// Draws the game's scene objects: ground tiles, elements, chests, the village buildings by level,
// the map, water and cloud shadows, with the cut and chest animations played from the animator
// triggers the game records.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "Models.h"
#include "Renderer.h"

namespace korvanne {
class GameManager;
class SceneObject;
}  // namespace korvanne

namespace korvanne::render {

class SceneView {
 public:
  explicit SceneView(Renderer& renderer) : renderer_(renderer) {}
  // Sets the camera's pixel size to the drawable and draws one frame of the scene, at `scale`
  // of the drawable's size (the render scale) and scaled up to fill it.
  void Draw(GameManager& gm, int width, int height, float dt, float scale = 1.0f) {
    Prepare(gm, width, height, dt, scale);
    Submit();
  }
  // The frame's draws, gathered without drawing; the hash of what they would show. `ambient`
  // false holds the water and the clouds' shadows where they are.
  uint64_t Prepare(GameManager& gm, int width, int height, float dt, float scale = 1.0f,
                   bool ambient = true);
  // Draws what the last Prepare gathered.
  void Submit();
  const FrameSettings& Frame() const { return frame_; }

  // Where the village buildings stand, relative to the village object.
  static glm::vec3 BuildingSpot(int building);

 private:
  struct Anim {
    size_t seen = 0;      // triggers already taken into account
    std::string playing;  // "Cut", "Start", "Open", "Close"
    float t = 0;          // seconds since it began
    float lastHp = -1;    // elements: a strike shakes the model
    float shake = 1e9f;
    uint64_t frame = 0;  // last frame this object was drawn
  };
  struct Item {
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec4 tint;
    Surface surface;
    float depth;
  };
  void DrawObject(GameManager& gm, SceneObject& obj, float dt);
  // Draws are gathered, then issued in an order that spares the software rasteriser.
  // False when the mesh is empty or out of view, and so not queued.
  bool Queue(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f),
             Surface surface = Surface::Plain);
  void DrawVillage(GameManager& gm, const glm::mat4& world);
  // What stands at the map's places, built once from the map layout.
  void DrawMap(GameManager& gm, const glm::mat4& world);
  Renderer& renderer_;
  ModelLibrary models_;
  GpuMesh mapPlaces_, mapPools_;
  bool mapBuilt_ = false;
  GpuMesh horizon_;  // far meadow under everything, so the strip never ends in sky
  Meadow meadow_;
  std::vector<std::pair<uint32_t, uint32_t>> meadowRuns_;  // the meadow's vertices drawn
  // For them: the view, then the tiles that hide the meadow and their covers.
  std::vector<std::pair<glm::mat4, const GroundCover*>> meadowSeen_;
  std::vector<CoveredGround> grounds_;  // this frame's tiles in view that hide the meadow
  FrameSettings frame_;
  std::unordered_map<uint64_t, Anim> anims_;
  std::vector<Item> queue_;
  std::vector<Item> first_;  // drawn before the rest, in this order (the map)
  ShaderGlobals globals_;
  int width_ = 0, height_ = 0;
  float scale_ = 1.0f;
  glm::vec4 planes_[6];
  uint64_t frameNo_ = 0;
  bool skyVisible_ = true;
  float time_ = 0;
  glm::vec2 lastScroll_{0.0f}, cloudsHeld_{0.0f};
};

}  // namespace korvanne::render
