#pragma once
// Draws the interface's ImGui draw lists. Flat fills (panels, bars, shadows) are most of its
// pixels and need no texture: they go through a colour-only program, and only glyphs, images
// and anti-aliased lines sample a texture. In a software rasteriser a texture lookup is most of a
// pixel's cost.
#include <cstdint>
#include <string>
#include <vector>

#include "Gl.h"

struct ImDrawData;
struct ImDrawList;

namespace korvanne::render {

// One run of triangles drawn with the same program: `solid` runs take no texture.
struct UiRun {
  uint32_t first = 0, count = 0;  // indices
  bool solid = false;
};

// Splits `count` indices (starting at `first`) into runs of solid and textured triangles. A
// triangle is solid when all three corners sit on the atlas's white texel.
std::vector<UiRun> SplitRuns(const uint16_t* indices, uint32_t first, uint32_t count,
                             const float* uvs, size_t uvStride, float whiteU, float whiteV);

class UiRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  // The font atlas's texture: draws from it may take the colour-only program.
  void SetFontTexture(uintptr_t texture) { fontTexture_ = texture; }
  void Render(const ImDrawData& data, int width, int height);

 private:
  GLuint textured_ = 0, solid_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint texturedProj_ = -1, solidProj_ = -1;
  uintptr_t fontTexture_ = 0;
  std::vector<UiRun> runs_;
};

}  // namespace korvanne::render
