#pragma once
// Draws flat-shaded meshes with one directional light, linear distance fog, cloud shadows and
// water, the look of the whole 3D scene.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Gl.h"
#include "Mesh.h"

namespace korvanne::render {

class GpuMesh {
 public:
  GpuMesh() = default;
  explicit GpuMesh(const MeshData& data);
  GpuMesh(GpuMesh&& o) noexcept;
  GpuMesh& operator=(GpuMesh&& o) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  ~GpuMesh();
  void Draw() const;
  int VertexCount() const { return count_; }
  bool Empty() const { return count_ == 0; }

 private:
  GLuint vao_ = 0, vbo_ = 0;
  int count_ = 0;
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

class Renderer {
 public:
  // False (with a message) when the shaders do not compile on this driver.
  bool Init(std::string& error);
  void BeginFrame(int width, int height, const FrameSettings& frame, const ShaderGlobals& g);
  // Surface 0: plain; 1: water (animated colour from the water globals); tint multiplies.
  void Draw(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f),
            int surface = 0);
  void DrawSky(int width, int height, const FrameSettings& frame);
  // Reads the back buffer as top-down RGB rows.
  static std::vector<uint8_t> ReadPixels(int width, int height);
  int DrawCalls() const { return drawCalls_; }

 private:
  GLuint program_ = 0, skyProgram_ = 0, cloudTexture_ = 0, skyVao_ = 0;
  GLint uViewProj_ = -1, uModel_ = -1, uTint_ = -1, uCamera_ = -1, uFog_ = -1, uFogColor_ = -1,
        uLight_ = -1, uCloudsST_ = -1, uWaterMid_ = -1, uWaterDeep_ = -1, uSurface_ = -1,
        uTime_ = -1, uClouds_ = -1;
  GLint uSkyTop_ = -1, uSkyBottom_ = -1;
  int drawCalls_ = 0;
};

}  // namespace korvanne::render
