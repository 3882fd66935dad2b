/*
 * Turns four JSON documents into one SceneData value, or into one error message. LoadSceneData
 * walks a table of files and loaders, and each loader fills its own part of the shared result
 * through small readers that check a value's shape before taking it. A wrong shape throws Bad,
 * which the element and location loops rethrow with the id or name at hand, so the message gains
 * detail on its way up.
 */
#include "farming/SceneData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace korvanne {

namespace {

using nlohmann::json;

// Marks a fault in the data. LoadSceneData catches this type and the JSON library's exceptions;
// another type that reaches it goes on to the caller.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json ReadJson(const std::string& path) {
  std::ifstream f(path);
  // LoadSceneData tests for this exact opening, "cannot read", to know that the path is already in
  // the message; change both together.
  if (!f) throw Bad("cannot read " + path);
  try {
    return json::parse(f);
  } catch (const json::parse_error& e) {
    throw Bad(path + ": " + e.what());
  }
}

// Checks for an object first, so a list or number in its place gives the same missing-key error.
// The returned reference points into j, which must outlive it.
const json& Need(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw Bad(std::string("missing \"") + key + "\"");
  return j.at(key);
}

float Num(const json& j, const char* key) {
  const json& v = Need(j, key);
  if (!v.is_number()) throw Bad(std::string("\"") + key + "\" is not a number");
  return v.get<float>();
}

// Only an absent key gives the default; a key present with the wrong type still throws from Num.
float NumOr(const json& j, const char* key, float def) {
  return j.contains(key) ? Num(j, key) : def;
}

std::string Str(const json& j, const char* key, const std::string& def = {}) {
  if (!j.contains(key)) return def;
  if (!j.at(key).is_string()) throw Bad(std::string("\"") + key + "\" is not a string");
  return j.at(key).get<std::string>();
}

glm::vec3 Vec3(const json& v) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw Bad("a position is [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

ExperienceKind Instrument(const std::string& name) {
  if (name == "Axe") return ExperienceKind::Axe;
  if (name == "Scythe") return ExperienceKind::Scythe;
  if (name == "Pickaxe") return ExperienceKind::Pickaxe;
  if (name == "Fishrod") return ExperienceKind::Fishrod;
  throw Bad("\"" + name + "\" is not an instrument (Axe, Scythe, Pickaxe, Fishrod)");
}

std::vector<glm::vec3> Points(const json& j) {
  const json& p = Need(j, "points");
  if (!p.is_array()) throw Bad("\"points\" is a list of [x, y, z]");
  std::vector<glm::vec3> out;
  for (const auto& v : p) out.push_back(Vec3(v));
  return out;
}

// Ids of a range belong to its instrument: 0-99 axe, 100-199 scythe, 200-299 pickaxe, 300+ fish.
ExperienceKind RangeOf(int id) {
  // Tested from the highest bound down, so the first match is the right one: 250 fails 300, passes
  // 200 and is Pickaxe.
  if (id >= 300) return ExperienceKind::Fishrod;
  if (id >= 200) return ExperienceKind::Pickaxe;
  if (id >= 100) return ExperienceKind::Scythe;
  return ExperienceKind::Axe;
}

void LoadElements(const json& root, SceneData& d) {
  const json& list = Need(root, "elements");
  if (!list.is_array()) throw Bad("\"elements\" is a list");
  for (const auto& e : list) {
    ElementTemplate t;
    const json& id = Need(e, "id");
    // The type test comes first, since get<int> alone would accept 1.5 and cut it to 1.
    if (!id.is_number_integer() || id.get<int>() < 0)
      throw Bad("an element id is a whole number >= 0");
    t.id = id.get<int>();
    // From here the id is known, so a fault inside is rethrown with it, including the library's
    // own when a flag is not a boolean.
    try {
      t.name = Str(e, "name");
      t.instrument = Instrument(Str(e, "instrument"));
      if (t.instrument != RangeOf(t.id)) throw Bad("instrument does not match the id's range");
      // A fractional chance is cut, not rounded: 12.7 becomes 12.
      t.Chance = static_cast<int>(NumOr(e, "chance", 100));
      t.radius = NumOr(e, "radius", 0.8f);
      if (!(t.radius > 0)) throw Bad("radius must be positive");
      t.height = NumOr(e, "height", 2.0f);
      t.model = Str(e, "model");
      if (e.contains("animated")) t.animated = e.at("animated").get<bool>();
      if (e.contains("rendererProgress")) t.rendererProgress = e.at("rendererProgress").get<bool>();
    } catch (const std::exception& ex) {
      throw Bad("element " + std::to_string(t.id) + ": " + ex.what());
    }
    // A repeated id stops the load rather than replacing the earlier entry.
    for (const auto& other : d.elements)
      if (other.id == t.id) throw Bad("element " + std::to_string(t.id) + " listed twice");
    d.elements.push_back(std::move(t));
  }
}

void LoadLocations(const json& root, SceneData& d) {
  const json& list = Need(root, "locations");
  if (!list.is_array() || list.empty()) throw Bad("\"locations\" is a non-empty list");
  for (const auto& l : list) {
    LocationTemplate t;
    t.name = Str(l, "name");
    try {
      t.model = Str(l, "model");
      for (const auto& s : Need(l, "spawners")) {
        SpawnerTemplate st;
        st.instrument = Instrument(Str(s, "instrument"));
        st.Density = Num(s, "density");
        st.points = Points(s);
        t.spawners.push_back(std::move(st));
      }
      // "chests" is an object with its own "points" list, read like a spawner's; without it the
      // location has no chest points.
      if (l.contains("chests")) t.chestPoints = Points(l.at("chests"));
    } catch (const std::exception& ex) {
      throw Bad("location \"" + t.name + "\": " + ex.what());
    }
    d.locations.push_back(std::move(t));
  }
  // The single chest template sits beside the list, not inside a location; a missing model or
  // radius keeps the struct's default.
  if (root.contains("chest")) {
    const json& c = root.at("chest");
    d.chest.model = Str(c, "model", d.chest.model);
    d.chest.Chance = static_cast<int>(NumOr(c, "chance", 100));
    d.chest.radius = NumOr(c, "radius", d.chest.radius);
  }
}

void LoadPlaces(const json& root, SceneData& d) {
  // Both places are required, but one without a name takes its key, such as "village".
  for (auto [key, place] : {std::pair{"village", &d.village}, std::pair{"map", &d.map}}) {
    const json& p = Need(root, key);
    place->name = Str(p, "name", key);
    place->model = Str(p, "model");
  }
  if (root.contains("environment")) {
    const json& e = root.at("environment");
    if (e.contains("underWaterMid")) d.environment.UnderWaterMid = Vec3(e.at("underWaterMid"));
    if (e.contains("underWaterDeep")) d.environment.UnderWaterDeep = Vec3(e.at("underWaterDeep"));
    d.environment.Clouds = Str(e, "clouds", d.environment.Clouds);
    d.environment.Scale = NumOr(e, "scale", d.environment.Scale);
    if (e.contains("speed")) {
      const json& s = e.at("speed");
      if (!s.is_array() || s.size() != 2) throw Bad("environment speed is [x, y]");
      d.environment.SpeedX = s[0].get<float>();
      d.environment.SpeedY = s[1].get<float>();
    }
  }
}

void LoadCameras(const json& root, SceneData& d) {
  const json& list = Need(root, "cameraSettings");
  // Placements are matched by position alone. The order is not that of GameModes, where Village is
  // 0 and Farming is 1.
  if (!list.is_array() || list.size() != 3)
    throw Bad("\"cameraSettings\" lists three placements: farming, village, map");
  for (size_t i = 0; i < 3; ++i) {
    const json& c = list[i];
    CameraSettings& s = d.cameras.CameraParameters[i];
    s.Position = Vec3(Need(c, "position"));
    s.Rotation = Vec3(Need(c, "rotation"));
    s.FOV = Num(c, "fov");
    if (!(s.FOV > 0 && s.FOV < 180)) throw Bad("fov must lie in (0, 180)");
    s.FogStart = Num(c, "fogStart");
    s.FogEnd = Num(c, "fogEnd");
  }
  // A runtime error from the curve reader is rethrown as Bad, since LoadSceneData would not catch
  // it otherwise.
  try {
    d.cameras.StartMoveCurve = AnimationCurve::FromJson(Need(root, "startMoveCurve"));
    d.cameras.StartCameraCurve = AnimationCurve::FromJson(Need(root, "startCameraCurve"));
    d.cameras.OffsetCurve = AnimationCurve::FromJson(Need(root, "offsetCurve"));
  } catch (const std::runtime_error& e) {
    throw Bad(e.what());
  }
  d.cameras.MaxOffset = NumOr(root, "maxOffset", 15.0f);
}

}  // namespace

// The result is built in a local and returned only after all four loaders finish, so the first
// fault leaves the caller with no half-filled data.
std::optional<SceneData> LoadSceneData(const std::string& dir, std::string& error) {
  SceneData d;
  const std::pair<const char*, void (*)(const json&, SceneData&)> files[] = {
      {"elements.json", LoadElements},
      {"locations.json", LoadLocations},
      {"places.json", LoadPlaces},
      {"cameras.json", LoadCameras},
  };
  for (const auto& [file, load] : files) {
    const std::string path = dir + "/" + file;
    try {
      load(ReadJson(path), d);
    } catch (const Bad& e) {
      error =
          std::string("scene data ") +
          (std::string(e.what()).rfind("cannot read", 0) == 0 ? e.what() : path + ": " + e.what());
      return std::nullopt;
    } catch (const json::exception& e) {
      error = "scene data " + path + ": " + e.what();
      return std::nullopt;
    }
  }
  return d;
}

}  // namespace korvanne
