/*
 * Turns the save record into JSON text and back. Writing goes from SaveToText through SaveToJson,
 * which fixes the member names and their order. Reading goes from SaveFromText through
 * SaveFromJson, where small typed readers check each value and report a bad one as SaveFormatError
 * with its path. The names on both sides must match, since a member that is not found is passed
 * over silently. PackTime and UnpackTime convert times to and from the single integer the record
 * stores.
 */
#include "core/Save.h"

#include <charconv>
#include <cstdlib>

namespace korvanne {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Writes the float's shortest decimal form. A plain widening to double would turn 0.1f into
// 0.10000000149011612 in the text; going through "0.1" keeps it at 0.1.
ojson FloatJson(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) {
    double d = std::strtod(std::string(buf, end).c_str(), nullptr);
    // Accepts the decimal only if narrowing it gives back exactly the same float, so a save and a
    // load do not shift the value.
    if (static_cast<float>(d) == v) {
      // Whole numbers stay integers in the text ("10", not "10.0").
      if (d == static_cast<double>(static_cast<int64_t>(d)) && std::abs(d) < 1e15)
        return ojson(static_cast<int64_t>(d));
      return ojson(d);
    }
  }
  return ojson(static_cast<double>(v));
}

namespace {

template <typename T, typename F>
ojson Array(const std::vector<T>& v, F f) {
  // Starts as an explicit array so that an empty list is written as [] and not as null.
  ojson a = ojson::array();
  for (const auto& x : v) a.push_back(f(x));
  return a;
}

ojson Floats(const std::vector<float>& v) {
  return Array(v, FloatJson);
}
ojson Ints(const std::vector<int32_t>& v) {
  return Array(v, [](int32_t x) { return ojson(x); });
}

}  // namespace

// The ordered JSON type keeps insertion order, so the order of these lines is the order in the
// text.
ojson SaveToJson(const Save& s) {
  ojson j;
  j["UserId"] = s.UserId;
  j["revision"] = s.revision;
  j["Resources"] = Floats(s.Resources);
  j["Expiriences"] = Floats(s.Expiriences);
  j["Levels"] = Ints(s.Levels);
  j["BuildingLvls"] = Ints(s.BuildingLvls);
  j["Potions"] = Array(s.Potions, [](const Potion& p) {
    ojson o;
    o["BoostTime"] = FloatJson(p.BoostTime);
    o["CraftTime"] = FloatJson(p.CraftTime);
    o["count"] = p.count;
    // Enums are stored as their numbers, here and for Raids and Huntsmans. Renumbering the
    // enumerators would change the meaning of records already saved.
    o["State"] = static_cast<int>(p.State);
    return o;
  });
  j["Notifications"] = Array(s.Notifications, [](const std::string& n) { return ojson(n); });
  j["Raids"] = Array(s.Raids, [](const Raid& r) {
    ojson o;
    o["Rank"] = r.Rank;
    o["Progress"] = FloatJson(r.Progress);
    o["PositionID"] = r.PositionID;
    o["Resources"] = Floats(r.Resources);
    o["Status"] = static_cast<int>(r.Status);
    return o;
  });
  j["Huntsmans"] = Array(s.Huntsmans, [](const Huntsman& h) {
    ojson o;
    o["Chests"] = h.Chests;
    o["LockPicks"] = h.LockPicks;
    o["CraftTime"] = FloatJson(h.CraftTime);
    o["Status"] = static_cast<int>(h.Status);
    return o;
  });
  j["Score"] = s.Score;
  j["WorkersFood"] = Floats(s.WorkersFood);
  j["PauseTime"] = s.PauseTime;
  j["VillageBoost"] = FloatJson(s.VillageBoost);
  j["Energy"] = s.Energy;
  j["Prestige"] = s.Prestige;
  j["Sessions"] = s.Sessions;
  j["Runs"] = s.Runs;
  j["ChestsGetted"] = s.ChestsGetted;
  j["OpenChest"] = s.OpenChest;
  j["OpenAllChests"] = s.OpenAllChests;
  j["RaidSended"] = s.RaidSended;
  j["WorkersFeeded"] = s.WorkersFeeded;
  j["PotionUsed"] = s.PotionUsed;
  j["BuildingUpgraded"] = s.BuildingUpgraded;
  return j;
}

std::string SaveToText(const Save& save) {
  return SaveToJson(save).dump();
}

namespace {

// The path comes first in the message, for example "member Raids[2].Rank is not an integer".
[[noreturn]] void Fail(const std::string& where, const char* what) {
  throw SaveFormatError("member " + where + " " + what);
}

// The parser keeps non-negative integers as unsigned, so a value above INT64_MAX has to be refused
// before the cast or it would turn negative. A number written as 10.0 counts as floating point and
// is refused too.
int64_t ReadInt64(const json& v, const std::string& where) {
  if (!v.is_number_integer()) Fail(where, "is not an integer");
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) Fail(where, "is out of range");
    return static_cast<int64_t>(u);
  }
  return v.get<int64_t>();
}

// Reads the wide value first, so 3000000000 is reported as out of range instead of being cut to 32
// bits.
int32_t ReadInt32(const json& v, const std::string& where) {
  int64_t x = ReadInt64(v, where);
  if (x < INT32_MIN || x > INT32_MAX) Fail(where, "is out of range");
  return static_cast<int32_t>(x);
}

// Takes integers as well, which FloatJson relies on when it writes 10.0f as 10.
float ReadFloat(const json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "is not a number");
  return static_cast<float>(v.get<double>());
}

// A null reads as an empty string; other types that are not strings are errors.
std::string ReadString(const json& v, const std::string& where) {
  if (v.is_null()) return "";
  if (!v.is_string()) Fail(where, "is not a string");
  return v.get<std::string>();
}

// max is the highest number accepted: with 1, both 0 and 1 pass and 2 throws. An enum that gains a
// value needs its limit raised at the call below, or records holding that value will not load.
template <typename E>
E ReadEnum(const json& v, const std::string& where, int max) {
  int32_t x = ReadInt32(v, where);
  if (x < 0 || x > max) Fail(where, "is not a known value");
  return static_cast<E>(x);
}

// A null reads as an empty list. Each element gets its index in the path, such as Levels[3], and
// one bad element throws and so rejects the whole record.
template <typename T, typename F>
std::vector<T> ReadArray(const json& v, const std::string& where, F f) {
  std::vector<T> out;
  if (v.is_null()) return out;
  if (!v.is_array()) Fail(where, "is not an array");
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out.push_back(f(v[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

// Needed before With: looking up a name in something that is not an object finds nothing, so a
// wrong type would pass as an entry with all members absent.
const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "is not an object");
  return v;
}

// Calls f with the member when present.
template <typename F>
void With(const json& o, const char* name, F f) {
  auto it = o.find(name);
  if (it != o.end()) f(*it, std::string(name));
}

}  // namespace

// An absent member keeps the default from Save, so records written before a member existed still
// load. A present member of the wrong type throws, and since s is local the caller never receives
// a half-read record.
Save SaveFromJson(const json& j) {
  Object(j, "(record)");
  Save s;
  With(j, "UserId", [&](const json& v, const std::string& w) { s.UserId = ReadString(v, w); });
  With(j, "revision", [&](const json& v, const std::string& w) { s.revision = ReadInt64(v, w); });
  auto floats = [](const json& v, const std::string& w) {
    return ReadArray<float>(v, w, ReadFloat);
  };
  auto ints = [](const json& v, const std::string& w) {
    return ReadArray<int32_t>(v, w, ReadInt32);
  };
  With(j, "Resources", [&](const json& v, const std::string& w) { s.Resources = floats(v, w); });
  With(j, "Expiriences",
       [&](const json& v, const std::string& w) { s.Expiriences = floats(v, w); });
  With(j, "Levels", [&](const json& v, const std::string& w) { s.Levels = ints(v, w); });
  With(j, "BuildingLvls",
       [&](const json& v, const std::string& w) { s.BuildingLvls = ints(v, w); });
  With(j, "Potions", [&](const json& v, const std::string& w) {
    // Inside an entry the path is built from the entry's own path and the member name, giving for
    // example Potions[0].count.
    s.Potions = ReadArray<Potion>(v, w, [](const json& e, const std::string& at) {
      Potion p;
      Object(e, at);
      With(e, "BoostTime",
           [&](const json& x, const std::string& n) { p.BoostTime = ReadFloat(x, at + "." + n); });
      With(e, "CraftTime",
           [&](const json& x, const std::string& n) { p.CraftTime = ReadFloat(x, at + "." + n); });
      With(e, "count",
           [&](const json& x, const std::string& n) { p.count = ReadInt32(x, at + "." + n); });
      With(e, "State", [&](const json& x, const std::string& n) {
        p.State = ReadEnum<Potion::PotionState>(x, at + "." + n, 1);
      });
      return p;
    });
  });
  With(j, "Notifications", [&](const json& v, const std::string& w) {
    s.Notifications = ReadArray<std::string>(v, w, ReadString);
  });
  With(j, "Raids", [&](const json& v, const std::string& w) {
    s.Raids = ReadArray<Raid>(v, w, [&](const json& e, const std::string& at) {
      Raid r;
      Object(e, at);
      With(e, "Rank",
           [&](const json& x, const std::string& n) { r.Rank = ReadInt32(x, at + "." + n); });
      With(e, "Progress",
           [&](const json& x, const std::string& n) { r.Progress = ReadFloat(x, at + "." + n); });
      With(e, "PositionID",
           [&](const json& x, const std::string& n) { r.PositionID = ReadInt32(x, at + "." + n); });
      // Reuses the list reader, so errors nest one level deeper, as in Raids[0].Resources[1].
      With(e, "Resources",
           [&](const json& x, const std::string& n) { r.Resources = floats(x, at + "." + n); });
      With(e, "Status", [&](const json& x, const std::string& n) {
        r.Status = ReadEnum<Raid::Status_>(x, at + "." + n, 3);
      });
      return r;
    });
  });
  With(j, "Huntsmans", [&](const json& v, const std::string& w) {
    s.Huntsmans = ReadArray<Huntsman>(v, w, [](const json& e, const std::string& at) {
      Huntsman h;
      Object(e, at);
      With(e, "Chests",
           [&](const json& x, const std::string& n) { h.Chests = ReadInt32(x, at + "." + n); });
      With(e, "LockPicks",
           [&](const json& x, const std::string& n) { h.LockPicks = ReadInt32(x, at + "." + n); });
      With(e, "CraftTime",
           [&](const json& x, const std::string& n) { h.CraftTime = ReadFloat(x, at + "." + n); });
      With(e, "Status", [&](const json& x, const std::string& n) {
        h.Status = ReadEnum<Huntsman::Status_>(x, at + "." + n, 2);
      });
      return h;
    });
  });
  With(j, "Score", [&](const json& v, const std::string& w) { s.Score = ReadInt32(v, w); });
  With(j, "WorkersFood",
       [&](const json& v, const std::string& w) { s.WorkersFood = floats(v, w); });
  // Needs the 64-bit reader: a packed time has bit 62 set, far beyond what ReadInt32 accepts.
  With(j, "PauseTime", [&](const json& v, const std::string& w) { s.PauseTime = ReadInt64(v, w); });
  With(j, "VillageBoost",
       [&](const json& v, const std::string& w) { s.VillageBoost = ReadFloat(v, w); });
  // Takes the field by reference and leaves it alone when the member is absent, so the counters
  // below keep their defaults.
  auto int32Member = [&](const char* name, int32_t& field) {
    With(j, name, [&](const json& v, const std::string& w) { field = ReadInt32(v, w); });
  };
  int32Member("Energy", s.Energy);
  int32Member("Prestige", s.Prestige);
  int32Member("Sessions", s.Sessions);
  int32Member("Runs", s.Runs);
  int32Member("ChestsGetted", s.ChestsGetted);
  int32Member("OpenChest", s.OpenChest);
  int32Member("OpenAllChests", s.OpenAllChests);
  int32Member("RaidSended", s.RaidSended);
  int32Member("WorkersFeeded", s.WorkersFeeded);
  int32Member("PotionUsed", s.PotionUsed);
  int32Member("BuildingUpgraded", s.BuildingUpgraded);
  return s;
}

// Turns the parser's own exception into SaveFormatError, so the single catch in Data::Load covers
// both broken JSON and wrong members.
Save SaveFromText(const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    throw SaveFormatError(std::string("not valid JSON: ") + e.what());
  }
  return SaveFromJson(j);
}

// Sets bit 62 as a mark beside the ticks: 5 ticks become 2^62 + 5. The ticks themselves must stay
// below 2^62, or the mark would overlap them.
int64_t PackTime(DateTime utc) {
  return utc.Ticks | (int64_t{1} << 62);
}

// Keeps the low 62 bits and drops the two above, so 2^62 + 5 gives 5 again. A plain 0 gives 0
// ticks, so an unmarked value is read as well.
DateTime UnpackTime(int64_t packed) {
  return DateTime{packed & ((int64_t{1} << 62) - 1)};
}

}  // namespace korvanne
