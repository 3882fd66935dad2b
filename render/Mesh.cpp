#include "Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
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
      size_t h = 1469598103934665603ull;
      const auto* p = reinterpret_cast<const unsigned char*>(&v);
      for (size_t i = 0; i < sizeof(Vertex); ++i) h = (h ^ p[i]) * 1099511628211ull;
      return h;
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
    glm::vec3 lo = triangles[c.first].position, hi = lo;
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      lo = glm::min(lo, triangles[i].position);
      hi = glm::max(hi, triangles[i].position);
    }
    c.center = (lo + hi) * 0.5f;
    for (uint32_t i = c.first; i < c.first + c.count; ++i)
      c.radius = std::max(c.radius, glm::distance(c.center, triangles[i].position));
  }
  return chunks;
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

}  // namespace korvanne::render
