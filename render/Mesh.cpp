#include "Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace korvanne::render {

namespace {

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) {
  return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Small deterministic hash for the icosphere's jitter.
float Hash01(unsigned x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::vec3 euler) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(euler.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(euler.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(euler.z), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

struct MeshData::MirrorScope {
  MirrorScope(MeshData& mesh, const glm::mat4& m) : mesh(mesh), was(mesh.mirror_) {
    mesh.mirror_ = glm::determinant(glm::mat3(m)) < 0;
  }
  ~MirrorScope() { mesh.mirror_ = was; }
  MeshData& mesh;
  bool was;
};

void MeshData::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 color) {
  if (mirror_) std::swap(b, c);
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate: nothing to draw
  n /= len;
  // The outward side is counter-clockwise on the left-handed screen: b and c trade places.
  vertices.push_back({a, n, color});
  vertices.push_back({c, n, color});
  vertices.push_back({b, n, color});
}

void MeshData::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void MeshData::Box(const glm::mat4& m, glm::vec3 color) {
  MirrorScope scope(*this, m);
  std::array<glm::vec3, 8> p;
  for (int i = 0; i < 8; ++i)
    p[i] = Apply(m, glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  // Counter-clockwise seen from outside.
  Quad(p[0], p[4], p[6], p[2], color);  // -x
  Quad(p[1], p[3], p[7], p[5], color);  // +x
  Quad(p[0], p[1], p[5], p[4], color);  // -y
  Quad(p[2], p[6], p[7], p[3], color);  // +y
  Quad(p[0], p[2], p[3], p[1], color);  // -z
  Quad(p[4], p[5], p[7], p[6], color);  // +z
}

void MeshData::Cylinder(const glm::mat4& m, glm::vec3 color, int sides) {
  MirrorScope scope(*this, m);
  glm::vec3 top = Apply(m, {0, 1, 0}), bottom = Apply(m, {0, 0, 0});
  for (int i = 0; i < sides; ++i) {
    float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
    glm::vec3 b0 = Apply(m, {0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)});
    glm::vec3 b1 = Apply(m, {0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)});
    glm::vec3 t0 = Apply(m, {0.5f * std::cos(a0), 1, 0.5f * std::sin(a0)});
    glm::vec3 t1 = Apply(m, {0.5f * std::cos(a1), 1, 0.5f * std::sin(a1)});
    Quad(b0, t0, t1, b1, color);
    Triangle(top, t1, t0, color);
    Triangle(bottom, b0, b1, color);
  }
}

void MeshData::Cone(const glm::mat4& m, glm::vec3 color, int sides) {
  MirrorScope scope(*this, m);
  glm::vec3 tip = Apply(m, {0, 1, 0}), bottom = Apply(m, {0, 0, 0});
  for (int i = 0; i < sides; ++i) {
    float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
    glm::vec3 b0 = Apply(m, {0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)});
    glm::vec3 b1 = Apply(m, {0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)});
    Triangle(b0, tip, b1, color);
    Triangle(bottom, b0, b1, color);
  }
}

void MeshData::Icosphere(const glm::mat4& m, glm::vec3 color, int subdivisions, float jitter,
                         unsigned seed) {
  MirrorScope scope(*this, m);
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = glm::normalize(p);
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(glm::normalize(v[a] + v[b]));
      int idx = static_cast<int>(v.size()) - 1;
      mid[key] = idx;
      return idx;
    };
    std::vector<std::array<int, 3>> next;
    for (auto& tri : f) {
      int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
      next.push_back({tri[0], a, c});
      next.push_back({tri[1], b, a});
      next.push_back({tri[2], c, b});
      next.push_back({a, b, c});
    }
    f.swap(next);
  }
  for (size_t i = 0; i < v.size(); ++i) {
    float r = 0.5f * (1.0f + jitter * (Hash01(seed * 9781u + static_cast<unsigned>(i)) - 0.5f));
    v[i] = Apply(m, v[i] * r);
  }
  for (auto& tri : f) Triangle(v[tri[0]], v[tri[1]], v[tri[2]], color);
}

void MeshData::Append(const MeshData& other, const glm::mat4& m) {
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring placement reverses every triangle's turn; swap two corners to keep it.
  const bool mirror = glm::determinant(glm::mat3(m)) < 0;
  for (size_t i = 0; i + 2 < other.vertices.size(); i += 3)
    for (size_t k : {size_t{0}, mirror ? size_t{2} : size_t{1}, mirror ? size_t{1} : size_t{2}}) {
      const Vertex& vx = other.vertices[i + k];
      vertices.push_back({Apply(m, vx.position), glm::normalize(nm * vx.normal), vx.color});
    }
}

std::vector<Vertex> Subdivided(const std::vector<Vertex>& in, float maxEdge) {
  std::vector<Vertex> out;
  out.reserve(in.size());
  for (size_t i = 0; i + 2 < in.size(); i += 3) {
    const Vertex &a = in[i], &b = in[i + 1], &c = in[i + 2];
    const float longest =
        std::sqrt(std::max({glm::dot(b.position - a.position, b.position - a.position),
                            glm::dot(c.position - b.position, c.position - b.position),
                            glm::dot(a.position - c.position, a.position - c.position)}));
    // At most 64 a side: a runaway face must not become millions.
    const int n = std::clamp(static_cast<int>(std::ceil(longest / maxEdge)), 1, 64);
    if (n == 1) {
      out.insert(out.end(), {a, b, c});
      continue;
    }
    // A grid of n x n triangles over the face, wound as the face is.
    auto at = [&](int u, int v) {
      const float fu = static_cast<float>(u) / n, fv = static_cast<float>(v) / n, fw = 1 - fu - fv;
      return Vertex{a.position * fw + b.position * fu + c.position * fv, a.normal,
                    a.color * fw + b.color * fu + c.color * fv};
    };
    for (int v = 0; v < n; ++v)
      for (int u = 0; u + v < n; ++u) {
        out.insert(out.end(), {at(u, v), at(u + 1, v), at(u, v + 1)});
        if (u + v + 1 < n) out.insert(out.end(), {at(u + 1, v), at(u + 1, v + 1), at(u, v + 1)});
      }
  }
  return out;
}

IndexedMesh Indexed(const std::vector<Vertex>& triangles) {
  struct Hash {
    size_t operator()(const Vertex& v) const {
      uint64_t h = 1469598103934665603ull;  // 64-bit even where size_t is not (wasm32)
      const auto* p = reinterpret_cast<const unsigned char*>(&v);
      for (size_t i = 0; i < sizeof(Vertex); ++i) h = (h ^ p[i]) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  struct Same {
    bool operator()(const Vertex& a, const Vertex& b) const {
      return a.position == b.position && a.normal == b.normal && a.color == b.color;
    }
  };
  IndexedMesh out;
  out.indices.reserve(triangles.size());
  std::unordered_map<Vertex, uint32_t, Hash, Same> seen;
  seen.reserve(triangles.size());
  for (const Vertex& v : triangles) {
    auto [it, added] = seen.try_emplace(v, static_cast<uint32_t>(out.vertices.size()));
    if (added) out.vertices.push_back(v);
    out.indices.push_back(it->second);
  }
  return out;
}

std::vector<Chunk> Chunked(std::vector<Vertex>& triangles, float cell) {
  struct Tri {
    int64_t key;
    size_t at;
  };
  std::vector<Tri> order;
  order.reserve(triangles.size() / 3);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec3 mid =
        (triangles[i].position + triangles[i + 1].position + triangles[i + 2].position) / 3.0f;
    const auto cx = static_cast<int64_t>(std::floor(mid.x / cell));
    const auto cz = static_cast<int64_t>(std::floor(mid.z / cell));
    order.push_back({(cx << 32) ^ (cz & 0xffffffff), i});
  }
  // Stable: within a square the triangles keep the order they were built in.
  std::stable_sort(order.begin(), order.end(),
                   [](const Tri& a, const Tri& b) { return a.key < b.key; });
  std::vector<Vertex> sorted;
  sorted.reserve(triangles.size());
  std::vector<Chunk> chunks;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || order[k].key != order[k - 1].key) {
      chunks.emplace_back();
      chunks.back().first = static_cast<uint32_t>(sorted.size());
    }
    for (size_t j = 0; j < 3; ++j) sorted.push_back(triangles[order[k].at + j]);
    chunks.back().count += 3;
  }
  triangles = std::move(sorted);
  for (Chunk& c : chunks) {
    const Sphere s = SphereAround(triangles.data() + c.first, c.count);
    c.center = s.center;
    c.radius = s.radius;
  }
  return chunks;
}

Box BoxAround(const Vertex* first, size_t count) {
  if (!count) return {};
  Box box{first->position, first->position};
  for (const Vertex* v = first; v != first + count; ++v) {
    box.lo = glm::min(box.lo, v->position);
    box.hi = glm::max(box.hi, v->position);
  }
  return box;
}

Sphere SphereAround(const Vertex* first, size_t count) {
  const Box box = BoxAround(first, count);
  Sphere s{(box.lo + box.hi) * 0.5f, 0.0f};
  for (const Vertex* v = first; v != first + count; ++v)
    s.radius = std::max(s.radius, glm::distance(s.center, v->position));
  return s;
}

bool OutOfView(const glm::mat4& clipFromMesh, glm::vec3 center, float radius) {
  // The view's planes in the mesh's space, from the rows of the combined matrix; a sphere is out
  // when it lies wholly on the outer side of one of them.
  const glm::mat4 t = glm::transpose(clipFromMesh);
  const glm::vec4 c(center, 1.0f);
  for (int i = 0; i < 3; ++i)
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec4 plane = t[3] + sign * t[i];
      const float len = glm::length(glm::vec3(plane));
      if (len > 0 && glm::dot(plane, c) < -radius * len) return true;
    }
  return false;
}

namespace {

// Corners cut on a tile's end lie on it, give or take rounding.
constexpr float kSeam = 1e-3f;

// A patch's corners in a tile's own space, at the level the tile hides; false when there are
// none or too many. `inside`: all of them over the tile.
bool InTile(const CoveredGround& g, std::span<const glm::vec2> corners,
            std::array<glm::vec3, 8>& out, bool& inside) {
  if (corners.empty() || corners.size() > out.size()) return false;
  inside = true;
  for (size_t i = 0; i < corners.size(); ++i) {
    out[i] = glm::vec3(g.fromWorld * glm::vec4(corners[i].x, g.belowY, corners[i].y, 1.0f));
    inside = inside && std::abs(out[i].x) <= g.cover->half.x + kSeam &&
             std::abs(out[i].z) <= g.cover->half.y + kSeam;
  }
  return true;
}

// Where the lines from the eye `e` to a patch cross the tile's end at z = `end`: the span of x
// they cross at (every line crosses within the span of the corners' lines) and the range of
// their parameter there (at a corner too: it only grows with the corner's distance along z).
struct Crossing {
  float x0 = std::numeric_limits<float>::max(), x1 = std::numeric_limits<float>::lowest();
  float k0 = std::numeric_limits<float>::max(), k1 = std::numeric_limits<float>::lowest();
};
Crossing CrossEnd(glm::vec3 e, std::span<const glm::vec3> patch, float end) {
  Crossing c;
  for (const glm::vec3& q : patch) {
    const float k = (end - e.z) / (q.z - e.z);
    const float x = e.x + (q.x - e.x) * k;
    c.x0 = std::min(c.x0, x);
    c.x1 = std::max(c.x1, x);
    c.k0 = std::min(c.k0, k);
    c.k1 = std::max(c.k1, k);
  }
  return c;
}

}  // namespace

float GroundCover::TopAt(float x, float z) const {
  const float cx = (x + half.x) / (2 * half.x) * cells, cz = (z + half.y) / (2 * half.y) * cells;
  const int i = std::clamp(static_cast<int>(std::floor(cx)), 0, cells - 1);
  const int j = std::clamp(static_cast<int>(std::floor(cz)), 0, cells - 1);
  const int row = cells + 1;
  return std::max({heights[j * row + i], heights[j * row + i + 1], heights[(j + 1) * row + i],
                   heights[(j + 1) * row + i + 1]});
}

std::pair<float, float> GroundCover::AlongEnd(bool far, float x0, float x1) const {
  // The end is straight between its corners, so it is highest and lowest at corners within or
  // next to the span.
  const auto corner = [&](float x) { return (x + half.x) / (2 * half.x) * cells; };
  const int i0 = std::clamp(static_cast<int>(std::floor(corner(x0))), 0, cells);
  const int i1 = std::clamp(static_cast<int>(std::ceil(corner(x1))), 0, cells);
  const float* row = heights.data() + (far ? cells * (cells + 1) : 0);
  const auto [lo, hi] = std::minmax_element(row + i0, row + i1 + 1);
  return {*lo, *hi};
}

std::optional<CoveredGround> Covering(const glm::mat4& world, const GroundCover& cover,
                                      float belowY) {
  if (cover.Empty() ||
      cover.heights.size() != static_cast<size_t>((cover.cells + 1) * (cover.cells + 1)))
    return std::nullopt;
  // Upright: the tile's up is the world's up and its ground axes stay level, so its surface
  // is a height field over the world's x and z as it is over its own.
  const float eps = 1e-4f * glm::length(glm::vec3(world[1]));
  if (world[1].y <= 0 || std::abs(world[1].x) > eps || std::abs(world[1].z) > eps ||
      std::abs(world[0].y) > eps || std::abs(world[2].y) > eps)
    return std::nullopt;
  if (world[3].y + world[1].y * cover.lowest <= belowY) return std::nullopt;
  return CoveredGround{world, glm::inverse(world), &cover, belowY};
}

bool CoveredGround::Hides(glm::vec3 eye, std::span<const glm::vec2> corners) const {
  const GroundCover& c = *cover;
  const glm::vec3 e(fromWorld * glm::vec4(eye, 1.0f));
  std::array<glm::vec3, 8> p;
  bool inside = false;
  if (!InTile(*this, corners, p, inside)) return false;
  const std::span<glm::vec3> patch(p.data(), corners.size());
  const float drop = patch[0].y - e.y;  // the lines fall this far from the eye to the patch
  if (std::abs(e.x) <= c.half.x && std::abs(e.z) <= c.half.y) {
    if (e.y <= c.TopAt(e.x, e.z)) return false;
    // From above the tile to a point under it, a line stays over it (a rectangle) and so meets
    // the surface on the way.
    if (inside) return true;
    // Beyond an end: a line that leaves across the end below the surface met it on the way.
    for (float end : {-c.half.y, c.half.y}) {
      if (!std::all_of(patch.begin(), patch.end(),
                       [&](const glm::vec3& q) { return (q.z - end) * end >= -kSeam * c.half.y; }))
        continue;
      const Crossing x = CrossEnd(e, patch, end);
      return x.x0 >= -c.half.x && x.x1 <= c.half.x &&
             e.y + drop * x.k0 < c.AlongEnd(end > 0, x.x0, x.x1).first;
    }
    return false;
  }
  if (!inside || std::abs(e.z) <= c.half.y) return false;  // beside the tile
  // From beyond an end: a line that comes in across the end above the surface stays over the
  // tile to a point under it, and so meets the surface on the way.
  const float end = std::copysign(c.half.y, e.z);
  for (glm::vec3& q : patch) q.z = std::clamp(q.z, -c.half.y, c.half.y);
  const Crossing x = CrossEnd(e, patch, end);
  return x.x0 >= -c.half.x && x.x1 <= c.half.x &&
         e.y + drop * x.k1 > c.AlongEnd(end > 0, x.x0, x.x1).second;
}

Meadow MeadowRings(float radius, glm::vec3 color) {
  constexpr int kSides = 48;
  Meadow m;
  auto at = [](float r, int side) {
    const float a = 6.2831853f * static_cast<float>(side) / kSides;
    return glm::vec3(r * std::cos(a), 0.0f, r * std::sin(a));
  };
  auto xz = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
  for (float r0 = 0.0f, r1 = 1.5f; r0 < radius; r0 = r1, r1 = std::min(r1 * 1.3f, radius))
    for (int i = 0; i < kSides; ++i) {
      MeadowPiece piece;
      piece.first = static_cast<uint32_t>(m.mesh.vertices.size());
      const glm::vec3 a = at(r0, i), b = at(r0, i + 1), c = at(r1, i + 1), d = at(r1, i);
      if (r0 > 0) {
        m.mesh.Quad(a, b, c, d, color);
        piece.corners = {xz(a), xz(b), xz(c), xz(d)};
      } else {
        m.mesh.Triangle(a, c, d, color);
        piece.corners = {xz(a), xz(c), xz(d), xz(d)};
      }
      piece.count = static_cast<uint32_t>(m.mesh.vertices.size()) - piece.first;
      m.pieces.push_back(piece);
    }
  return m;
}

namespace {

// The part of a convex polygon on the side of the line through a and b where `inside` lies.
std::vector<glm::vec2> ClipToSide(std::span<const glm::vec2> poly, glm::vec2 a, glm::vec2 b,
                                  glm::vec2 inside) {
  const glm::vec2 n(a.y - b.y, b.x - a.x);
  const float sign = glm::dot(inside - a, n) >= 0 ? 1.0f : -1.0f;
  auto side = [&](glm::vec2 p) { return sign * glm::dot(p - a, n); };
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
  }
  return out;
}

// Across the end two tiles share, from an eye over the first: a line to a point under the second
// crosses that end either below the first's surface (and so met it) or above it, and so above the
// second's where that is no higher, coming in over the second to meet it on the way.
bool HiddenAcrossSeam(const CoveredGround& a, const CoveredGround& b, glm::vec3 eye,
                      std::span<const glm::vec2> patch) {
  const GroundCover &ca = *a.cover, &cb = *b.cover;
  const glm::vec3 e(a.fromWorld * glm::vec4(eye, 1.0f));
  if (std::abs(e.x) > ca.half.x || std::abs(e.z) > ca.half.y || e.y <= ca.TopAt(e.x, e.z))
    return false;
  std::array<glm::vec3, 8> p, onB;
  bool inA = false, inB = false;
  if (!InTile(a, patch, p, inA) || !InTile(b, patch, onB, inB) || !inB) return false;
  const std::span<const glm::vec3> points(p.data(), patch.size());
  const float end = std::copysign(ca.half.y, p[0].z);
  for (const glm::vec3& q : points)
    if ((q.z - end) * end < -kSeam * ca.half.y) return false;  // not all beyond that end
  // The end must be one of the second tile's, corner for corner.
  auto world = [&](const CoveredGround& g, glm::vec3 q) {
    return glm::vec3(g.world * glm::vec4(q, 1));
  };
  const glm::vec3 from = world(a, {-ca.half.x, 0, end}), to = world(a, {ca.half.x, 0, end});
  bool shared = false;
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 f = world(b, {-cb.half.x, 0, s * cb.half.y}),
                    t = world(b, {cb.half.x, 0, s * cb.half.y});
    auto close = [](glm::vec3 u, glm::vec3 v) {
      return glm::distance(glm::vec2(u.x, u.z), glm::vec2(v.x, v.z)) < kSeam;
    };
    shared = shared || (close(f, from) && close(t, to)) || (close(f, to) && close(t, from));
  }
  if (!shared) return false;
  // Where the lines cross the end, in each tile's own x.
  const Crossing x = CrossEnd(e, points, end);
  if (x.x0 < -ca.half.x || x.x1 > ca.half.x) return false;
  const glm::vec3 u(b.fromWorld * glm::vec4(world(a, {x.x0, 0, end}), 1.0f));
  const glm::vec3 v(b.fromWorld * glm::vec4(world(a, {x.x1, 0, end}), 1.0f));
  return cb.AlongEnd(u.z > 0, std::min(u.x, v.x), std::max(u.x, v.x)).second <=
         ca.AlongEnd(end > 0, x.x0, x.x1).first;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> MeadowRuns(const Meadow& meadow, glm::vec3 eye, float y,
                                                      const glm::mat4& clipFromWorld,
                                                      const std::vector<CoveredGround>& grounds) {
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  const glm::vec2 middle(eye.x, eye.z);
  // Hidden when one tile hides it, or, cut in two, each part is: at a tile's end (the part on
  // the tile and the part beyond it), or else across its longest side, a few times over.
  std::function<bool(std::span<const glm::vec2>, int)> hidden =
      [&](std::span<const glm::vec2> patch, int cuts) {
        for (const CoveredGround& g : grounds)
          if (g.Hides(eye, patch)) return true;
        for (const CoveredGround& g : grounds)
          for (const CoveredGround& h : grounds)
            if (&g != &h && HiddenAcrossSeam(g, h, eye, patch)) return true;
        if (cuts == 0 || patch.size() > 6) return false;
        auto both = [&](glm::vec2 a, glm::vec2 b, glm::vec2 one,
                        glm::vec2 other) -> std::optional<bool> {
          const std::vector<glm::vec2> p = ClipToSide(patch, a, b, one);
          const std::vector<glm::vec2> q = ClipToSide(patch, a, b, other);
          if (p.size() < 3 || q.size() < 3) return std::nullopt;
          return hidden(p, cuts - 1) && hidden(q, cuts - 1);
        };
        for (const CoveredGround& g : grounds)
          for (float end : {-1.0f, 1.0f}) {
            auto at = [&](float x, float z) {
              const glm::vec4 w =
                  g.world * glm::vec4(x * g.cover->half.x, 0, z * g.cover->half.y, 1);
              return glm::vec2(w.x, w.z);
            };
            if (auto r = both(at(-1, end), at(1, end), at(0, 0), at(0, 2 * end))) return *r;
          }
        size_t longest = 0;
        auto length = [&](size_t i) {
          return glm::distance(patch[i], patch[(i + 1) % patch.size()]);
        };
        for (size_t i = 1; i < patch.size(); ++i)
          if (length(i) > length(longest)) longest = i;
        const glm::vec2 a = patch[longest], b = patch[(longest + 1) % patch.size()];
        const glm::vec2 mid = (a + b) * 0.5f, across(a.y - b.y, b.x - a.x);
        return both(mid, mid + across, a, b).value_or(false);
      };
  for (const MeadowPiece& piece : meadow.pieces) {
    std::array<glm::vec2, 4> corners;
    glm::vec2 mid(0.0f);
    for (size_t i = 0; i < corners.size(); ++i) mid += (corners[i] = middle + piece.corners[i]);
    mid /= 4.0f;
    float radius = 0;
    for (glm::vec2 c : corners) radius = std::max(radius, glm::distance(c, mid));
    if (OutOfView(clipFromWorld, glm::vec3(mid.x, y, mid.y), radius)) continue;
    if (hidden(corners, 8)) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == piece.first)
      runs.back().second += piece.count;
    else
      runs.emplace_back(piece.first, piece.count);
  }
  return runs;
}

}  // namespace korvanne::render
