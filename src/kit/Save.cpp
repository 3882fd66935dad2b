#include "kit/Save.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/Enums.h"
#include "data/Limits.h"
#include "kit/FloatChars.h"
#include "platform/Utf8.h"

namespace korvanne {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

namespace record {

int MaxLevel(size_t kind) {
  if (kind >= static_cast<size_t>(Save::ExperienceCount))
    return std::numeric_limits<int32_t>::max();
  return limits::MaxExperienceLevel(static_cast<ExperienceKind>(kind));
}

int MaxBuildingLevel(size_t building) {
  for (Building b : limits::kAllBuildings)
    if (static_cast<size_t>(b) == building) return limits::MaxBuildingLevel(b);
  // Entries 5-9 name no building and stay 0; entries past the record's length are dropped.
  return building < static_cast<size_t>(Save::BuildingCount) ? 0
                                                             : std::numeric_limits<int32_t>::max();
}

size_t FixedLength(std::string_view member) {
  if (member == "Resources") return static_cast<size_t>(ResourcesTypesCount);
  if (member == "Expiriences" || member == "Levels") return Save::ExperienceCount;
  if (member == "BuildingLvls") return Save::BuildingCount;
  if (member == "Potions") return Save::PotionCount;
  if (member == "Huntsmans") return Save::HuntsmanCount;
  if (member == "WorkersFood") return Save::WorkersFoodCount;
  return 0;
}

}  // namespace record

// --- the field table -----------------------------------------------------------------------
//
// Every stored member once, in the order of the stored form, with its bounds and how a merge
// takes it. Writing, reading, merging and the checks of outside records all walk this table.
// Not in it, because they are never stored: Save::Enemies (the rival list, rebuilt from the
// leaderboard) and Save::InitiateTime (the time of the last merge).

namespace {

enum class Merge {
  Copy,     // the stored value replaces ours
  Entries,  // entry by entry from index 0, over our own length; an empty list copies nothing
  Replace,  // the stored list replaces ours when it has entries
  Score,    // through Data::SetScore, so the rival list learns it
  Skip,     // read and checked, but ours stays (a new identifier every start; Prestige is fixed)
};

struct IntBounds {
  int64_t lo, hi;
  int (*at)(size_t) = nullptr;       // an upper bound by index, for arrays
  bool (*valid)(int64_t) = nullptr;  // a further test of the value
  IntBounds Of(size_t i) const { return at ? IntBounds{lo, at(i)} : *this; }
  bool Holds(int64_t x) const { return x >= lo && x <= hi && (!valid || valid(x)); }
  int64_t Nearest(int64_t x) const {
    int64_t c = std::min(std::max(x, lo), hi);
    return Holds(c) ? c : std::max<int64_t>(lo, 0);
  }
};

struct FloatBounds {
  float lo, hi;
};

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Amounts of resources, experience, food: finite and never negative.
constexpr FloatBounds kAmount{0, kFloatMax};
// Countdowns stop a little below zero.
constexpr FloatBounds kTimer{-record::MaxTimer, record::MaxTimer};
// Counts down below zero without a floor.
constexpr FloatBounds kVillageBoost{-kFloatMax, record::MaxVillageBoost};
constexpr IntBounds kCounter{0, record::MaxCounter};
constexpr IntBounds kRevision{0, record::MaxRevision};
// Zero (never paused) or a packed time within the calendar.
constexpr bool IsPackedTime(int64_t x) {
  return (x & ((int64_t{1} << 62) - 1)) <= DateTime::MaxTicks;
}
constexpr IntBounds kPauseTime{0, (int64_t{1} << 62) + DateTime::MaxTicks, nullptr, IsPackedTime};
constexpr IntBounds kEnergy{0, record::MaxEnergy};
// Never changed by the rules and never taken from a stored record.
constexpr IntBounds kPrestige{kInt32Min, kInt32Max};
constexpr IntBounds kLevels{0, 0, record::MaxLevel};
constexpr IntBounds kBuildingLevels{0, 0, record::MaxBuildingLevel};

template <class V>
void Fields(V& v, Potion*) {
  v.Float("BoostTime", &Potion::BoostTime, kTimer);
  v.Float("CraftTime", &Potion::CraftTime, kTimer);
  v.Int("count", &Potion::count, IntBounds{0, record::MaxPotionCount});
  v.Enum("State", &Potion::State, 1);
}

template <class V>
void Fields(V& v, Raid*) {
  v.Int("Rank", &Raid::Rank, IntBounds{0, record::MaxRaidRank});
  v.Float("Progress", &Raid::Progress, kTimer);
  v.Int("PositionID", &Raid::PositionID, IntBounds{0, record::MaxRaidPosition});
  v.Floats("Resources", &Raid::Resources, kAmount);
  v.Enum("Status", &Raid::Status, 3);
}

template <class V>
void Fields(V& v, Huntsman*) {
  v.Int("Chests", &Huntsman::Chests, IntBounds{0, record::MaxChests});
  v.Int("LockPicks", &Huntsman::LockPicks, IntBounds{0, record::MaxLockPicks});
  v.Float("CraftTime", &Huntsman::CraftTime, kTimer);
  v.Enum("Status", &Huntsman::Status, 2);
}

const char* CounterName(int32_t Save::*counter) {
  if (counter == &Save::Sessions) return "Sessions";
  if (counter == &Save::Runs) return "Runs";
  if (counter == &Save::ChestsGetted) return "ChestsGetted";
  if (counter == &Save::OpenChest) return "OpenChest";
  if (counter == &Save::OpenAllChests) return "OpenAllChests";
  if (counter == &Save::RaidSended) return "RaidSended";
  if (counter == &Save::WorkersFeeded) return "WorkersFeeded";
  if (counter == &Save::PotionUsed) return "PotionUsed";
  return "BuildingUpgraded";
}

template <class V>
void Fields(V& v, Save*) {
  v.Text("UserId", &Save::UserId, Merge::Skip);
  v.Int("revision", &Save::revision, kRevision, Merge::Copy);
  v.Floats("Resources", &Save::Resources, kAmount, Merge::Entries);
  v.Floats("Expiriences", &Save::Expiriences, kAmount, Merge::Entries);
  v.Ints("Levels", &Save::Levels, kLevels, Merge::Entries);
  v.Ints("BuildingLvls", &Save::BuildingLvls, kBuildingLevels, Merge::Entries);
  v.Records("Potions", &Save::Potions, Merge::Entries);
  v.Texts("Notifications", &Save::Notifications, Merge::Replace);
  v.Records("Raids", &Save::Raids, Merge::Replace);
  v.Records("Huntsmans", &Save::Huntsmans, Merge::Entries);
  v.Int("Score", &Save::Score, kCounter, Merge::Score);
  v.Floats("WorkersFood", &Save::WorkersFood, kAmount, Merge::Entries);
  v.Int("PauseTime", &Save::PauseTime, kPauseTime, Merge::Copy);
  v.Float("VillageBoost", &Save::VillageBoost, kVillageBoost, Merge::Copy);
  v.Int("Energy", &Save::Energy, kEnergy, Merge::Copy);
  v.Int("Prestige", &Save::Prestige, kPrestige, Merge::Skip);
  for (auto counter :
       {&Save::Sessions, &Save::Runs, &Save::ChestsGetted, &Save::OpenChest, &Save::OpenAllChests,
        &Save::RaidSended, &Save::WorkersFeeded, &Save::PotionUsed, &Save::BuildingUpgraded})
    v.Int(CounterName(counter), counter, kCounter, Merge::Copy);
}

// --- writing -------------------------------------------------------------------------------

template <class T>
T Clamp(T x, T lo, T hi) {
  return std::min(std::max(x, lo), hi);
}

void AppendInt(std::string& out, int64_t x) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, r.ptr);
}

// A double exactly as the JSON library prints one (its own shortest-digits routine, whose
// text the stored records have always had).
void AppendDouble(std::string& out, double d) {
  char buf[64];
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, end);
}

void AppendText(std::string& out, const std::string& raw) {
  // Text that came from a strict parse is valid already; anything else is mended, never
  // written as something the reader would refuse.
  const std::string mended = IsValidUtf8(raw) ? std::string() : ValidUtf8(raw);
  const std::string& s = mended.empty() ? raw : mended;
  out += '"';
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          static const char hex[] = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Each key of a record type as the writer puts it after a comma: ,"name":
class KeyCollector {
 public:
  std::vector<std::string> keys;
  template <class... A>
  void Int(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Float(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Enum(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Text(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Floats(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Ints(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Texts(const char* name, A&&...) {
    Add(name);
  }
  template <class... A>
  void Records(const char* name, A&&...) {
    Add(name);
  }

 private:
  void Add(const char* name) { keys.push_back(std::string(",\"") + name + "\":"); }
};

template <class R>
const std::vector<std::string>& QuotedKeys() {
  static const std::vector<std::string> keys = [] {
    KeyCollector c;
    Fields(c, static_cast<R*>(nullptr));
    return c.keys;
  }();
  return keys;
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  template <class T, class M>
  void Int(const char* name, M T::*p, IntBounds b, Merge = Merge::Copy) {
    Key(name);
    AppendInt(out_, b.Nearest(Object<T>().*p));
  }
  template <class T>
  void Float(const char* name, float T::*p, FloatBounds b, Merge = Merge::Copy) {
    Key(name);
    WriteFloat(Object<T>().*p, b);
  }
  template <class T, class E>
  void Enum(const char* name, E T::*p, int max) {
    Key(name);
    AppendInt(out_, Clamp(static_cast<int>(Object<T>().*p), 0, max));
  }
  template <class T>
  void Text(const char* name, std::string T::*p, Merge) {
    Key(name);
    AppendText(out_, Object<T>().*p);
  }
  template <class T>
  void Floats(const char* name, std::vector<float> T::*p, FloatBounds b, Merge = Merge::Copy) {
    Key(name);
    List(Object<T>().*p, [&](float x, size_t) { WriteFloat(x, b); });
  }
  template <class T>
  void Ints(const char* name, std::vector<int32_t> T::*p, IntBounds b, Merge) {
    Key(name);
    List(Object<T>().*p, [&](int32_t x, size_t i) { AppendInt(out_, b.Of(i).Nearest(x)); });
  }
  template <class T>
  void Texts(const char* name, std::vector<std::string> T::*p, Merge) {
    Key(name);
    List(Object<T>().*p, [&](const std::string& x, size_t) { AppendText(out_, x); });
  }
  template <class T, class R>
  void Records(const char* name, std::vector<R> T::*p, Merge) {
    Key(name);
    List(Object<T>().*p, [&](const R& r, size_t) { Write(r); });
  }

  template <class R>
  void Write(const R& r) {
    const void* outer = object_;
    const std::vector<std::string>* outerKeys = keys_;
    const size_t outerKey = key_;
    bool first = first_;
    object_ = &r;
    keys_ = &QuotedKeys<R>();
    key_ = 0;
    first_ = true;
    out_ += '{';
    Fields(*this, static_cast<R*>(nullptr));
    out_ += '}';
    object_ = outer;
    keys_ = outerKeys;
    key_ = outerKey;
    first_ = first;
  }

 private:
  template <class T>
  const T& Object() const {
    return *static_cast<const T*>(object_);
  }
  // The keys of the record being written, quoted once per type: one append each.
  void Key(const char*) {
    const std::string& k = (*keys_)[key_++];
    out_.append(k, first_ ? 1 : 0, std::string::npos);
    first_ = false;
  }
  template <class X, class F>
  void List(const std::vector<X>& v, F each) {
    out_ += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out_ += ',';
      each(v[i], i);
    }
    out_ += ']';
  }
  void WriteFloat(float x, FloatBounds b) {
    if (std::isnan(x)) x = 0;
    AppendFloat(out_, Clamp(x, b.lo, b.hi));
  }

  std::string& out_;
  const void* object_ = nullptr;
  const std::vector<std::string>* keys_ = nullptr;
  size_t key_ = 0;
  bool first_ = true;
};

}  // namespace

void AppendFloat(std::string& out, float v) {
  if (!std::isfinite(v) || v == 0) {  // -0 too
    out += '0';
    return;
  }
  // The reader takes a number as a double and then the float nearest to it. Of every finite
  // float only this one (either sign) has a shortest text that goes to a neighbour that way
  // (7.038531e-26, checked over all 2^32): it is written as its exact value instead.
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  if ((bits & 0x7fffffffu) == 0x15ae43fdu) {
    AppendDouble(out, static_cast<double>(v));
    return;
  }
  // The float's own shortest digits, as d.ddde+XX.
  char buf[32];
  const char* end = ToChars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  // Laid out as the JSON library lays out a double with these digits: plain from 1e-4 up to
  // 1e15 (whole numbers without ".0"), an exponent of two digits or more outside that.
  const char* p = buf;
  if (*p == '-') out += *p++;
  const char* e = std::find(p, end, 'e');
  char digits[16];
  int k = 0;
  for (const char* q = p; q < e; ++q)
    if (*q != '.') digits[k++] = *q;
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
  const int n = exp10 + 1;  // digits before the decimal point
  if (n <= -4 || n > 15) {
    out.append(p, end);
  } else if (k <= n) {
    // A whole number: its exact value where that is no longer than the digits with an
    // exponent, as the shortest form of a whole float is written.
    const auto whole = static_cast<int64_t>(std::abs(v));
    const int exactLength = static_cast<int>(std::to_string(whole).size());
    const int exponentLength = static_cast<int>(end - p);
    if (exactLength <= exponentLength) {
      AppendInt(out, whole);
    } else {
      out.append(digits, static_cast<size_t>(k));
      out.append(static_cast<size_t>(n - k), '0');
    }
  } else if (n > 0) {
    out.append(digits, static_cast<size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<size_t>(k - n));
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out.append(digits, static_cast<size_t>(k));
  }
}

ojson FloatJson(float v) {
  if (!std::isfinite(v)) return ojson();
  std::string text;
  AppendFloat(text, v);
  return ojson::parse(text);
}

std::string SaveToText(const Save& save) {
  std::string out;
  out.reserve(4096 + 64 * (save.Notifications.size() + save.Raids.size()) +
              48 * save.Huntsmans.size());
  Writer(out).Write(save);
  return out;
}

ojson SaveToJson(const Save& save) {
  return ojson::parse(SaveToText(save));
}

// --- reading -------------------------------------------------------------------------------

namespace {

// Where a member is, spelled out only when something is wrong with it.
struct Path {
  const Path* parent = nullptr;
  const char* name = nullptr;  // a member, or nullptr for an index
  size_t index = 0;
  std::string Text() const {
    std::string out = parent ? parent->Text() : std::string();
    if (name) {
      if (!out.empty()) out += '.';
      out += name;
    } else {
      out += "[" + std::to_string(index) + "]";
    }
    return out;
  }
};

[[noreturn]] void Fail(const Path& where, const char* what) {
  throw SaveFormatError("member " + where.Text() + " " + what);
}
int64_t ReadInt(const json& v, const Path& where, IntBounds b) {
  if (!v.is_number_integer()) Fail(where, "is not an integer");
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    Fail(where, "is out of range");
  int64_t x = v.get<int64_t>();
  if (!b.Holds(x)) Fail(where, "is out of range");
  return x;
}

float ReadFloat(const json& v, const Path& where, FloatBounds b) {
  if (!v.is_number()) Fail(where, "is not a number");
  double d = v.get<double>();
  // Past the midpoint above the largest float a 32-bit value would be infinite.
  if (!(std::abs(d) < 0x1.ffffffp+127)) Fail(where, "is out of range");
  float f = static_cast<float>(d);
  if (!(f >= b.lo && f <= b.hi)) Fail(where, "is out of range");
  return f;
}

std::string ReadText(const json& v, const Path& where) {
  if (v.is_null()) return "";
  if (!v.is_string()) Fail(where, "is not a string");
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() > record::MaxTextBytes) Fail(where, "is too long");
  return s;
}

class Reader {
 public:
  template <class T, class M>
  void Int(const char* name, M T::*p, IntBounds b, Merge = Merge::Copy) {
    With(name, [&](const json& v, const Path& at) {
      Object<T>().*p = static_cast<M>(ReadInt(v, at, b));
    });
  }
  template <class T>
  void Float(const char* name, float T::*p, FloatBounds b, Merge = Merge::Copy) {
    With(name, [&](const json& v, const Path& at) { Object<T>().*p = ReadFloat(v, at, b); });
  }
  template <class T, class E>
  void Enum(const char* name, E T::*p, int max) {
    With(name, [&](const json& v, const Path& at) {
      if (!v.is_number_integer()) Fail(at, "is not an integer");
      int64_t x = ReadInt(v, at, IntBounds{kInt32Min, kInt32Max});
      if (x < 0 || x > max) Fail(at, "is not a known value");
      Object<T>().*p = static_cast<E>(x);
    });
  }
  template <class T>
  void Text(const char* name, std::string T::*p, Merge) {
    With(name, [&](const json& v, const Path& at) { Object<T>().*p = ReadText(v, at); });
  }
  template <class T>
  void Floats(const char* name, std::vector<float> T::*p, FloatBounds b, Merge = Merge::Copy) {
    With(name, [&](const json& v, const Path& at) {
      Object<T>().*p = List<float>(
          v, at, [&](const json& e, const Path& w, size_t) { return ReadFloat(e, w, b); });
    });
  }
  template <class T>
  void Ints(const char* name, std::vector<int32_t> T::*p, IntBounds b, Merge) {
    With(name, [&](const json& v, const Path& at) {
      Object<T>().*p = List<int32_t>(v, at, [&](const json& e, const Path& w, size_t i) {
        IntBounds bi = b.Of(i);
        return static_cast<int32_t>(
            ReadInt(e, w, IntBounds{bi.lo, std::min<int64_t>(bi.hi, kInt32Max)}));
      });
    });
  }
  template <class T>
  void Texts(const char* name, std::vector<std::string> T::*p, Merge) {
    With(name, [&](const json& v, const Path& at) {
      Object<T>().*p = List<std::string>(
          v, at, [&](const json& e, const Path& w, size_t) { return ReadText(e, w); });
    });
  }
  template <class T, class R>
  void Records(const char* name, std::vector<R> T::*p, Merge) {
    With(name, [&](const json& v, const Path& at) {
      Object<T>().*p = List<R>(v, at, [&](const json& e, const Path& w, size_t) {
        R r;
        Read(e, &w, r);
        return r;
      });
    });
  }

  template <class R>
  void Read(const json& j, const Path* where, R& r) {
    if (!j.is_object()) Fail(where ? *where : Path{nullptr, "(record)"}, "is not an object");
    const json* outerJson = json_;
    void* outer = object_;
    const Path* outerWhere = where_;
    json_ = &j;
    object_ = &r;
    where_ = where;
    Fields(*this, static_cast<R*>(nullptr));
    json_ = outerJson;
    object_ = outer;
    where_ = outerWhere;
  }

 private:
  template <class T>
  T& Object() {
    return *static_cast<T*>(object_);
  }
  template <class F>
  void With(const char* name, F f) {
    auto it = json_->find(name);
    if (it == json_->end()) return;
    f(*it, Path{where_, name});
  }
  template <class X, class F>
  std::vector<X> List(const json& v, const Path& where, F f) {
    std::vector<X> out;
    if (v.is_null()) return out;
    if (!v.is_array()) Fail(where, "is not an array");
    if (v.size() > record::MaxListEntries) Fail(where, "has too many entries");
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) out.push_back(f(v[i], Path{&where, nullptr, i}, i));
    return out;
  }

  const json* json_ = nullptr;
  void* object_ = nullptr;
  const Path* where_ = nullptr;
};

// --- completeness --------------------------------------------------------------------------

// Every member the stored form writes is there, and the arrays the record keeps at a fixed
// length have it: what a merge would take from a copy is then the copy's alone.
class Completeness {
 public:
  template <class T, class M>
  void Int(const char* name, M T::*, IntBounds, Merge = Merge::Copy) {
    Need(name);
  }
  template <class T>
  void Float(const char* name, float T::*, FloatBounds, Merge = Merge::Copy) {
    Need(name);
  }
  template <class T, class E>
  void Enum(const char* name, E T::*, int) {
    Need(name);
  }
  template <class T>
  void Text(const char* name, std::string T::*, Merge) {
    Need(name);
  }
  template <class T>
  void Floats(const char* name, std::vector<float> T::*, FloatBounds, Merge = Merge::Copy) {
    Length(Need(name), name);
  }
  template <class T>
  void Ints(const char* name, std::vector<int32_t> T::*, IntBounds, Merge) {
    Length(Need(name), name);
  }
  template <class T>
  void Texts(const char* name, std::vector<std::string> T::*, Merge) {
    Need(name);
  }
  template <class T, class R>
  void Records(const char* name, std::vector<R> T::*, Merge) {
    const json& v = Need(name);
    Length(v, name);
    if (!v.is_array()) return;
    for (size_t i = 0; i < v.size(); ++i) {
      Path at{where_, nullptr, i};
      Check(v[i], &at, static_cast<R*>(nullptr));
    }
  }

  template <class R>
  void Check(const json& j, const Path* where, R*) {
    if (!j.is_object()) Fail(where ? *where : Path{nullptr, "(record)"}, "is not an object");
    const json* outerJson = json_;
    const Path* outerWhere = where_;
    json_ = &j;
    where_ = where;
    Fields(*this, static_cast<R*>(nullptr));
    json_ = outerJson;
    where_ = outerWhere;
  }

 private:
  const json& Need(const char* name) {
    auto it = json_->find(name);
    if (it == json_->end()) Fail(Path{where_, name}, "is missing");
    return *it;
  }
  // Only the record's own arrays have a fixed length; lists inside entries do not.
  void Length(const json& v, const char* name) {
    if (where_) return;
    const size_t n = record::FixedLength(name);
    if (n == 0) return;
    if (!v.is_array() || v.size() != n)
      Fail(Path{nullptr, name}, ("does not have " + std::to_string(n) + " entries").c_str());
  }
  const json* json_ = nullptr;
  const Path* where_ = nullptr;
};

// --- merging -------------------------------------------------------------------------------

template <typename T>
void CopyEntries(const std::vector<T>& from, std::vector<T>& to) {
  // The record keeps its own length: extra stored entries are dropped, not written past the end.
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

class Merger {
 public:
  Merger(Save& into, const Save& from, const std::function<void(int32_t)>& setScore)
      : into_(into), from_(from), setScore_(setScore) {}

  template <class M>
  void Int(const char*, M Save::*p, IntBounds, Merge m) {
    if (m == Merge::Score)
      setScore_(static_cast<int32_t>(from_.*p));
    else
      Scalar(p, m);
  }
  void Float(const char*, float Save::*p, FloatBounds, Merge m) { Scalar(p, m); }
  void Text(const char*, std::string Save::*p, Merge m) { Scalar(p, m); }
  template <class X, class B>
  void Floats(const char*, std::vector<X> Save::*p, B, Merge m) {
    List(p, m);
  }
  template <class X, class B>
  void Ints(const char*, std::vector<X> Save::*p, B, Merge m) {
    List(p, m);
  }
  template <class X>
  void Texts(const char*, std::vector<X> Save::*p, Merge m) {
    List(p, m);
  }
  template <class X>
  void Records(const char*, std::vector<X> Save::*p, Merge m) {
    List(p, m);
  }

 private:
  template <class M>
  void Scalar(M Save::*p, Merge m) {
    if (m == Merge::Copy) into_.*p = from_.*p;
  }
  template <class X>
  void List(std::vector<X> Save::*p, Merge m) {
    if (m == Merge::Entries)
      CopyEntries(from_.*p, into_.*p);
    else if (m == Merge::Replace && !(from_.*p).empty())
      into_.*p = from_.*p;
  }

  Save& into_;
  const Save& from_;
  const std::function<void(int32_t)>& setScore_;
};

}  // namespace

Save SaveFromJson(const json& j) {
  Save s;
  Reader().Read(j, nullptr, s);
  return s;
}

Save SaveFromText(const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors and numbers beyond any range alike.
    throw SaveFormatError(std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) throw SaveFormatError("member (record) is not an object");
  return SaveFromJson(j);
}

void CheckCompleteRecord(const json& j) {
  Completeness().Check(j, nullptr, static_cast<Save*>(nullptr));
}

void MergeSave(Save& into, const Save& from, const std::function<void(int32_t)>& setScore) {
  Merger m(into, from, setScore);
  Fields(m, static_cast<Save*>(nullptr));
}

int64_t PackTime(DateTime utc) {
  return utc.Ticks | (int64_t{1} << 62);
}

DateTime UnpackTime(int64_t packed) {
  return DateTime{packed & ((int64_t{1} << 62) - 1)};
}

}  // namespace korvanne
