// The far meadow is left out where ground tiles hide it: every piece left out must be hidden
// along every sight line, checked by walking the lines over the tiles' real surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "../render/Mesh.h"

namespace korvanne::render {
namespace {

constexpr float kMeadowY = -0.4f;

// A valley tile like the game's: flat in the middle, hills rising at the sides, bumps on them.
struct Tile {
  MeshData mesh;
  GroundCover cover;
  glm::mat4 world{1.0f};
};

Tile Valley(float flat, const glm::mat4& world) {
  Tile t;
  t.world = world;
  t.cover.heights = t.mesh.Terrain(80.0f, 50.0f, 32, {0, 0, 0}, [&](float x, float z, glm::vec3*) {
    const float side = std::max(std::abs(x) - flat, 0.0f);
    return 0.12f * side * side + 0.3f * std::sin(x) * std::sin(z) * std::min(side, 1.0f);
  });
  t.cover.half = {40.0f, 25.0f};
  t.cover.cells = 32;
  t.cover.lowest = *std::min_element(t.cover.heights.begin(), t.cover.heights.end());
  return t;
}

// The surface height of a tile over (x, z) of its own space, from its triangles, or nothing off it.
std::optional<float> SurfaceAt(const Tile& t, float x, float z) {
  const GroundCover& c = t.cover;
  if (std::abs(x) > c.half.x || std::abs(z) > c.half.y) return std::nullopt;
  const float fx = (x + c.half.x) / (2 * c.half.x) * c.cells;
  const float fz = (z + c.half.y) / (2 * c.half.y) * c.cells;
  const int i = std::clamp(static_cast<int>(fx), 0, c.cells - 1);
  const int j = std::clamp(static_cast<int>(fz), 0, c.cells - 1);
  const float u = fx - i, v = fz - j;
  auto h = [&](int a, int b) { return c.heights[(j + b) * (c.cells + 1) + i + a]; };
  // Each cell is cut along its diagonal from (i, j) to (i + 1, j + 1).
  if (u >= v) return h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(1, 1) - h(1, 0));
  return h(0, 0) + v * (h(0, 1) - h(0, 0)) + u * (h(1, 1) - h(0, 1));
}

// Whether the line from the eye to a point passes down through a tile's surface on the way.
bool SightBlocked(const std::vector<Tile>& tiles, glm::vec3 eye, glm::vec3 point) {
  const int steps = static_cast<int>(glm::distance(eye, point) / 0.05f) + 2;
  for (const Tile& t : tiles) {
    const glm::mat4 from = glm::inverse(t.world);
    const glm::vec3 a(from * glm::vec4(eye, 1.0f)), b(from * glm::vec4(point, 1.0f));
    bool above = false;
    for (int s = 0; s < steps; ++s) {  // the point itself lies under every surface
      const float k = static_cast<float>(s) / static_cast<float>(steps);
      const float x = a.x + (b.x - a.x) * k, y = a.y + (b.y - a.y) * k, z = a.z + (b.z - a.z) * k;
      const auto h = SurfaceAt(t, x, z);
      if (!h) {
        above = false;
        continue;
      }
      if (y <= *h && above) return true;
      above = y > *h;
    }
  }
  return false;
}

std::vector<CoveredGround> Covers(const std::vector<Tile>& tiles) {
  std::vector<CoveredGround> out;
  for (const Tile& t : tiles)
    if (auto g = Covering(t.world, t.cover, kMeadowY)) out.push_back(*g);
  return out;
}

// The meadow's pieces MeadowRuns leaves out, with everything in view.
std::vector<size_t> LeftOut(const Meadow& meadow, glm::vec3 eye,
                            const std::vector<CoveredGround>& grounds) {
  const glm::mat4 seesAll = glm::scale(glm::mat4(1.0f), glm::vec3(1e-4f));
  std::set<uint32_t> drawn;
  for (auto [first, count] : MeadowRuns(meadow, eye, kMeadowY, seesAll, grounds))
    for (uint32_t v = first; v < first + count; ++v) drawn.insert(v);
  std::vector<size_t> out;
  for (size_t i = 0; i < meadow.pieces.size(); ++i) {
    const bool in = drawn.count(meadow.pieces[i].first) > 0;
    if (!in) out.push_back(i);
  }
  return out;
}

glm::mat4 At(glm::vec3 p, float turnDegrees = 0) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(turnDegrees), {0, 1, 0});
}

TEST(MeadowTest, WhatIsLeftOutIsHiddenAlongEverySightLine) {
  const Meadow meadow = MeadowRings(1500.0f, glm::vec3(0.4f, 0.6f, 0.3f));
  struct Case {
    std::string name;
    std::vector<Tile> tiles;
    std::vector<glm::vec3> eyes;
  };
  const std::vector<Case> cases = {
      // A wide valley, then a narrow one turned round: the hills do not meet at the seam.
      {"end to end with a crack",
       {Valley(20, At({0, 0, 0})), Valley(8, At({0, 0, 50}, 180))},
       {{0, 18, -10}, {3, 15, 5}, {-5, 25, -20}, {0, 10, 22}, {0, 30, 40}}},
      {"overlapping", {Valley(8, At({0, 0, 0})), Valley(8, At({0, 0, 40}))}, {{0, 18, -6}}},
      {"turned a quarter, off the middle", {Valley(8, At({30, 0.5f, -12}, 90))}, {{22, 12, -10}}},
      // Inside a hill and beside the tiles: nothing may be taken for hidden on their account.
      {"eye in a hill", {Valley(8, At({0, 0, 0}))}, {{35, 5, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<CoveredGround> grounds = Covers(c.tiles);
    ASSERT_EQ(grounds.size(), c.tiles.size()) << c.name;
    for (glm::vec3 eye : c.eyes) {
      const std::vector<size_t> out = LeftOut(meadow, eye, grounds);
      for (size_t i : out) {
        const MeadowPiece& piece = meadow.pieces[i];
        glm::vec2 mid(0.0f);
        for (glm::vec2 k : piece.corners) mid += k * 0.25f;
        // The middle and points near each corner.
        std::vector<glm::vec2> samples = {mid};
        for (glm::vec2 k : piece.corners) samples.push_back(glm::mix(mid, k, 0.98f));
        for (glm::vec2 s : samples) {
          const glm::vec3 point(eye.x + s.x, kMeadowY, eye.z + s.y);
          ASSERT_TRUE(SightBlocked(c.tiles, eye, point))
              << c.name << ": piece " << i << " left out but seen at " << point.x << ", " << point.z
              << " from " << eye.x << ", " << eye.y << ", " << eye.z;
        }
      }
      if (c.name == "eye in a hill") {
        EXPECT_TRUE(out.empty()) << c.name;
        continue;
      }
      // And it earns its keep: about everything under the eye's own tile goes.
      const auto own = std::find_if(c.tiles.begin(), c.tiles.end(), [&](const Tile& t) {
        const glm::vec3 e(glm::inverse(t.world) * glm::vec4(eye, 1.0f));
        return std::abs(e.x) < 40 && std::abs(e.z) < 25;
      });
      ASSERT_NE(own, c.tiles.end()) << c.name;
      size_t underOwn = 0;
      const glm::mat4 from = glm::inverse(own->world);
      for (const MeadowPiece& piece : meadow.pieces)
        underOwn += std::all_of(piece.corners.begin(), piece.corners.end(), [&](glm::vec2 k) {
          const glm::vec3 q(from * glm::vec4(eye.x + k.x, kMeadowY, eye.z + k.y, 1.0f));
          return std::abs(q.x) < 40 && std::abs(q.z) < 25;
        });
      EXPECT_GE(out.size(), underOwn) << c.name << " from " << eye.z;
      EXPECT_GT(underOwn, 100u) << c.name;
    }
  }
}

TEST(MeadowTest, TheFarTileHidesWhatLiesBeyondTheSeamWhereTheGroundMeets) {
  // Two equal valleys end to end meet without a crack: the meadow under the far one goes too,
  // but only where it lies under the far tile's valley floor seen over the near one.
  const Meadow meadow = MeadowRings(1500.0f, glm::vec3(0.4f));
  const std::vector<Tile> tiles = {Valley(8, At({0, 0, 0})), Valley(8, At({0, 0, 50}, 180))};
  const glm::vec3 eye(0, 18, -8);
  const std::vector<size_t> out = LeftOut(meadow, eye, Covers(tiles));
  size_t beyond = 0;
  for (size_t i : out) {
    glm::vec2 mid(0.0f);
    for (glm::vec2 k : meadow.pieces[i].corners) mid += k * 0.25f;
    beyond += eye.z + mid.y > 26;
  }
  EXPECT_GT(beyond, 20u);
}

TEST(MeadowTest, TiltedOrSunkenTilesPromiseNothing) {
  const Tile t = Valley(8, At({0, 0, 0}));
  EXPECT_TRUE(Covering(t.world, t.cover, kMeadowY).has_value());
  EXPECT_TRUE(Covering(At({5, 0, 3}, 37), t.cover, kMeadowY).has_value());
  const glm::mat4 tilted = glm::rotate(glm::mat4(1.0f), glm::radians(5.0f), {1, 0, 0});
  EXPECT_FALSE(Covering(tilted, t.cover, kMeadowY).has_value());
  EXPECT_FALSE(Covering(At({0, -1, 0}), t.cover, kMeadowY).has_value());  // dips to the meadow
  EXPECT_FALSE(Covering(t.world, GroundCover{}, kMeadowY).has_value());
}

TEST(MeadowTest, PiecesOutOfViewAreLeftOut) {
  const Meadow meadow = MeadowRings(1500.0f, glm::vec3(0.4f));
  const glm::vec3 eye(0, 18, 0);
  const glm::mat4 view = glm::lookAtLH(eye, eye + glm::vec3(0, -0.6f, 0.8f), glm::vec3(0, 1, 0));
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f);
  size_t drawn = 0;
  for (auto [first, count] : MeadowRuns(meadow, eye, kMeadowY, proj * view, {})) {
    drawn += count;
    // Everything drawn lies ahead of the eye, give or take a piece's size.
    for (const MeadowPiece& piece : meadow.pieces) {
      if (piece.first < first || piece.first >= first + count) continue;
      EXPECT_GT(std::max({piece.corners[0].y, piece.corners[1].y, piece.corners[2].y,
                          piece.corners[3].y}),
                -5.0f);
    }
  }
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(drawn, meadow.mesh.vertices.size() / 2);
}

}  // namespace
}  // namespace korvanne::render
