// Cutting large faces into small ones and sharing corners: the surface, its winding and its
// colours stay what they were.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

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

}  // namespace
}  // namespace korvanne::render
