#pragma once
// Procedural low-poly meshes: boxes, cylinders, cones and icospheres, flat shaded (every
// triangle carries its own face normal), with one colour per part.
//
// Winding: the world is left-handed (x right, y up, z forward), so a face seen from outside is
// stored clockwise in right-handed terms, which is counter-clockwise on screen: the renderer culls
// back faces with OpenGL's default front face. Builders name corners counter-clockwise seen from
// outside (the face normal is cross(b - a, c - a)); Triangle stores them in screen order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace korvanne::render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec3 color;
};

class MeshData {
 public:
  std::vector<Vertex> vertices;  // triangles, three per face, no index buffer

  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 color);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 color);

  // Unit shapes placed by `m`: a box spans -0.5..0.5 on each axis; a cylinder and a cone stand on
  // y = 0 with height 1 and radius 0.5; an icosphere has radius 0.5 around the origin.
  void Box(const glm::mat4& m, glm::vec3 color);
  void Cylinder(const glm::mat4& m, glm::vec3 color, int sides = 7);
  void Cone(const glm::mat4& m, glm::vec3 color, int sides = 7);
  void Icosphere(const glm::mat4& m, glm::vec3 color, int subdivisions = 1, float jitter = 0.0f,
                 unsigned seed = 1);
  // A flat patch on y = 0 of size x by z, cut into n by n cells whose height comes from `height`;
  // returns the heights of the cells' corners, row after row along x, z rising.
  template <typename F>
  std::vector<float> Terrain(float sizeX, float sizeZ, int n, glm::vec3 origin, F&& heightAndColor);

  void Append(const MeshData& other, const glm::mat4& m);
  bool Empty() const { return vertices.empty(); }

 private:
  // A primitive placed by a mirroring matrix turns inside out; its corners are swapped back.
  bool mirror_ = false;
  struct MirrorScope;
};

// Placement helper: translate, rotate (Euler degrees, y last) and scale.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                glm::vec3 eulerDegrees = glm::vec3(0.0f));

template <typename F>
std::vector<float> MeshData::Terrain(float sizeX, float sizeZ, int n, glm::vec3 origin,
                                     F&& heightAndColor) {
  auto at = [&](int i, int j) {
    float x = origin.x + sizeX * (static_cast<float>(i) / n - 0.5f);
    float z = origin.z + sizeZ * (static_cast<float>(j) / n - 0.5f);
    return glm::vec3(x, origin.y + heightAndColor(x, z, nullptr), z);
  };
  std::vector<float> corners;
  corners.reserve(static_cast<size_t>((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) corners.push_back(at(i, j).y);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      glm::vec3 ca, cb;
      glm::vec3 mid1 = (a + b + c) / 3.0f, mid2 = (a + c + d) / 3.0f;
      heightAndColor(mid1.x, mid1.z, &ca);
      heightAndColor(mid2.x, mid2.z, &cb);
      Triangle(a, c, b, ca);
      Triangle(a, d, c, cb);
    }
  return corners;
}

// Every face with an edge longer than maxEdge cut into a grid of smaller faces with the same
// winding, normal and (interpolated) colours.
std::vector<Vertex> Subdivided(const std::vector<Vertex>& triangles, float maxEdge);

// The same triangles with each distinct vertex stored once.
struct IndexedMesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};
IndexedMesh Indexed(const std::vector<Vertex>& triangles);

// The box around `count` vertices from `first`, and the sphere about its middle that holds them
// (both zero for none).
struct Box {
  glm::vec3 lo{0.0f}, hi{0.0f};
};
Box BoxAround(const Vertex* first, size_t count);
struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};
Sphere SphereAround(const Vertex* first, size_t count);

// A run of triangles that lie together, with a sphere around them: a large mesh is drawn in
// such pieces so the pieces out of view are skipped.
struct Chunk {
  uint32_t first = 0, count = 0;  // vertices of the run, three per triangle
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};
// Reorders `triangles` into runs by the square of side `cell` (on x and z) each triangle's middle
// lies in, and returns the runs.
std::vector<Chunk> Chunked(std::vector<Vertex>& triangles, float cell);

// Whether a sphere lies wholly outside the view of `clipFromMesh` (projection * view * model),
// with the sphere given in the mesh's own space.
bool OutOfView(const glm::mat4& clipFromMesh, glm::vec3 center, float radius);

// What a ground tile promises in its own space: over |x| <= half.x, |z| <= half.y it is one
// surface without holes that never dips to `lowest`, rising to at most the heights given on a
// grid of cells x cells over that rectangle (its corners, row after row along x, z rising).
// Empty: no such promise.
struct GroundCover {
  glm::vec2 half{0.0f};
  float lowest = 0.0f;
  int cells = 0;
  std::vector<float> heights;  // (cells + 1) * (cells + 1)
  bool Empty() const { return cells <= 0; }
  // The highest the surface gets over the cell the point (x, z) lies on, from its corners.
  float TopAt(float x, float z) const;
  // The lowest and the highest along the end z = -half.y (`far` false) or z = half.y between x0
  // and x1.
  std::pair<float, float> AlongEnd(bool far, float x0, float x1) const;
};

// A tile placed in the world, as far as it hides what lies at height `belowY` under it.
struct CoveredGround {
  glm::mat4 world{1.0f}, fromWorld{1.0f};
  const GroundCover* cover = nullptr;
  float belowY = 0.0f;
  // Whether the tile hides the whole of a convex patch at `belowY` (its corners' x and z in the
  // world) from `eye`.
  bool Hides(glm::vec3 eye, std::span<const glm::vec2> corners) const;
};
// None when the tile has no cover, is tilted (its surface is then no height field over the
// world's ground) or reaches down to `belowY`. `cover` must outlive the result.
std::optional<CoveredGround> Covering(const glm::mat4& world, const GroundCover& cover,
                                      float belowY);

// The far meadow: a flat disc of `radius` around the origin, rings that widen outwards, each cut
// into pieces (quads; triangles about the middle). A piece's vertices are one run of the mesh.
struct MeadowPiece {
  uint32_t first = 0, count = 0;
  std::array<glm::vec2, 4> corners{};  // x and z; a triangle repeats its last corner
};
struct Meadow {
  MeshData mesh;
  std::vector<MeadowPiece> pieces;
};
Meadow MeadowRings(float radius, glm::vec3 color);

// The runs of vertices (first, count) that can show of a meadow laid at height `y` around the
// eye's x and z and seen through `clipFromWorld`: pieces out of view, hidden from the eye by a
// tile, or by two tiles end to end (each its own part), are left out.
std::vector<std::pair<uint32_t, uint32_t>> MeadowRuns(const Meadow& meadow, glm::vec3 eye, float y,
                                                      const glm::mat4& clipFromWorld,
                                                      const std::vector<CoveredGround>& grounds);

}  // namespace korvanne::render
