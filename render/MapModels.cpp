/*
 * Builds the meshes of the map: a wavy-edged island in its sea, a landmark for each place, and
 * woods, rocks and fields in the gaps. CoastDistance gives the island's outline and MapHeight
 * turns it into ground height; the terrain, landmarks and scatter all take their height from
 * there, so they share one ground. Solid shapes go to the body mesh, the sea and pools to the
 * water mesh. Random numbers come from fixed seeds, so the same list of places gives the same map,
 * but an added or removed draw changes what follows it.
 */
#include "MapModels.h"

#include <algorithm>
#include <cmath>

namespace korvanne::render {

namespace {

using glm::vec3;

const vec3 kGrass(0.45f, 0.64f, 0.31f), kGrassDark(0.33f, 0.52f, 0.25f);
const vec3 kSand(0.88f, 0.81f, 0.60f), kSeaBed(0.55f, 0.60f, 0.50f);
const vec3 kPine(0.16f, 0.42f, 0.28f), kLeaf(0.24f, 0.50f, 0.22f), kBark(0.45f, 0.30f, 0.18f);
const vec3 kStone(0.58f, 0.58f, 0.60f), kStoneDark(0.42f, 0.43f, 0.46f);
const vec3 kSnow(0.95f, 0.96f, 0.98f), kWall(0.92f, 0.86f, 0.72f), kWood(0.62f, 0.44f, 0.26f);
const vec3 kRoof(0.75f, 0.28f, 0.20f), kRivalRoof(0.30f, 0.36f, 0.62f);
const vec3 kMarsh(0.36f, 0.42f, 0.22f), kReed(0.55f, 0.60f, 0.30f), kField(0.86f, 0.74f, 0.36f);
const vec3 kBanner(0.85f, 0.20f, 0.18f);

// Advances s in place, with unsigned wrap-around, and returns 16 of its bits as a number from 0 to
// 1, both ends included.
float Rand01(unsigned& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
}

// How far a point is from the island's middle, 1 at the coast; the coast is wavy.
float CoastDistance(float x, float z) {
  // The base shape is an ellipse round (0, 5) with half-axes 34 and 43. At x = 34, z = 5 the angle
  // is 0 and the wave about 1.10, so the result is about 0.91: still inside the coast.
  const float dx = x / 34.0f, dz = (z - 5.0f) / 43.0f;
  const float a = std::atan2(dz, dx);
  // The angle is multiplied by whole numbers only, so the wave joins up where atan2 jumps from pi
  // to -pi.
  const float wave = 1.0f + 0.07f * std::sin(3.0f * a + 1.0f) + 0.05f * std::sin(7.0f * a + 2.0f) +
                     0.03f * std::sin(13.0f * a);
  return std::sqrt(dx * dx + dz * dz) / wave;
}

// Boxes are placed by their middle and cones by their base: the wall is 0.9 high and centred at
// 0.45, so the roof starts right on top of it.
void House(MeshData& m, vec3 at, float size, float yaw, vec3 roof) {
  m.Box(Place(at + vec3(0, 0.45f * size, 0), vec3(1.2f, 0.9f, 1.0f) * size, {0, yaw, 0}), kWall);
  m.Cone(Place(at + vec3(0, 0.9f * size, 0), vec3(1.7f, 0.8f, 1.7f) * size, {0, yaw + 45, 0}), roof,
         4);
}

void Pine(MeshData& m, vec3 at, float size) {
  m.Cylinder(Place(at, {0.25f * size, 0.6f * size, 0.25f * size}), kBark, 5);
  m.Cone(Place(at + vec3(0, 0.4f * size, 0), {1.4f * size, 2.2f * size, 1.4f * size}), kPine, 6);
}

void Banner(MeshData& m, vec3 at, float height, vec3 color) {
  m.Cylinder(Place(at, {0.12f, height, 0.12f}), kWood, 5);
  m.Box(Place(at + vec3(0.45f, height - 0.45f, 0), {0.8f, 0.5f, 0.05f}), color);
}

// Water pools go to the water surface mesh so they shimmer like the sea.
void Pool(MeshData& water, vec3 c, float rx, float rz) {
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    const float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
    // The later angle comes first so that the triangles face up, as the sea's quad does; swapped,
    // they would face down.
    water.Triangle(c, c + vec3(rx * std::cos(a1), 0, rz * std::sin(a1)),
                   c + vec3(rx * std::cos(a0), 0, rz * std::sin(a0)), vec3(0.2f));
  }
}

void Landmark(ModelMeshes& out, const MapPlaceShape& p, unsigned seed) {
  MeshData& m = out.body;
  // The height is taken once, at the middle, and the parts are placed from there. The forest is
  // the exception and asks for the ground under each tree.
  const vec3 c(p.position.x, MapHeight(p.position.x, p.position.z), p.position.z);
  unsigned s = seed;
  if (p.icon == "home") {  // the player's village: a hall, houses round it, a banner
    m.Box(Place(c + vec3(0, 0.05f, 0), {6.5f, 0.1f, 5.5f}), vec3(0.62f, 0.52f, 0.36f));
    m.Box(Place(c + vec3(0, 0.8f, -0.4f), {2.6f, 1.6f, 1.8f}), kWall);
    m.Cone(Place(c + vec3(0, 1.6f, -0.4f), {3.6f, 1.4f, 3.0f}, {0, 45, 0}), kRoof, 4);
    for (int i = 0; i < 6; ++i) {
      const float a = 6.2831853f * (i + 0.5f) / 6;
      House(m, c + vec3(3.0f * std::cos(a), 0, 2.6f * std::sin(a)), 0.9f, 30.0f * i, kRoof);
    }
    Banner(m, c + vec3(1.6f, 0, 0.9f), 3.2f, kBanner);
  } else if (p.icon == "rival") {  // a rival's hamlet: three houses and their banner
    for (int i = 0; i < 3; ++i)
      House(m, c + vec3(-1.3f + 1.3f * i, 0, (i % 2) * 1.1f - 0.4f), 0.8f, 15.0f * i, kRivalRoof);
    Banner(m, c + vec3(1.9f, 0, 1.0f), 2.4f, kRivalRoof * 1.3f);
  } else if (p.icon == "raid_forest") {
    for (int i = 0; i < 14; ++i) {
      // The square root spreads the trees evenly over the circle; without it they would crowd in
      // the middle.
      const float a = 6.2831853f * Rand01(s), r = 3.2f * std::sqrt(Rand01(s));
      const vec3 at(c.x + r * std::cos(a), 0, c.z + r * std::sin(a));
      Pine(m, {at.x, MapHeight(at.x, at.z), at.z}, 0.9f + 0.6f * Rand01(s));
    }
  } else if (p.icon == "raid_hills") {
    for (int i = 0; i < 4; ++i) {
      const vec3 at = c + vec3(-2.2f + 1.5f * i, -0.3f, (i % 2) * 1.6f - 0.8f);
      m.Icosphere(Place(at, {3.2f, 2.0f + 0.6f * (i % 3), 3.0f}), kGrassDark * (0.9f + 0.1f * i), 1,
                  0.2f, seed + i);
    }
    m.Icosphere(Place(c + vec3(1.5f, 0.3f, 1.6f), vec3(1.0f)), kStone, 1, 0.4f, seed + 9);
  } else if (p.icon == "raid_lake") {
    m.Cylinder(Place(c + vec3(0, -0.05f, 0), {7.0f, 0.15f, 5.0f}), kSand, 14);
    // The sand's top lies at -0.05 + 0.15 = 0.10, so the water at 0.12 shows just above it. The
    // marsh pools keep the same small gap.
    Pool(out.water, c + vec3(0, 0.12f, 0), 3.1f, 2.1f);
    for (int i = 0; i < 12; ++i) {
      const float a = 6.2831853f * i / 12;
      m.Box(Place(c + vec3(3.3f * std::cos(a), 0.35f, 2.3f * std::sin(a)), {0.08f, 0.8f, 0.08f}),
            kReed);
    }
  } else if (p.icon == "raid_ruins") {  // broken walls and fallen pillars
    for (int i = 0; i < 5; ++i) {
      const float h = 0.6f + 1.6f * Rand01(s);
      m.Box(Place(c + vec3(-2.0f + i, h / 2, (i % 2) * 0.3f), {0.7f, h, 0.5f}), kStone * 0.95f);
    }
    for (int i = 0; i < 3; ++i)
      m.Cylinder(Place(c + vec3(-1.5f + 1.6f * i, 0, 1.8f), {0.5f, 1.6f + 0.8f * (i % 2), 0.5f}),
                 kStoneDark, 6);
    m.Cylinder(Place(c + vec3(0.5f, 0.25f, -1.6f), {0.5f, 2.2f, 0.5f}, {0, 0, 90}), kStoneDark, 6);
  } else if (p.icon == "raid_marsh") {
    m.Cylinder(Place(c + vec3(0, -0.05f, 0), {7.0f, 0.14f, 5.5f}), kMarsh, 12);
    Pool(out.water, c + vec3(-1.0f, 0.11f, 0.5f), 1.2f, 0.8f);
    Pool(out.water, c + vec3(1.4f, 0.11f, -0.7f), 0.9f, 0.6f);
    for (int i = 0; i < 20; ++i) {
      const vec3 at = c + vec3(Rand01(s) * 6 - 3, 0.3f, Rand01(s) * 4.6f - 2.3f);
      m.Box(Place(at, {0.07f, 0.6f + 0.4f * Rand01(s), 0.07f}, {0, 0, 12 * Rand01(s) - 6}), kReed);
    }
  } else if (p.icon == "raid_pass") {  // two snowy peaks and the way between them
    for (int side = -1; side <= 1; side += 2) {
      const vec3 at = c + vec3(2.6f * side, -0.2f, 0.3f * side);
      m.Cone(Place(at, {4.4f, 5.5f, 4.4f}), kStone, 6);
      // The snow starts at 3.9 and is 1.6 high, so its tip meets the peak's at 5.5. The rock is
      // about 1.28 wide there and the cap 1.4, so the snow covers it.
      m.Cone(Place(at + vec3(0, 3.9f, 0), {1.4f, 1.6f, 1.4f}), kSnow, 6);
    }
    m.Box(Place(c + vec3(0, 0.03f, 0), {1.0f, 0.06f, 5.0f}), vec3(0.66f, 0.56f, 0.40f));
  } else if (p.icon == "raid_tower") {
    m.Cylinder(Place(c, {2.0f, 4.6f, 2.0f}), kStone, 8);
    m.Cone(Place(c + vec3(0, 4.6f, 0), {2.6f, 1.8f, 2.6f}), kRivalRoof * 0.8f, 8);
    Banner(m, c + vec3(0, 6.2f, 0), 1.4f, vec3(0.2f, 0.2f, 0.25f));
    for (int i = 0; i < 4; ++i)
      m.Box(Place(c + vec3(1.6f * std::cos(1.57f * i), 0.4f, 1.6f * std::sin(1.57f * i)),
                  {0.8f, 0.8f, 0.8f}, {0, 30.0f * i, 0}),
            kStoneDark);
  } else {  // a place the layout names with an icon nobody drew: a cairn
    m.Icosphere(Place(c + vec3(0, 0.5f, 0), vec3(1.4f)), kStone, 1, 0.3f, seed);
  }
}

}  // namespace

float MapHeight(float x, float z) {
  const float r = CoastDistance(x, z);
  if (r >= 1.0f) return -1.2f;
  const float rolling =
      0.35f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.2f * std::sin(x * 0.07f + z * 0.11f);
  // The rolling is full up to r = 0.75 and fades out towards the coast. From 0.92 the land sinks:
  // at 0.96 half of it is left, less 0.1, and near 1 it reaches -0.2, before the sea bed's -1.2.
  const float land = 0.6f + rolling * std::min(1.0f, (1.0f - r) * 4.0f);
  // The shore slopes down into the sea.
  return r > 0.92f ? land * (1.0f - r) / 0.08f - 0.2f * (r - 0.92f) / 0.08f : land;
}

void BuildMapIsland(ModelMeshes& m) {
  // The sea is one flat sheet at height 0 that also runs under the island; land shows wherever it
  // rises above 0.
  m.water.Quad({-160, 0, -150}, {-160, 0, 170}, {160, 0, 170}, {160, 0, -150}, vec3(0.2f));
  // The grid is centred on the same (0, 5) as the coast, and its half-sizes of 50 and 58 leave sea
  // bed all round, since the wave stays below 1.15.
  m.body.Terrain(100.0f, 116.0f, 50, {0, 0, 5}, [](float x, float z, vec3* c) {
    const float h = MapHeight(x, z);
    // The colour pointer may be null, when only the height is wanted.
    if (c) {
      const float r = CoastDistance(x, z);
      const float patch = 0.5f + 0.5f * std::sin(x * 0.13f + 1.3f) * std::sin(z * 0.09f);
      *c = r >= 0.99f  ? kSeaBed
           : r > 0.88f ? kSand
                       : glm::mix(kGrass, kGrassDark, 0.25f + 0.5f * patch);
    }
    return h;
  });
}

ModelMeshes BuildMapPlaces(const std::vector<MapPlaceShape>& places) {
  ModelMeshes out;
  unsigned seed = 4242;
  // The seed grows before each call, so the first place gets 4339. A place's look thus depends on
  // its position in the list.
  for (const MapPlaceShape& p : places) Landmark(out, p, seed += 97);
  // Woods, rocks and fields where no place stands.
  auto clear = [&places](float x, float z, float room) {
    for (const MapPlaceShape& p : places)
      if (std::hypot(p.position.x - x, p.position.z - z) < room) return false;
    // Stays short of 0.88, where the sand begins, so nothing grows on the beach.
    return CoastDistance(x, z) < 0.85f;
  };
  unsigned s = 777;
  for (int i = 0; i < 420; ++i) {
    const float x = Rand01(s) * 76 - 38, z = Rand01(s) * 96 - 43, kind = Rand01(s);
    // Fields, and the rocks from 0.9 up, need 7 units of room, the rest 5. A skipped spot draws no
    // further numbers, so moving a place can change the scatter after it.
    if (!clear(x, z, kind < 0.9f ? 5.0f : 7.0f)) continue;
    const vec3 at(x, MapHeight(x, z), z);
    if (kind < 0.72f)
      Pine(out.body, at, 0.7f + 0.5f * Rand01(s));
    else if (kind < 0.86f)
      out.body.Icosphere(Place(at + vec3(0, 0.7f, 0), vec3(1.6f + Rand01(s))), kLeaf, 1, 0.25f, s);
    else if (kind < 0.93f)
      out.body.Icosphere(Place(at + vec3(0, 0.2f, 0), vec3(1.0f + 1.2f * Rand01(s))), kStone, 1,
                         0.4f, s);
    else
      out.body.Box(Place(at + vec3(0, 0.03f, 0), {3.0f, 0.06f, 2.2f}, {0, 90 * Rand01(s), 0}),
                   kField);
  }
  return out;
}

}  // namespace korvanne::render
