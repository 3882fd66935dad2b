/*
 * Turns a model id, or a building kind and level, into low-poly meshes computed from code, and
 * keeps the uploaded result for later requests. ModelLibrary looks in its map first; on a miss it
 * has BuildModel or BuildBuilding fill a ModelMeshes, wraps the parts in GpuMesh and stores the
 * Model. BuildModel hashes the id into a seed, reads its trailing number as the variant and hands
 * both to the shape builder whose word it finds first. Builders add triangles to the body, water,
 * lid and stump they are given. Random state lives in local variables passed by reference, so the
 * order of the draws is part of each shape.
 */
#include "Models.h"

#include "MapModels.h"

#include <cmath>
#include <functional>

namespace korvanne::render {

namespace {

using glm::vec3;

constexpr float kPi = 3.14159265f;

const vec3 kGrass(0.45f, 0.64f, 0.31f), kGrassDark(0.33f, 0.52f, 0.25f);
const vec3 kDirt(0.58f, 0.45f, 0.30f), kBark(0.45f, 0.30f, 0.18f);
const vec3 kLeaf(0.22f, 0.52f, 0.24f), kLeafLight(0.40f, 0.64f, 0.25f);
const vec3 kPine(0.16f, 0.42f, 0.28f), kBirchBark(0.88f, 0.86f, 0.80f);
const vec3 kStone(0.56f, 0.56f, 0.58f), kStoneDark(0.42f, 0.43f, 0.46f);
const vec3 kWheat(0.90f, 0.76f, 0.34f), kStem(0.55f, 0.66f, 0.28f);
const vec3 kWood(0.62f, 0.44f, 0.26f), kRoof(0.70f, 0.28f, 0.20f), kWall(0.92f, 0.86f, 0.72f);
const vec3 kGold(0.96f, 0.78f, 0.22f), kIron(0.35f, 0.35f, 0.38f);

// Small integer hash so a model id always builds the same shape.
unsigned HashString(const std::string& s) {
  // This is 32-bit FNV-1a: xor the byte in, then multiply, relying on unsigned wrap-around.
  // Reading the characters as unsigned char keeps bytes above 127 from being sign-extended. An
  // empty id yields the starting constant.
  unsigned h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}
// A linear congruential step that advances the caller's state. The lowest 8 bits are dropped
// because they repeat with short periods, and the next 16 are scaled to 0..1 with both ends
// possible. Adding, removing or reordering a call changes everything drawn after it from the same
// state.
float Rand01(unsigned& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
}
// Case-sensitive and matches anywhere in the id, even inside a longer word, so the order of the
// tests in BuildModel decides which shape wins.
bool Has(const std::string& id, const char* word) {
  return id.find(word) != std::string::npos;
}
// Walks back over the digits at the end: "tree_12" gives 12, "chest" gives 0. The minus sign is
// not a digit, so the result is never negative and can go straight into the builders' modulo
// lookups. The digits must fit an int, or std::stoi throws.
int TrailingNumber(const std::string& id) {
  size_t end = id.size(), start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(id[start - 1]))) --start;
  return start < end ? std::stoi(id.substr(start)) : 0;
}

// Tree ids grow with the element: young birch, birch, pine, spruce, oak, old oak, cedar, giant
// pine, ancient oak.
void Tree(ModelMeshes& m, int variant, unsigned seed) {
  // The remainder picks both the silhouette and the size: variant 8 is a kind 1 tree at scale 0.85
  // + 0.8 = 1.65, and variant 9 starts over as variant 0. A negative variant would index before
  // the table.
  static const int kKinds[] = {2, 2, 0, 3, 1, 1, 3, 0, 1};
  const int kind = kKinds[variant % 9];
  const float size = 0.85f + 0.1f * static_cast<float>(variant % 9);
  // Made for each kind of tree. Its width follows the tree's size but its height stays 0.35.
  m.stump.Cylinder(Place({0, 0, 0}, {0.45f * size, 0.35f, 0.45f * size}), kBark * 0.85f, 6);
  if (kind == 0 || kind == 3) {  // pine
    m.body.Cylinder(Place({0, 0, 0}, {0.35f * size, 1.2f * size, 0.35f * size}), kBark, 6);
    for (int i = 0; i < 3; ++i) {
      // The tiers overlap so no trunk shows between them: at size 1 the cones are 1.5 high and
      // start at 0.8, 1.7 and 2.6, each reaching 0.6 into the next, while their widths shrink from
      // 2.3 to 1.2.
      float y = (0.8f + 0.9f * i) * size, w = (2.3f - 0.55f * i) * size;
      m.body.Cone(Place({0, y, 0}, {w, 1.5f * size, w}, {0, 25.0f * i, 0}),
                  kind == 3 ? kPine * 0.85f : kPine * (1.0f + 0.08f * i), 7);
    }
    m.height = 3.6f * size;
  } else if (kind == 1) {  // round leafy tree
    m.body.Cylinder(Place({0, 0, 0}, {0.4f * size, 1.6f * size, 0.4f * size}), kBark, 6);
    // An icosphere has radius 0.5, so the scale is a diameter: at size 1 this crown spans 1.2 to
    // 3.6 and swallows the trunk's top at 1.6. The second clump takes another seed so its dents
    // differ.
    m.body.Icosphere(Place({0, 2.4f * size, 0}, vec3(2.4f * size)), kLeaf, 1, 0.25f, seed);
    m.body.Icosphere(Place({0.6f * size, 2.0f * size, 0.3f}, vec3(1.4f * size)), kLeafLight, 1,
                     0.3f, seed + 1);
    m.height = 3.5f * size;
  } else {  // birch
    m.body.Cylinder(Place({0, 0, 0}, {0.28f * size, 2.2f * size, 0.28f * size}), kBirchBark, 6);
    // A dark mark on the bark. Its front lies at z = 0.155, just outside the trunk's radius of
    // 0.119 or 0.133 at the two sizes this kind comes in.
    m.body.Box(Place({0, 1.0f * size, 0.13f}, {0.1f, 0.08f, 0.05f}), vec3(0.15f));
    m.body.Icosphere(Place({0, 2.8f * size, 0}, {1.6f * size, 2.2f * size, 1.6f * size}),
                     vec3(0.55f, 0.72f, 0.28f), 1, 0.2f, seed);
    m.height = 3.8f * size;
  }
}

// Crops: wheat, barley, flax, sunflower, pumpkin, golden wheat.
void Crop(ModelMeshes& m, int variant, unsigned seed) {
  // Three of the six variants share shape 0 and differ in the colour of the head chosen below.
  static const int kKinds[] = {0, 0, 1, 3, 2, 0};
  const int kind = kKinds[variant % 6];
  const vec3 head = variant == 1   ? vec3(0.80f, 0.72f, 0.45f)
                    : variant == 5 ? vec3(1.0f, 0.84f, 0.2f)
                                   : kWheat;
  // The soil goes into both meshes, so the bed is there whichever of the two is drawn.
  m.stump.Box(Place({0, 0.02f, 0}, {1.4f, 0.04f, 1.4f}), kDirt);
  m.body.Box(Place({0, 0.02f, 0}, {1.4f, 0.04f, 1.4f}), kDirt);
  unsigned s = seed;
  if (kind == 0) {  // wheat sheaf
    for (int i = 0; i < 14; ++i) {
      // Declarators are evaluated left to right, so x, z and h take their draws in a fixed order;
      // as arguments of one call the order would be up to the compiler. Stalks stay within 0.6 of
      // the middle, inside the bed's 0.7.
      float x = (Rand01(s) - 0.5f) * 1.2f, z = (Rand01(s) - 0.5f) * 1.2f,
            h = 0.8f + Rand01(s) * 0.4f;
      m.body.Box(Place({x, h * 0.5f, z}, {0.05f, h, 0.05f}), kStem);
      // The head reaches from h - 0.03 to h + 0.27, so it overlaps the stalk's top and leaves no
      // gap.
      m.body.Box(Place({x, h + 0.12f, z}, {0.12f, 0.3f, 0.12f}, {0, 45, 0}), head);
    }
    m.stump.Box(Place({0, 0.1f, 0}, {1.0f, 0.15f, 1.0f}), kWheat * 0.7f);
    m.height = 1.3f;
  } else if (kind == 1) {  // flax: slender stalks with blue flowers
    for (int i = 0; i < 12; ++i) {
      float x = (Rand01(s) - 0.5f) * 1.2f, z = (Rand01(s) - 0.5f) * 1.2f,
            h = 0.9f + Rand01(s) * 0.3f;
      m.body.Box(Place({x, h * 0.5f, z}, {0.04f, h, 0.04f}), kStem);
      m.body.Icosphere(Place({x, h + 0.05f, z}, vec3(0.16f)), vec3(0.45f, 0.55f, 0.95f), 0, 0, s);
    }
    m.height = 1.2f;
  } else if (kind == 3) {  // sunflowers
    for (int i = 0; i < 3; ++i) {
      float x = (i - 1) * 0.45f, z = (i % 2) * 0.3f - 0.15f, h = 1.3f + 0.15f * i;
      m.body.Cylinder(Place({x, 0, z}, {0.08f, h, 0.08f}), kStem, 5);
      // A very short cylinder serves as a disc, tipped 80 degrees about x so its flat side stands
      // almost upright. The smaller dark disc is set 0.04 further along z so that it shows in
      // front of the petals.
      m.body.Cylinder(Place({x, h, z + 0.05f}, {0.55f, 0.06f, 0.55f}, {80, 0, 0}), kWheat, 8);
      m.body.Cylinder(Place({x, h, z + 0.09f}, {0.28f, 0.05f, 0.28f}, {80, 0, 0}), kBark, 8);
    }
    m.height = 1.7f;
  } else {  // pumpkins and leaves
    m.body.Icosphere(Place({0, 0.35f, 0}, {0.9f, 0.6f, 0.9f}), vec3(0.93f, 0.52f, 0.15f), 1, 0.1f,
                     s);
    m.body.Cylinder(Place({0, 0.6f, 0}, {0.08f, 0.2f, 0.08f}), kStem, 5);
    m.body.Box(Place({0.5f, 0.08f, 0.2f}, {0.5f, 0.05f, 0.35f}, {0, 30, 0}), kLeaf);
    m.height = 1.0f;
  }
}

// Stones: boulder, granite, iron, silver and gold ore.
void Stone(ModelMeshes& m, int variant, unsigned seed) {
  // Variants 0 and 1 are plain stone and everything from 2 up carries veins: 2 and 3 have their
  // own ore colours, 4 and higher fall through to gold.
  const int kind = variant == 0 ? 0 : variant == 1 ? 1 : 2;
  m.body.Icosphere(Place({0, 0.45f, 0}, {1.5f, 1.1f, 1.3f}), kind == 1 ? kStoneDark : kStone, 1,
                   0.45f, seed);
  m.body.Icosphere(Place({0.7f, 0.25f, 0.4f}, {0.7f, 0.5f, 0.6f}), kStoneDark, 1, 0.4f, seed + 3);
  if (kind >= 2) {  // ore veins
    vec3 ore = variant == 2   ? vec3(0.75f, 0.45f, 0.30f)
               : variant == 3 ? vec3(0.85f, 0.88f, 0.92f)
                              : kGold;
    for (int i = 0; i < 3; ++i)
      m.body.Box(
          Place({-0.3f + 0.3f * i, 0.7f + 0.1f * i, 0.55f}, vec3(0.18f), {30.0f * i, 45, 20}), ore);
  }
  m.stump.Icosphere(Place({0, 0.1f, 0}, {0.5f, 0.2f, 0.4f}), kStoneDark, 0, 0.3f, seed);
  m.height = 1.4f;
}

void FishPondFull(ModelMeshes& m, int variant, unsigned seed) {
  // The pond's rim, its water and a fish in the middle.
  const int sides = 10;
  // The rim is written to body and stump with the same places and seeds, so the stones stay put
  // when one mesh replaces the other. Change both calls together.
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * i / sides;
    m.body.Icosphere(Place({1.3f * std::cos(a), 0.05f, 1.1f * std::sin(a)}, {0.55f, 0.3f, 0.45f}),
                     i % 2 ? kStone : kStoneDark, 0, 0.3f, seed + i);
    m.stump.Icosphere(Place({1.3f * std::cos(a), 0.05f, 1.1f * std::sin(a)}, {0.55f, 0.3f, 0.45f}),
                      i % 2 ? kStone : kStoneDark, 0, 0.3f, seed + i);
  }
  // A fan of 16 triangles at y = 0.08. The later angle comes before the earlier one so the face
  // looks up: for angles 0 and 90 degrees, cross((0,0,1), (1,0,0)) is (0,1,0). Swapped, the water
  // would be culled from above.
  auto disc = [&](MeshData& d) {
    for (int i = 0; i < 16; ++i) {
      float a0 = 2 * kPi * i / 16, a1 = 2 * kPi * (i + 1) / 16;
      d.Triangle({0, 0.08f, 0}, {1.3f * std::cos(a1), 0.08f, 1.1f * std::sin(a1)},
                 {1.3f * std::cos(a0), 0.08f, 1.1f * std::sin(a0)}, vec3(0.2f, 0.4f, 0.5f));
    }
  };
  disc(m.water);
  static const vec3 kFish[] = {
      {0.62f, 0.70f, 0.40f}, {0.45f, 0.60f, 0.45f}, {0.92f, 0.50f, 0.40f}, {0.50f, 0.52f, 0.60f}};
  vec3 fish = kFish[variant % 4];
  m.body.Icosphere(Place({0, 0.35f, 0}, {0.28f, 0.3f, 0.75f}, {-20, 30, 0}), fish, 1, 0.05f, seed);
  m.body.Cone(Place({-0.2f, 0.5f, -0.38f}, {0.3f, 0.3f, 0.08f}, {-110, 30, 0}), fish * 0.8f, 4);
  m.body.Box(Place({0.2f, 0.15f, 0.6f}, {0.04f, 0.7f, 0.04f}, {0, 0, 8}), kStem);  // reeds
  m.body.Box(Place({0.35f, 0.2f, 0.55f}, {0.04f, 0.8f, 0.04f}, {0, 0, -6}), kStem);
  m.height = 1.0f;
}

// Builds the pond at full size, then narrows it to 0.7 on x and z. Y is left alone, which is why
// the height carries over unchanged. The meshes are copied one by one, so a lid added to the full
// pond would need its own Append here.
void FishPond(ModelMeshes& m, int variant, unsigned seed) {
  ModelMeshes full;
  FishPondFull(full, variant, seed);
  const glm::mat4 k = Place({0, 0, 0}, vec3(0.7f, 1.0f, 0.7f));
  m.body.Append(full.body, k);
  m.water.Append(full.water, k);
  m.stump.Append(full.stump, k);
  m.height = full.height;
}

void Chest(ModelMeshes& m) {
  m.body.Box(Place({0, 0.3f, 0}, {1.0f, 0.6f, 0.7f}), kWood);
  m.body.Box(Place({0, 0.3f, 0.36f}, {1.04f, 0.08f, 0.02f}), kIron);
  m.body.Box(Place({0, 0.45f, 0.37f}, {0.16f, 0.2f, 0.04f}), kGold);
  // The lid is modelled around its hinge, not around the chest: its z runs from -0.01 to 0.71 and
  // its bottom is at y = 0. Moved to the pivot it covers z -0.36 to 0.36 and rests on the box's
  // top at 0.6.
  m.lid.Box(Place({0, 0.12f, 0.35f}, {1.04f, 0.24f, 0.72f}), kWood * 1.1f);
  m.lid.Box(Place({0, 0.25f, 0.35f}, {1.06f, 0.04f, 0.2f}), kIron);
  // The hinge is the upper edge of the box at negative z. These values must follow the box's size,
  // half its depth and its full height.
  m.lidPivotY = 0.6f;
  m.lidPivotZ = -0.35f;
  m.height = 1.0f;
}

// A 70 by 50 ground tile spanning local z -25..25: a grassy valley with a dirt path along it and
// hills rising at the sides. Heights vanish at both z edges so neighbouring tiles meet.
void Ground(ModelMeshes& m, unsigned seed, bool village, bool withLake) {
  unsigned s = seed;
  // The first draw shifts the bumps, so tiles with different seeds get different hills; the
  // scatter further down continues from the same state.
  const float phase = Rand01(s) * 6.28f;
  // Heights and the path are the same after the half turn a template may get, and meet the
  // neighbouring tiles at both z edges.
  auto height = [=](float x, float z) {
    // Fades the bumps from 1 in the middle to 0 at z = -25 and 25. The slope itself depends on x
    // alone, so it agrees with a neighbour's there without fading.
    float edge = std::sin(kPi * std::clamp((z + 25.0f) / 50.0f, 0.0f, 1.0f));
    // Distance beyond the flat strip, zero on it. At x = 18 outside a village it is 10, which
    // lifts the ground by 0.12 * 100 = 12. The bumps are scaled by it up to 1, so they ease in and
    // never disturb the flat part.
    float side = std::max(std::abs(x) - (village ? 20.0f : 8.0f), 0.0f);
    float bumps = 0.5f * std::sin(z * 0.3f + phase) * std::sin(x * 0.4f) * edge;
    return 0.12f * side * side + bumps * std::min(side, 1.0f);
  };
  auto color = [=](float x, float z, float h) {
    (void)village;
    // Steep ground turns dark: without bumps, height 6 is passed about 7.1 units beyond the flat
    // strip. Below that, two crossed waves blend at most 45 percent of the darker grass in.
    if (h > 6.0f) return kGrassDark * 0.9f;
    float n = 0.5f + 0.5f * std::sin(x * 0.35f + z * 0.22f) * std::sin(z * 0.27f - x * 0.15f);
    return glm::mix(kGrass, kGrassDark, n * 0.45f);
  };
  // The tile is 80 wide, giving cells of 2.5 by about 1.56.
  constexpr float kSizeX = 80.0f, kSizeZ = 50.0f;
  constexpr int kCells = 32;
  // The tile hides what lies under it (the far meadow) from a camera above it.
  m.ground.heights =
      m.body.Terrain(kSizeX, kSizeZ, kCells, {0, 0, 0}, [&](float x, float z, vec3* c) {
        // Terrain passes null when it only wants a corner's height and a pointer when it colours a
        // face at its middle. It asks for the same corner several times, so this must return the
        // same height each time, or the faces would crack apart and the cover would not match
        // them.
        float h = height(x, z);
        if (c) *c = color(x, z, h);
        return h;
      });
  m.ground.half = {kSizeX / 2, kSizeZ / 2};
  m.ground.cells = kCells;
  // Faces are flat between their corners, so no point of the surface is lower than the lowest
  // corner. Needs the heights filled above.
  m.ground.lowest = *std::min_element(m.ground.heights.begin(), m.ground.heights.end());
  if (!village) {  // the dirt track along the valley, a smooth ribbon over the flat middle
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
      // One full sine wave over the tile's length: the track is at x = 0 with the same direction
      // at both ends, so it runs on into the next tile. It swings 1.5 and is 1.1 wide to each
      // side, hence stays within 2.6 of the middle, on flat ground. The 0.025 lift keeps it from
      // flickering against the grass.
      const float z0 = -25.0f + 50.0f * i / steps, z1 = -25.0f + 50.0f * (i + 1) / steps;
      const float x0 = 1.5f * std::sin(z0 * 2.0f * kPi / 50.0f),
                  x1 = 1.5f * std::sin(z1 * 2.0f * kPi / 50.0f);
      m.body.Quad({x0 - 1.1f, 0.025f, z0}, {x1 - 1.1f, 0.025f, z1}, {x1 + 1.1f, 0.025f, z1},
                  {x0 + 1.1f, 0.025f, z0}, i % 2 ? kDirt : kDirt * 0.97f);
    }
  }
  // Scattered bushes and rocks on the slopes frame the valley.
  for (int i = 0; i < 26; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    // Sides alternate, and the nearest spot lies beyond the flat strip, at 9.5 against 8 or 22
    // against 20.
    float x = side * ((village ? 22.0f : 9.5f) + Rand01(s) * 16.0f), z = Rand01(s) * 50.0f - 25.0f;
    float y = height(x, z);
    if (Rand01(s) < 0.7f) {
      float h = 1.0f + Rand01(s);
      // The trunk is sunk by 0.2 because y comes from the smooth formula while the drawn ground is
      // faceted. It ends inside the cone: for h = 1 the trunk's top is at y + 1.0 and the cone
      // begins at y + 0.8.
      m.body.Cylinder(Place({x, y - 0.2f, z}, {0.4f, 1.2f * h, 0.4f}), kBark, 5);
      m.body.Cone(Place({x, y + 0.8f * h, z}, {2.2f * h, 2.6f * h, 2.2f * h}), kPine * 0.9f, 6);
    } else {
      m.body.Icosphere(Place({x, y, z}, {1.4f, 0.9f, 1.2f}), kStone, 0, 0.4f, seed + i);
    }
  }
  if (withLake) {
    for (int i = 0; i < 20; ++i) {
      float a0 = 2 * kPi * i / 20, a1 = 2 * kPi * (i + 1) / 20;
      // The lake's centre and half sizes, 2.2 by 4, are repeated in the reeds of Verges; move them
      // together.
      vec3 c(-6.5f, 0.12f, 5.0f);
      m.water.Triangle(c, c + vec3(2.2f * std::cos(a1), 0, 4.0f * std::sin(a1)),
                       c + vec3(2.2f * std::cos(a0), 0, 4.0f * std::sin(a0)), vec3(0.2f));
    }
  }
}

// What makes the village a village whatever its buildings' levels: a square, paths, a well,
// villagers' cottages, fences, trees and flowers.
void VillageDecor(ModelMeshes& m) {
  // A fixed seed, so the decoration is the same for each village id while the ground beneath it
  // varies with the id.
  unsigned s = 77;
  // The square and the paths to the building spots.
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * i / 12, b = 6.2831853f * (i + 1) / 12;
    m.body.Triangle({0, 0.02f, 6}, {6.5f * std::cos(b), 0.02f, 6 + 4.5f * std::sin(b)},
                    {6.5f * std::cos(a), 0.02f, 6 + 4.5f * std::sin(a)}, kDirt * 1.05f);
  }
  m.body.Box(Place({0, 0.02f, -6}, {2.2f, 0.04f, 14}), kDirt);
  m.body.Box(Place({0, 0.02f, 12}, {30, 0.04f, 1.8f}), kDirt);
  // The well.
  m.body.Cylinder(Place({3.5f, 0, 0.5f}, {1.6f, 0.9f, 1.6f}), kStone, 8);
  // The well is a solid cylinder, not hollow: its water is a narrower disc rising 0.05 above the
  // stone, and would be hidden if lowered below 0.9.
  m.body.Cylinder(Place({3.5f, 0.85f, 0.5f}, {1.2f, 0.1f, 1.2f}), vec3(0.15f, 0.3f, 0.45f), 8);
  m.body.Box(Place({2.8f, 1.4f, 0.5f}, {0.15f, 1.3f, 0.15f}), kWood);
  m.body.Box(Place({4.2f, 1.4f, 0.5f}, {0.15f, 1.3f, 0.15f}), kWood);
  m.body.Box(Place({3.5f, 2.2f, 0.5f}, {2.0f, 0.12f, 1.2f}, {0, 0, 0}), kRoof);
  // Villagers' cottages at the back.
  const vec3 cottages[] = {{-4, 0, 19}, {5, 0, 20},   {-12, 0, 20},
                           {13, 0, 19}, {-21, 0, 12}, {22, 0, 13}};
  for (const auto& c : cottages) {
    const float w = 2.4f + Rand01(s), d = 2.0f + 0.5f * Rand01(s), h = 1.5f + 0.4f * Rand01(s);
    m.body.Box(Place(c + vec3(0, h / 2, 0), {w, h, d}), kWall * (0.9f + 0.1f * Rand01(s)));
    // Two slabs tilted 35 degrees form the roof. Each is 0.62 d long, which covers about 0.51 d on
    // the ground; centred a quarter of the depth from the middle, they just meet at the ridge and
    // reach the walls.
    m.body.Box(Place(c + vec3(0, h + 0.4f, -d / 4), {w + 0.3f, 0.14f, d * 0.62f}, {-35, 0, 0}),
               kRoof * 0.9f);
    m.body.Box(Place(c + vec3(0, h + 0.4f, d / 4), {w + 0.3f, 0.14f, d * 0.62f}, {35, 0, 0}),
               kRoof * 0.9f);
    m.body.Box(Place(c + vec3(0.5f, h * 0.45f, -d / 2 - 0.01f), {0.5f, 0.8f, 0.05f}), kBark);
  }
  // Fences along the front.
  for (int i = -9; i <= 9; ++i) {
    // Each post carries the rails towards positive x, so skipping -1, 0 and 1 leaves an opening
    // from x = -2 to x = 4.
    if (std::abs(i) <= 1) continue;  // the gate
    m.body.Box(Place({i * 2.0f, 0.45f, -12}, {0.14f, 0.9f, 0.14f}), kWood);
    m.body.Box(Place({i * 2.0f + 1.0f, 0.6f, -12}, {2.0f, 0.1f, 0.06f}), kWood * 1.1f);
    m.body.Box(Place({i * 2.0f + 1.0f, 0.3f, -12}, {2.0f, 0.1f, 0.06f}), kWood * 1.1f);
  }
  // Trees and flower beds between the houses.
  const vec3 trees[] = {{-11, 0, -6}, {11, 0, -7}, {-19, 0, -4}, {19, 0, -5}, {-2, 0, 15},
                        {9, 0, 17},   {-24, 0, 2}, {24, 0, 3},   {-7, 0, 16}};
  int k = 0;
  for (const auto& t : trees) {
    ModelMeshes tree;
    // Stepping by 5 modulo 9 visits 3, 8, 4, 0, 5, 1, 6, 2, 7, so the nine trees show each variant
    // once. Only the body is copied, since these trees are part of the scenery mesh.
    Tree(tree, (k * 5 + 3) % 9, 100 + k);
    m.body.Append(tree.body, Place(t, vec3(0.9f), {0, 40.0f * k, 0}));
    ++k;
  }
  const vec3 flowers[] = {vec3(0.95f, 0.4f, 0.5f), vec3(0.98f, 0.85f, 0.3f),
                          vec3(0.7f, 0.5f, 0.95f)};
  for (int i = 0; i < 40; ++i) {
    const float x = (Rand01(s) - 0.5f) * 44, z = -10 + Rand01(s) * 32;
    // Keeps flowers off the path to the gate and off the square. A skipped flower has already used
    // its two draws, so fewer than 40 appear.
    if (std::abs(x) < 2 || (std::abs(z - 6) < 5 && std::abs(x) < 7)) continue;
    m.body.Icosphere(Place({x, 0.15f, z}, vec3(0.3f)), flowers[i % 3], 0, 0.2f, 500 + i);
  }
}

// The verges of a location: bushes, tufts, flowers and a few trees beside the play area, with
// a touch of the location's own character (fields, rocks, reeds by the lake).
void Verges(ModelMeshes& m, unsigned seed, const std::string& id) {
  // Ground starts from the same seed, so it is scrambled here to keep the plants from repeating
  // the slopes' sequence.
  unsigned s = seed * 7 + 3;
  const vec3 flowers[] = {vec3(0.95f, 0.45f, 0.55f), vec3(0.98f, 0.88f, 0.35f),
                          vec3(0.75f, 0.55f, 0.95f), vec3(1.0f)};
  for (int i = 0; i < 70; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float x = side * (5.2f + Rand01(s) * 6.5f), z = Rand01(s) * 50.0f - 25.0f;
    // One draw shares out the kinds: 35 percent tufts, 25 flowers, 25 bushes, and the rest trees,
    // which need more than 7 units of distance from the middle; closer in, such a draw places
    // nothing.
    const float r = Rand01(s);
    if (r < 0.35f) {  // a tuft of grass
      for (int k = 0; k < 3; ++k)
        m.body.Cone(Place({x + 0.15f * k, 0, z + 0.1f * k}, {0.18f, 0.5f + 0.2f * k, 0.18f},
                          {8.0f * k, 0, 10.0f - 8.0f * k}),
                    kGrassDark * (0.9f + 0.1f * k), 4);
    } else if (r < 0.6f) {  // flowers
      m.body.Icosphere(Place({x, 0.12f, z}, vec3(0.25f)), flowers[i % 4], 0, 0.2f, seed + i);
      m.body.Icosphere(Place({x + 0.3f, 0.1f, z - 0.2f}, vec3(0.2f)), flowers[(i + 1) % 4], 0, 0.2f,
                       seed + i + 1);
    } else if (r < 0.85f) {  // a bush
      m.body.Icosphere(Place({x, 0.35f, z}, {1.1f, 0.8f, 1.0f}), kLeaf * (0.85f + 0.3f * Rand01(s)),
                       1, 0.35f, seed + i);
    } else if (std::abs(x) > 7.0f) {  // a tree beside the track
      ModelMeshes tree;
      // Rand01 can return exactly 1, which gives 9 here; Tree's modulo turns that into variant 0.
      Tree(tree, static_cast<int>(Rand01(s) * 9), seed + i);
      m.body.Append(tree.body,
                    Place({x, 0, z}, vec3(0.7f + 0.3f * Rand01(s)), {0, 360 * Rand01(s), 0}));
    }
  }
  // This test and the two after it are independent, so an id holding several of the words gets all
  // their extras.
  if (Has(id, "field")) {  // furrowed strips on both sides
    for (int side = -1; side <= 1; side += 2)
      for (int row = 0; row < 4; ++row) {
        // Strips 0.7 wide at 6, 7.1, 8.2 and 9.3 leave furrows of 0.4 between them. Each holds 22
        // plants from z = -22 to 22.1, inside its 46 length.
        const float x = side * (6.0f + 1.1f * row);
        m.body.Box(Place({x, 0.04f, 0}, {0.7f, 0.08f, 46}), kDirt * 0.9f);
        for (int k = 0; k < 22; ++k)
          m.body.Box(Place({x, 0.3f, -22.0f + 2.1f * k}, {0.35f, 0.5f, 0.35f}, {0, 45, 0}),
                     row % 2 ? kWheat : kStem);
      }
  }
  if (Has(id, "rock")) {
    for (int i = 0; i < 14; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float x = side * (5.5f + Rand01(s) * 5), z = Rand01(s) * 50.0f - 25.0f;
      m.body.Icosphere(Place({x, 0.2f, z}, vec3(0.8f + 1.2f * Rand01(s))),
                       i % 3 ? kStone : kStoneDark, 1, 0.45f, seed + 50 + i);
    }
  }
  if (Has(id, "lake")) {  // reeds around the lake
    for (int i = 0; i < 24; ++i) {
      const float a = 6.2831853f * i / 24;
      // An ellipse 0.3 larger than the lake's on both half axes, so the reeds stand just outside
      // the water.
      const vec3 p(-6.5f + 2.5f * std::cos(a), 0, 5.0f + 4.3f * std::sin(a));
      m.body.Box(Place(p, {0.06f, 0.9f + 0.4f * Rand01(s), 0.06f}, {0, 0, 10 * Rand01(s)}), kStem);
    }
  }
}

}  // namespace

// Levels below 1 return early and look the same for each kind, apart from the seeded dents of the
// closed plot's bush. Only body and height are filled, and ModelLibrary::Building copies just
// those two.
ModelMeshes BuildBuilding(int building, int level) {
  ModelMeshes m;
  const unsigned seed = static_cast<unsigned>(building * 31 + level);
  if (level < 0) {  // not yet open: a fenced patch of grass
    for (int i = 0; i < 4; ++i) {
      // One side, a rail with a post at its left end, is built at z = 2 and turned by quarter
      // circles. One post per side gives each corner exactly one.
      const float a = 90.0f * i;
      const glm::mat4 side = Place({0, 0, 0}, vec3(1.0f), {0, a, 0});
      m.body.Append(
          [&] {
            MeshData f;
            f.Box(Place({0, 0.4f, 2.0f}, {4.0f, 0.08f, 0.08f}), kWood * 0.8f);
            f.Box(Place({-2.0f, 0.35f, 2.0f}, {0.12f, 0.7f, 0.12f}), kWood * 0.8f);
            return f;
          }(),
          side);
    }
    m.body.Icosphere(Place({0.8f, 0.3f, -0.5f}, {1.2f, 0.6f, 1.0f}), kGrassDark, 1, 0.3f, seed);
    m.height = 1.0f;
    return m;
  }
  if (level == 0) {  // ready to build: a levelled plot, planks and a sign
    m.body.Box(Place({0, 0.03f, 0}, {4.0f, 0.06f, 4.0f}), kDirt);
    for (int i = 0; i < 4; ++i)
      m.body.Box(Place({-1.0f, 0.1f + 0.12f * i, 0.8f}, {2.2f, 0.1f, 0.35f}, {0, 8.0f * i, 0}),
                 kWood * 1.1f);
    m.body.Box(Place({1.3f, 0.3f, -0.8f}, vec3(0.6f)), kStone);
    m.body.Box(Place({1.6f, 0.6f, 1.6f}, {0.12f, 1.2f, 0.12f}), kWood);
    m.body.Box(Place({1.6f, 1.1f, 1.62f}, {0.8f, 0.45f, 0.06f}), kWall);
    m.height = 1.5f;
    return m;
  }
  // Level 1 gives 1.0 and each level adds 0.15 up to 1.75 at level 6; higher levels stay that
  // size.
  const float grow = 1.0f + 0.15f * static_cast<float>(std::min(level, 6) - 1);
  vec3 roof = kRoof;
  vec3 wall = kWall;
  // Colours are settled before anything is built because the house and the props further down
  // share them. Kinds not listed keep the default roof and wall.
  switch (building) {
    case 1:
      roof = vec3(0.45f, 0.32f, 0.20f);
      break;  // sawmill
    case 2:
      roof = vec3(0.35f, 0.55f, 0.30f);
      break;  // herbalist
    case 3:
      wall = vec3(0.70f, 0.70f, 0.72f);
      break;  // quarry
    case 4:
      roof = vec3(0.25f, 0.42f, 0.62f);
      break;  // fishery
    case 10:
      roof = vec3(0.50f, 0.30f, 0.65f);
      break;  // alchemy
    case 11:
      roof = vec3(0.85f, 0.65f, 0.20f);
      break;  // market
    case 12:
      roof = vec3(0.40f, 0.40f, 0.45f);
      break;  // raids
    case 13:
      roof = vec3(0.30f, 0.45f, 0.25f);
      break;  // huntsmans
    default:
      break;
  }
  const float w = 2.6f * grow, d = 2.2f * grow, h = 1.6f * grow;
  m.body.Box(Place({0, 0.1f, 0}, {w + 0.5f, 0.2f, d + 0.5f}), kStoneDark);
  m.body.Box(Place({0, 0.2f + h / 2, 0}, {w, h, d}), wall);
  // A gabled roof from two slanted slabs.
  m.body.Box(Place({0, 0.2f + h + 0.45f * grow, -d / 4}, {w + 0.3f, 0.15f, d * 0.62f}, {-35, 0, 0}),
             roof);
  m.body.Box(Place({0, 0.2f + h + 0.45f * grow, d / 4}, {w + 0.3f, 0.15f, d * 0.62f}, {35, 0, 0}),
             roof);
  // The door keeps its size as the house grows and stands on the 0.2 high base. The 0.01 offset
  // brings its face 0.035 out of the wall.
  m.body.Box(Place({0, 0.2f + 0.45f, d / 2 + 0.01f}, {0.6f, 0.9f, 0.05f}), kBark);  // door
  m.body.Box(Place({w / 3, 0.2f + h * 0.6f, d / 2 + 0.01f}, {0.4f, 0.4f, 0.05f}),
             vec3(0.55f, 0.75f, 0.9f));
  // The additions pile up: level 3 and above has both chimney and wing.
  if (level >= 2)  // a chimney, then a side wing
    m.body.Box(Place({w / 3, 0.2f + h + 0.8f * grow, 0}, {0.35f, 1.0f, 0.35f}), kStone);
  if (level >= 3)
    m.body.Box(Place({-w / 2 - 0.7f, 0.2f + h * 0.35f, 0}, {1.4f, h * 0.7f, d * 0.8f}),
               wall * 0.95f);
  switch (building) {
    case 1:  // log pile
      for (int i = 0; i < 3; ++i)
        m.body.Cylinder(Place({w / 2 + 0.8f, 0.25f + 0.35f * i, -0.5f + 0.35f * (i % 2)},
                              {0.35f, 1.6f, 0.35f}, {90, 0, 0}),
                        kBark, 6);
      break;
    case 3:
      m.body.Icosphere(Place({w / 2 + 0.9f, 0.5f, 0}, vec3(1.2f)), kStone, 1, 0.4f, seed);
      break;
    case 10:
      // The tower stands on a corner of the house, and its cone starts exactly at its top, 0.2 + h
      // + 1.5.
      m.body.Cylinder(Place({-w / 2, 0.2f, -d / 2}, {0.9f, h + 1.5f, 0.9f}), wall, 8);
      m.body.Cone(Place({-w / 2, 0.2f + h + 1.5f, -d / 2}, {1.2f, 1.4f, 1.2f}), roof, 8);
      break;
    case 11:
      m.body.Box(Place({0, 0.2f + 1.0f, d / 2 + 0.8f}, {w * 0.9f, 0.08f, 1.2f}, {15, 0, 0}), kGold);
      break;
    default:
      break;
  }
  m.height = h + 1.5f * grow;
  return m;
}

// The first matching branch wins, so "oak_chest" would be a tree. The seed comes from the whole
// id, so two ids with the same variant still differ in their dents.
ModelMeshes BuildModel(const std::string& id) {
  ModelMeshes m;
  const unsigned seed = HashString(id);
  const int variant = TrailingNumber(id);
  // Places first: "ground_rock" is a ground tile, not a rock.
  if (Has(id, "village")) {
    Ground(m, seed, true, false);
    VillageDecor(m);
  } else if (Has(id, "map")) {
    BuildMapIsland(m);  // what stands on it is drawn from the map's places
  } else if (id.rfind("ground", 0) == 0 || Has(id, "location")) {
    // The same word puts the water in here and the reeds in Verges, so the two appear together.
    Ground(m, seed, false, Has(id, "lake"));
    Verges(m, seed, id);
  } else if (Has(id, "tree") || Has(id, "pine") || Has(id, "birch") || Has(id, "oak")) {
    Tree(m, Has(id, "pine") ? 0 : Has(id, "oak") ? 1 : Has(id, "birch") ? 2 : variant, seed);
  } else if (Has(id, "crop") || Has(id, "wheat") || Has(id, "cabbage") || Has(id, "pumpkin") ||
             Has(id, "flax") || Has(id, "grass")) {
    // Naming the plant overrides the number: "wheat_5" is ordinary wheat, while "crop_5" is the
    // golden one.
    Crop(m, Has(id, "wheat") ? 0 : Has(id, "pumpkin") ? 4 : variant, seed);
  } else if (Has(id, "stone") || Has(id, "rock") || Has(id, "ore") || Has(id, "boulder")) {
    // Ore ids are folded onto the three veined variants: "ore_4" becomes 2 + 1 = 3.
    Stone(m, Has(id, "ore") ? 2 + variant % 3 : variant, seed);
  } else if (Has(id, "fish") || Has(id, "pond")) {
    FishPond(m, variant, seed);
  } else if (Has(id, "chest")) {
    Chest(m);
  } else {
    // An id nobody described: a modest crate so the object is still seen and tappable.
    m.body.Box(Place({0, 0.5f, 0}, vec3(1.0f)), vec3(0.7f, 0.6f, 0.5f));
    m.known = false;
  }
  return m;
}

// Builds on the first request and returns the stored model afterwards, placeholders included.
// Models sit on the heap behind unique_ptr and the class never erases one, so the reference stays
// valid as long as the library does. The map has no lock.
const Model& ModelLibrary::Get(const std::string& id) {
  auto it = models_.find(id);
  if (it != models_.end()) return *it->second;
  ModelMeshes meshes = BuildModel(id);
  auto model = std::make_unique<Model>();
  model->body = GpuMesh(meshes.body);
  model->water = GpuMesh(meshes.water);
  model->lid = GpuMesh(meshes.lid);
  model->stump = GpuMesh(meshes.stump);
  model->lidPivotY = meshes.lidPivotY;
  model->lidPivotZ = meshes.lidPivotZ;
  model->height = meshes.height;
  model->known = meshes.known;
  // Kept in the stored model because CoveredGround only points at its cover, which must outlive
  // it.
  model->ground = meshes.ground;
  return *models_.emplace(id, std::move(model)).first->second;
}

// Buildings share the map with the ids, so Size counts both. The '#' sets their keys apart, and
// the underscore keeps kind 1 level 12 distinct from kind 11 level 2.
const Model& ModelLibrary::Building(int building, int level) {
  const std::string key = "#building" + std::to_string(building) + "_" + std::to_string(level);
  auto it = models_.find(key);
  if (it != models_.end()) return *it->second;
  ModelMeshes meshes = BuildBuilding(building, level);
  auto model = std::make_unique<Model>();
  model->body = GpuMesh(meshes.body);
  model->height = meshes.height;
  return *models_.emplace(key, std::move(model)).first->second;
}

}  // namespace korvanne::render
