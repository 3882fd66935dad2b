/*
 * Draws Dear ImGui's draw lists straight onto the window's framebuffer, over whatever is already
 * there. Two programs share one vertex shader: one multiplies the vertex colour by a texture, the
 * other outputs the colour alone and spares the texture read. Init needs a current GL context and
 * an ImGui context, and must succeed before Render. Render uploads one list at a time into the
 * same two buffers, cuts commands that use the font texture into solid and textured runs, and
 * switches program between runs.
 */
#include "UiRenderer.h"

#include <cstddef>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Renderer.h"

namespace korvanne::render {

namespace {

const char* kUiVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kTexturedFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Gives the same result as the textured program wherever the texel is opaque white, since
// multiplying by one changes nothing.
const char* kSolidFragment = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The vertex attributes from vertex `first` of the bound buffer on.
void PointAttributes(size_t first) {
  // The pointers refer to whatever GL_ARRAY_BUFFER is bound now and are stored in the bound vertex
  // array, so both must be bound first. With ImGui's default 20-byte vertex, `first` = 100 puts
  // the positions at byte 2000.
  const size_t base = first * sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

}  // namespace

bool UiRenderer::Init(std::string& error) {
  textured_ = LinkShaders(kUiVertex, kTexturedFragment, error);
  if (!textured_) return false;
  solid_ = LinkShaders(kUiVertex, kSolidFragment, error);
  if (!solid_) return false;
  texturedProj_ = glGetUniformLocation(textured_, "uProj");
  solidProj_ = glGetUniformLocation(solid_, "uProj");
  // glUniform1i writes to the program in use. Unit 0 is the one Render activates, and the program
  // keeps the value.
  glUseProgram(textured_);
  glUniform1i(glGetUniformLocation(textured_, "uTexture"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so it has to be bound before the index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  PointAttributes(0);
  glBindVertexArray(0);
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "korvanne";
  // Lets ImGui put more than 65536 vertices in a list despite 16-bit indices; in return Render
  // must apply each command's VtxOffset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  return true;
}

void UiRenderer::Shutdown() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (solid_) glDeleteProgram(solid_);
  if (textured_) glDeleteProgram(textured_);
  // Zeroed names make a second call delete nothing.
  ibo_ = vbo_ = vao_ = solid_ = textured_ = 0;
  if (ImGui::GetCurrentContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
  }
}

void UiRenderer::Render(const ImDrawData& data, int width, int height) {
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
  static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t), "the runs are split over 16-bit indices");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  // Pixels with y down from the top left of the display area.
  const glm::mat4 proj = glm::ortho(data.DisplayPos.x, data.DisplayPos.x + data.DisplaySize.x,
                                    data.DisplayPos.y + data.DisplaySize.y, data.DisplayPos.y);
  // Each program holds its own copy of the projection. The textured one is set last, so `program`
  // below starts out matching what is bound.
  glUseProgram(solid_);
  glUniformMatrix4fv(solidProj_, 1, GL_FALSE, glm::value_ptr(proj));
  glUseProgram(textured_);
  glUniformMatrix4fv(texturedProj_, 1, GL_FALSE, glm::value_ptr(proj));
  GLuint program = textured_;

  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const ImVec2 scale = data.FramebufferScale;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
#ifdef __EMSCRIPTEN__
    unsigned pointedAt = 0;  // WebGL2 has no base vertex: the attributes move instead
    PointAttributes(0);
#endif
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        // ResetRenderState is a marker, not a callable function. A real callback must leave
        // program, vertex array and buffers as they were, as nothing here binds them again.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
        continue;
      }
      const float x0 = (cmd.ClipRect.x - data.DisplayPos.x) * scale.x;
      const float y0 = (cmd.ClipRect.y - data.DisplayPos.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - data.DisplayPos.x) * scale.x;
      const float y1 = (cmd.ClipRect.w - data.DisplayPos.y) * scale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // GL measures the scissor from the bottom: at height 600, a clip from y 40 to 140 starts at
      // 460.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      const auto texture = reinterpret_cast<uintptr_t>(cmd.TextureId);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
      // Only the atlas has the white texel; an image is textured throughout.
      const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
      if (texture == fontTexture_)
        runs_ = SplitRuns(list.IdxBuffer.Data, cmd.IdxOffset, cmd.ElemCount, &vertices->uv.x,
                          sizeof(ImDrawVert), white.x, white.y);
      else
        runs_.assign(1, UiRun{cmd.IdxOffset, cmd.ElemCount, false});
      for (const UiRun& run : runs_) {
        const GLuint want = run.solid ? solid_ : textured_;
        if (want != program) {
          glUseProgram(want);
          program = want;
        }
        // With an index buffer bound this is a byte offset, not an address: index 300 lies at byte
        // 600.
        void* at = reinterpret_cast<void*>(static_cast<uintptr_t>(run.first) * sizeof(ImDrawIdx));
#ifdef __EMSCRIPTEN__
        if (cmd.VtxOffset != pointedAt) {
          PointAttributes(cmd.VtxOffset);
          pointedAt = cmd.VtxOffset;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_SHORT, at);
#else
        // The base is added after the 16-bit index is read, so index 10 with offset 70000 reaches
        // vertex 70010.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_SHORT,
                                 at, static_cast<GLint>(cmd.VtxOffset));
#endif
      }
    }
  }
  // Left on, the scissor would also confine later clears to the last command's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace korvanne::render
