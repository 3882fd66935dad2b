#pragma once
// Draws flat-shaded meshes with one directional light, linear distance fog, cloud shadows and
// water, the look of the whole 3D scene, at the window's size or a fraction of it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Gl.h"
#include "Mesh.h"

namespace korvanne::render {

// A program from a vertex and a fragment shader; 0 and the driver's message when they fail.
GLuint LinkShaders(const char* vs, const char* fs, std::string& error);

class GpuMesh {
 public:
  GpuMesh() = default;
  // Faces with an edge longer than kLargeFace are cut into a grid of smaller ones, so fog and
  // cloud shadow, worked out per vertex, do not show their corners.
  explicit GpuMesh(const MeshData& data, bool subdivide = true, bool selectable = false);
  GpuMesh(GpuMesh&& o) noexcept;
  GpuMesh& operator=(GpuMesh&& o) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  ~GpuMesh();
  void Draw() const;
  // Only the pieces of a large mesh that reach into the view of `clipFromMesh`.
  void Draw(const glm::mat4& clipFromMesh) const;
  // Six units: fog changes little across it, and the clouds' shadows are wider.
  static constexpr float kLargeFace = 6.0f;
  // The side of a large mesh's pieces: small against a view of the farm, large enough that a
  // piece is a few hundred triangles.
  static constexpr float kChunk = 16.0f;
  // A selectable mesh draws only these runs (first, count) of its vertices as they were given,
  // until the next call; an empty list draws nothing.
  void Select(const std::vector<std::pair<uint32_t, uint32_t>>& runs);
  int VertexCount() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // A sphere around every vertex, in the mesh's own space.
  glm::vec3 Center() const { return center_; }
  float Radius() const { return radius_; }

 private:
  void Release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  int count_ = 0;  // indices drawn
  glm::vec3 center_{0.0f};
  float radius_ = 0.0f;
  std::vector<Chunk> chunks_;      // empty: drawn whole
  std::vector<uint32_t> indices_;  // a selectable mesh's own, one per vertex given
};

// What the environment feeds the shaders ("_Clouds_ST", "_WaterMid", "_WaterDeep").
struct ShaderGlobals {
  glm::vec4 cloudsST{0.02f, 0.02f, 0.0f, 0.0f};
  glm::vec3 waterMid{0.10f, 0.35f, 0.45f};
  glm::vec3 waterDeep{0.02f, 0.12f, 0.25f};
  float time = 0.0f;
};

struct FrameSettings {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  float fogStart = 30.0f;
  float fogEnd = 120.0f;
  glm::vec3 fogColor{0.72f, 0.84f, 0.93f};
  glm::vec3 lightDirection{-0.4f, -1.0f, 0.35f};  // towards which the light shines
};

// What a draw is: plain objects are lit per vertex (flat faces light the same at every pixel);
// water, with its ripples and glints, is shaded per pixel.
enum class Surface { Plain = 0, Water = 1 };

class Renderer {
 public:
  // False (with a message) when the shaders do not compile on this driver.
  bool Init(std::string& error);
  // Starts the 3D scene of a frame of width x height pixels, drawn at `scale` of that size:
  // straight into the window, or into a target that EndScene copies or scales up onto it.
  void BeginFrame(int width, int height, const FrameSettings& frame, const ShaderGlobals& g,
                  float scale = 1.0f);
  // Opaque draws first, nearest first, then the translucent ones (tint alpha below 1).
  void Draw(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f),
            Surface surface = Surface::Plain);
  void DrawSky(const FrameSettings& frame);
  // Puts the scene on the window at full size; the interface is drawn over it afterwards.
  void EndScene();
  // Only the clear: the floor a frame cannot go below at this size.
  static void Clear(int width, int height, glm::vec3 color);
  // Reads the back buffer as top-down RGB rows.
  static std::vector<uint8_t> ReadPixels(int width, int height);
  int DrawCalls() const { return drawCalls_; }
  // Whether the window's framebuffer has a depth buffer: without one even a full-size scene goes
  // through the target.
  void SetWindowDepth(bool has) { windowDepth_ = has; }
  // On by default; the model check draws with it off to see what culling hides.
  void SetBackFaceCulling(bool on) { cull_ = on; }
  // The size the scene was drawn at in the last frame.
  int SceneWidth() const { return sceneW_; }
  int SceneHeight() const { return sceneH_; }

 private:
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, tint = -1, camera = -1, fog = -1, fogColor = -1, light = -1,
          cloudsST = -1, waterMid = -1, waterDeep = -1, time = -1, clouds = -1;
  };
  bool LinkProgram(Program& p, const char* vs, const char* fs, std::string& error);
  void Use(const Program& p);
  void ResizeTarget(int width, int height, bool depth);
  Program plain_, water_;
  const Program* current_ = nullptr;
  bool blending_ = false;
  GLuint skyProgram_ = 0, upscaleProgram_ = 0, cloudTexture_ = 0, skyVao_ = 0;
  GLint uSkyTop_ = -1, uSkyBottom_ = -1;
  // The scene's target.
  GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
  int targetW_ = 0, targetH_ = 0;
  bool windowDepth_ = true, direct_ = false;
  int windowW_ = 0, windowH_ = 0, sceneW_ = 0, sceneH_ = 0;
  int drawCalls_ = 0;
  bool cull_ = true;
  glm::mat4 viewProj_{1.0f};
};

}  // namespace korvanne::render
