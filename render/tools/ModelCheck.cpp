// Draws every model the scene names and every building at every level from several sides, once
// with back faces culled and once without. A face wound the wrong way shows as a hole in the
// culled picture, so the two must agree; the culled pictures go to a contact sheet for a look.
// Each model is also drawn at half size, both ways a half-size scene can reach the window.
//
//   korvanne-model-check ASSETS_DIR OUT_DIR
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "App.h"
#include "Gl.h"
#include "Models.h"
#include "Renderer.h"

namespace {

using korvanne::render::BuildBuilding;
using korvanne::render::BuildModel;
using korvanne::render::FrameSettings;
using korvanne::render::GpuMesh;
using korvanne::render::MeshData;
using korvanne::render::ModelMeshes;
using korvanne::render::Renderer;
using korvanne::render::ShaderGlobals;
using korvanne::render::Surface;

constexpr int kSize = 128;     // pixels of one view
constexpr int kPerSheet = 12;  // models per contact sheet
constexpr int kYaws = 8;
constexpr float kElevations[] = {15.0f, 50.0f};
constexpr int kViews = kYaws * 2;

// Every "model" the scene files name.
void CollectModels(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "model" && it->is_string()) out.insert(it->get<std::string>());
      CollectModels(*it, out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) CollectModels(e, out);
  }
}

struct Subject {
  std::string name;
  ModelMeshes meshes;
};

std::vector<uint8_t> DrawView(Renderer& r, const Subject& s, const GpuMesh* parts, int view,
                              bool cull, float scale = 1.0f) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshData* m : {&s.meshes.body, &s.meshes.water, &s.meshes.lid, &s.meshes.stump})
    for (const auto& v : m->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  const glm::vec3 centre = (lo + hi) * 0.5f;
  const float radius = std::max(0.5f, glm::length(hi - lo) * 0.5f);
  // The scene's convention: left-handed, forward +z.
  glm::vec3 eye, target = centre;
  if (radius > 15.0f) {
    // A place (ground tile, village, map) is only ever seen from above, from inside its banks:
    // the game's cameras stand over the strip, turned either way as the tiles are.
    const float side = -15.0f + 15.0f * static_cast<float>(view % 3);
    const float height[] = {14.0f, 20.0f, 45.0f}, back[] = {12.0f, 22.0f, 25.0f};
    const int h = (view / 3) % 3;
    const float turn = view >= 9 ? -1.0f : 1.0f;
    eye = glm::vec3(centre.x + side * turn, height[h], centre.z - back[h] * turn);
    target = glm::vec3(centre.x + side * turn, 0.0f, centre.z + 10.0f * turn);
  } else {
    const float yaw = glm::radians(360.0f * static_cast<float>(view % kYaws) / kYaws);
    const float pitch = glm::radians(kElevations[view / kYaws]);
    const glm::vec3 back(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                         -std::cos(yaw) * std::cos(pitch));
    eye = centre + back * radius * 2.6f;
  }
  FrameSettings f;
  f.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
  f.projection = glm::perspectiveLH_NO(glm::radians(50.0f), 1.0f, 0.05f, radius * 10.0f);
  f.cameraPosition = eye;
  f.fogStart = 1e4f;
  f.fogEnd = 2e4f;
  r.SetBackFaceCulling(cull);
  r.BeginFrame(kSize, kSize, f, ShaderGlobals{}, scale);
  r.Draw(parts[0], glm::mat4(1.0f));
  r.Draw(parts[1], glm::mat4(1.0f), glm::vec4(1.0f), Surface::Water);
  r.Draw(parts[2], glm::mat4(1.0f));
  r.Draw(parts[3], glm::mat4(1.0f));
  r.EndScene();
  glFinish();
  return Renderer::ReadPixels(kSize, kSize);
}

// The half-size scene (drawn in the window's corner and scaled up, or through a target of its own
// when the window has no depth buffer) must show what the full size shows: only along edges may
// pixels differ. Returns the most pixels apart of the two ways.
int ScaledApart(Renderer& r, const Subject& s, const GpuMesh* parts, int view) {
  const auto full = DrawView(r, s, parts, view, true);
  int worst = 0;
  for (bool windowDepth : {true, false}) {
    r.SetWindowDepth(windowDepth);
    const auto half = DrawView(r, s, parts, view, true, 0.5f);
    int apart = 0;
    for (size_t c = 0; c + 2 < full.size(); c += 3)
      apart += std::max({std::abs(full[c] - half[c]), std::abs(full[c + 1] - half[c + 1]),
                         std::abs(full[c + 2] - half[c + 2])}) > 64;
    worst = std::max(worst, apart);
  }
  r.SetWindowDepth(true);
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvanne-model-check ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  const std::string assets = argv[1], out = argv[2];
  std::set<std::string> ids;
  for (const auto& e : std::filesystem::directory_iterator(assets + "/scene")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      std::fprintf(stderr, "model check: %s is not JSON\n", e.path().c_str());
      return 1;
    }
    CollectModels(j, ids);
    if (j.contains("models") && j["models"].is_object())
      for (auto it = j["models"].begin(); it != j["models"].end(); ++it) ids.insert(it.key());
  }
  std::vector<Subject> subjects;
  for (const auto& id : ids)
    if (id != "damage_bar" && id.rfind("lock_", 0) != 0) subjects.push_back({id, BuildModel(id)});
  for (int b : {0, 1, 2, 3, 4, 10, 11, 12, 13})
    for (int level = -1; level <= 6; ++level)
      subjects.push_back(
          {"building" + std::to_string(b) + "_" + std::to_string(level), BuildBuilding(b, level)});

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "model check: no video: %s\n", SDL_GetError());
    return 77;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("model check", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "model check: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 77;
  }
  int failures = 0;
  {
    Renderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
      std::fprintf(stderr, "model check: %s\n", error.c_str());
      return 1;
    }
    const int cols = kViews;
    std::vector<uint8_t> sheet;
    std::filesystem::create_directories(out);
    auto writeSheet = [&](size_t first, size_t count) {
      std::string e;
      const std::string path = out + "/models_" + std::to_string(first / kPerSheet) + ".png";
      if (!korvanne::render::WritePng(path, cols * kSize, static_cast<int>(count) * kSize, sheet,
                                      e))
        std::fprintf(stderr, "model check: %s\n", e.c_str());
    };
    for (size_t i = 0; i < subjects.size(); ++i) {
      const size_t row = i % kPerSheet;
      if (row == 0) sheet.assign(static_cast<size_t>(cols) * kSize * kPerSheet * kSize * 3, 0);
      const Subject& s = subjects[i];
      const GpuMesh parts[] = {GpuMesh(s.meshes.body), GpuMesh(s.meshes.water),
                               GpuMesh(s.meshes.lid), GpuMesh(s.meshes.stump)};
      int worst = 0, worstView = 0;
      for (int v = 0; v < kViews; ++v) {
        const auto culled = DrawView(renderer, s, parts, v, true);
        const auto all = DrawView(renderer, s, parts, v, false);
        std::vector<uint8_t> apart(kSize * kSize);
        for (size_t p = 0; p < apart.size(); ++p) {
          const size_t c = p * 3;
          apart[p] = std::max({std::abs(culled[c] - all[c]), std::abs(culled[c + 1] - all[c + 1]),
                               std::abs(culled[c + 2] - all[c + 2])}) > 24;
        }
        // Faces that touch may trade a line of pixels along their seam; a hole is a patch:
        // count the pixels that differ together with their four neighbours.
        int differ = 0;
        for (int y = 1; y + 1 < kSize; ++y)
          for (int x = 1; x + 1 < kSize; ++x) {
            const int p = y * kSize + x;
            differ +=
                apart[p] && apart[p - 1] && apart[p + 1] && apart[p - kSize] && apart[p + kSize];
          }
        if (differ > worst) {
          worst = differ;
          worstView = v;
        }
        for (int y = 0; y < kSize; ++y)
          std::copy_n(culled.begin() + static_cast<long>(y) * kSize * 3, kSize * 3,
                      sheet.begin() + ((static_cast<long>(row) * kSize + y) * cols * kSize +
                                       static_cast<long>(v) * kSize) *
                                          3);
      }
      const int scaled = ScaledApart(renderer, s, parts, 1);
      const bool bad = worst > 4, blurred = scaled > kSize * kSize / 8;
      failures += bad || blurred;
      if (bad) {  // the worst side, both ways, to look at
        std::string e;
        korvanne::render::WritePng(out + "/" + s.name + "_culled.png", kSize, kSize,
                                   DrawView(renderer, s, parts, worstView, true), e);
        korvanne::render::WritePng(out + "/" + s.name + "_all.png", kSize, kSize,
                                   DrawView(renderer, s, parts, worstView, false), e);
      }
      std::printf("%-18s %s (most pixels apart: %d, view %d; at half size: %d)\n", s.name.c_str(),
                  bad       ? "HOLES"
                  : blurred ? "HALF SIZE WRONG"
                            : "ok",
                  worst, worstView, scaled);
      if (row + 1 == kPerSheet || i + 1 == subjects.size()) writeSheet(i - row, row + 1);
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::printf("%zu models, %d with holes; contact sheets in %s\n", subjects.size(), failures,
              out.c_str());
  return failures ? 1 : 0;
}
