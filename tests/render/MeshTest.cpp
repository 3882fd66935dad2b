// Cutting large faces into small ones and sharing corners: the surface, its winding and its
// colours stay what they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "../render/Mesh.h"

namespace korvanne::render {
namespace {

glm::vec3 Cross(const Vertex* t) {
  return glm::cross(t[1].position - t[0].position, t[2].position - t[0].position);
}

float Area(const std::vector<Vertex>& v) {
  float total = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) total += glm::length(Cross(&v[i])) * 0.5f;
  return total;
}

TEST(MeshTest, LargeFacesAreCutIntoSmallOnesOfTheSameSurface) {
  MeshData m;
  // A road-sized quad, a small face that stays whole, and a long thin sliver.
  m.Quad({0, 0, 0}, {0, 0, 40}, {10, 0, 40}, {10, 0, 0}, {0.5f, 0.4f, 0.3f});
  m.Triangle({0, 1, 0}, {0, 1, 2}, {2, 1, 0}, {1, 0, 0});
  m.Triangle({0, 2, 0}, {0, 2, 30}, {0.2f, 2, 0}, {0, 1, 0});
  const float edge = 6.0f;
  const std::vector<Vertex> out = Subdivided(m.vertices, edge);
  // The builders store every face wound one way against its normal; the pieces must too.
  const float winding = glm::dot(Cross(&m.vertices[0]), m.vertices[0].normal) > 0 ? 1.0f : -1.0f;
  EXPECT_GT(out.size(), m.vertices.size());
  EXPECT_NEAR(Area(out), Area(m.vertices), 1e-3f * Area(m.vertices));
  for (size_t i = 0; i + 2 < out.size(); i += 3) {
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(glm::distance(out[i + k].position, out[i + (k + 1) % 3].position), edge + 1e-4f);
    EXPECT_GT(winding * glm::dot(Cross(&out[i]), out[i].normal), 0.0f) << "triangle " << i / 3;
  }
  // The small face comes through untouched.
  const auto small = std::find_if(out.begin(), out.end(),
                                  [](const Vertex& v) { return v.color == glm::vec3(1, 0, 0); });
  ASSERT_NE(small, out.end());
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](const Vertex& v) { return v.color == glm::vec3(1, 0, 0); }),
            3);
}

TEST(MeshTest, IndexingSharesCornersAndKeepsEveryTriangle) {
  MeshData m;
  m.Quad({0, 0, 0}, {0, 0, 30}, {30, 0, 30}, {30, 0, 0}, {0.2f, 0.6f, 0.2f});
  m.Box(glm::mat4(1.0f), {0.5f, 0.5f, 0.5f});
  const std::vector<Vertex> tris = Subdivided(m.vertices, 6.0f);
  const IndexedMesh mesh = Indexed(tris);
  ASSERT_EQ(mesh.indices.size(), tris.size());
  for (size_t i = 0; i < tris.size(); ++i) {
    const Vertex& v = mesh.vertices[mesh.indices[i]];
    EXPECT_EQ(v.position, tris[i].position);
    EXPECT_EQ(v.normal, tris[i].normal);
  }
  // Each half of the 30 x 30 quad is cut 8 to a side (its diagonal is 42 long): 45 corners each,
  // the 9 on the diagonal shared. The box's faces share only within a face (each keeps its own
  // normal): 4 corners each.
  EXPECT_EQ(mesh.vertices.size(), 45u + 45u - 9u + 6u * 4u);
}

TEST(MeshTest, ChunksHoldEveryTriangleOnceInsideTheirSpheres) {
  MeshData m;
  m.Terrain(80, 48, 20, {10, 0, -5}, [](float x, float z, glm::vec3* c) {
    if (c) *c = {0.3f, 0.6f, 0.2f};
    return 0.2f * std::sin(x) * std::cos(z);
  });
  m.Box(Place({30, 1, 10}, glm::vec3(2)), {0.5f, 0.5f, 0.5f});
  std::vector<Vertex> tris = m.vertices;
  const std::vector<Chunk> chunks = Chunked(tris, 16.0f);
  // 80 x 48 over squares of 16, offset: 6 by 4 squares with a middle in them.
  EXPECT_EQ(chunks.size(), 24u);
  auto key = [](const Vertex* t) {
    return std::make_tuple(t[0].position.x, t[0].position.y, t[0].position.z, t[1].position.x,
                           t[1].position.z, t[2].position.x, t[2].position.z);
  };
  std::vector<decltype(key(nullptr))> before, after;
  for (size_t i = 0; i < m.vertices.size(); i += 3) before.push_back(key(&m.vertices[i]));
  uint32_t next = 0;
  for (const Chunk& c : chunks) {
    EXPECT_EQ(c.first, next);  // the runs follow each other with no gap
    next += c.count;
    for (uint32_t i = c.first; i < c.first + c.count; ++i)
      EXPECT_LE(glm::distance(tris[i].position, c.center), c.radius + 1e-4f);
  }
  EXPECT_EQ(next, tris.size());
  for (size_t i = 0; i < tris.size(); i += 3) after.push_back(key(&tris[i]));
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST(MeshTest, OutOfViewTellsSpheresWhollyOutsideTheView) {
  // The scene's camera: left-handed, looking along +z, 60 degrees high, portrait.
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 500.0f);
  struct Case {
    glm::vec3 center;
    float radius;
    bool out;
  } cases[] = {
      {{0, 0, 20}, 1, false},    // ahead
      {{0, 0, -5}, 1, true},     // behind
      {{40, 0, 20}, 1, true},    // far to the right of a narrow view
      {{40, 0, 20}, 40, false},  // ... but large enough to reach in
      {{0, 30, 20}, 1, true},    // above
      {{0, 0, 600}, 5, true},    // past the far plane
      {{0, 0, 0.5f}, 0.3f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutOfView(proj, c.center, c.radius), c.out)
        << c.center.x << " " << c.center.y << " " << c.center.z << " r " << c.radius;
  // In a mesh's own space under a stretching placement: x times 10 puts x = 4 at 40.
  const glm::mat4 stretch = glm::scale(glm::mat4(1.0f), {10, 1, 1});
  EXPECT_TRUE(OutOfView(proj * stretch, {4, 0, 20}, 0.1f));
  EXPECT_FALSE(OutOfView(proj * stretch, {0.5f, 0, 20}, 0.1f));
}

}  // namespace
}  // namespace korvanne::render
