/*
 * Keeps gains and spending in two rings of buckets, hourly and daily, plus a list of recent runs.
 * Add and AddSpread feed the same amounts to both rings through AddTo, so the rings are two views
 * of one flow and must not be summed together. Buckets are sorted by index and exist only for
 * periods in which something moved; the binary searches in AddTo and Find depend on that order.
 * ToText writes everything as JSON, and FromText checks it piece by piece into a separate History
 * that replaces this one only when all of it was read.
 */
#include "progression/History.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <nlohmann/json.hpp>

#include "kit/FloatChars.h"

namespace korvanne {

namespace {

using nlohmann::json;

// Whole hours (or days) since 1970, rounding down before 1970 too.
int64_t Floor(int64_t seconds, int64_t unit) {
  // Plain division rounds toward zero, which would put second -1 in hour 0 along with second 1;
  // here it gives -1.
  return seconds >= 0 ? seconds / unit : -((-seconds + unit - 1) / unit);
}

void Accumulate(Resources& into, const Resources& add, double share) {
  for (size_t k = 0; k < Resources::Kinds; ++k)
    into[k] += static_cast<float>(static_cast<double>(add[k]) * share);
}

// The amounts land in the bucket for index; a ring keeps only the last `length` indices up to
// its newest, so an amount older than that is not kept.
void AddTo(std::deque<HistoryBucket>& ring, size_t length, int64_t index, ResourceSource source,
           const Resources& gained, const Resources& spent, double share) {
  const auto s = static_cast<size_t>(source);
  // A negative source turns into a huge size_t, so this one test covers both ends of the array.
  if (s >= static_cast<size_t>(ResourceSourceCount)) return;
  const int64_t window = static_cast<int64_t>(length);
  // With 168 hours kept and 1000 the newest, index 832 is refused and 833 still fits. Refusing it
  // here avoids inserting a bucket that the trim below would remove at once.
  if (!ring.empty() && index <= ring.back().index - window) return;
  auto it = std::lower_bound(ring.begin(), ring.end(), index,
                             [](const HistoryBucket& b, int64_t i) { return b.index < i; });
  if (it == ring.end() || it->index != index) {
    HistoryBucket b;
    b.index = index;
    // Inserting invalidates deque iterators, so the returned one is used from here on. A late
    // amount may land in the middle, which keeps the order.
    it = ring.insert(it, b);
  }
  Accumulate(it->gained[s], gained, share);
  Accumulate(it->spent[s], spent, share);
  while (ring.front().index <= ring.back().index - window) ring.pop_front();
}

// The shortest text that reads back as the same float, as a JSON number.
json Number(float v) {
  // Widening the float directly would print 0.1f as 0.10000000149011612; the detour through its
  // short text gives 0.1.
  char buf[32];
  const auto r = ToChars(buf, buf + sizeof buf, v);
  double d = 0;
  FromChars(buf, r.ptr, d);
  return d;
}

json Amounts(const Resources& r) {
  json a = json::array();
  for (float v : r) a.push_back(Number(v));
  return a;
}

json Sources(const std::array<Resources, ResourceSourceCount>& by) {
  json o = json::object();
  // The key is the source's number, so renumbering ResourceSource would change the meaning of
  // texts already stored.
  for (size_t s = 0; s < by.size(); ++s)
    if (!by[s].IsZero()) o[std::to_string(s)] = Amounts(by[s]);
  return o;
}

// Thrown by the readers below and caught in FromText, which hands why to its caller. It does not
// derive from std::exception, hence the separate catch there.
struct Bad {
  std::string why;
};

int64_t Integer(const json& j, const char* key) {
  const auto it = j.find(key);
  // A number written with a fraction, such as 5.0, is refused too.
  if (it == j.end() || !it->is_number_integer()) throw Bad{std::string("no whole ") + key};
  return it->get<int64_t>();
}

float Amount(const json& v, const std::string& where) {
  if (!v.is_number()) throw Bad{where + " is not a number"};
  const double d = v.get<double>();
  // Checked while still a double, because converting a value beyond float's range is undefined.
  if (!std::isfinite(d) || d < 0 || d > 3.4e38) throw Bad{where + " is out of range"};
  return static_cast<float>(d);
}

Resources ReadAmounts(const json& a, const std::string& where) {
  // A shorter list is accepted, and the kinds it leaves out keep their default; a longer one would
  // write past the last kind.
  if (!a.is_array() || a.size() > Resources::Kinds) throw Bad{where + " is not a list of amounts"};
  Resources r;
  for (size_t k = 0; k < a.size(); ++k) r[k] = Amount(a[k], where);
  return r;
}

void ReadSources(const json& j, const char* key, std::array<Resources, ResourceSourceCount>& by,
                 const std::string& where) {
  const auto it = j.find(key);
  // ToText leaves the key out when nothing moved, so its absence is not an error.
  if (it == j.end()) return;
  if (!it->is_object()) throw Bad{where + "." + key + " is not an object"};
  for (const auto& [name, amounts] : it->items()) {
    size_t s = 0;
    const auto r = FromChars(name.data(), name.data() + name.size(), s);
    // A source this game does not know (a newer game's) is read as nothing.
    if (r.ec != std::errc() || r.ptr != name.data() + name.size())
      throw Bad{where + "." + key + " names no source"};
    // Skipped before its amounts are looked at, so their form cannot fail the load.
    if (s >= by.size()) continue;
    by[s] = ReadAmounts(amounts, where + "." + key + "." + name);
  }
}

std::deque<HistoryBucket> ReadRing(const json& j, const char* key, size_t length) {
  std::deque<HistoryBucket> ring;
  const auto it = j.find(key);
  if (it == j.end()) return ring;
  if (!it->is_array()) throw Bad{std::string(key) + " is not a list"};
  for (size_t i = 0; i < it->size(); ++i) {
    const json& b = (*it)[i];
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!b.is_object()) throw Bad{where + " is not an object"};
    HistoryBucket bucket;
    bucket.index = Integer(b, "at");
    // Strictly rising indices are required: a duplicate or a step back would break the binary
    // searches later.
    if (!ring.empty() && bucket.index <= ring.back().index) throw Bad{where + " is out of order"};
    ReadSources(b, "g", bucket.gained, where);
    ReadSources(b, "s", bucket.spent, where);
    ring.push_back(bucket);
  }
  // A longer ring (a newer game's) keeps what this one would have kept.
  const int64_t window = static_cast<int64_t>(length);
  while (!ring.empty() && ring.front().index <= ring.back().index - window) ring.pop_front();
  return ring;
}

}  // namespace

const char* HistorySourceName(ResourceSource source) {
  // Indexed by the source's number, so the names must follow the order of the enum.
  static constexpr const char* kNames[ResourceSourceCount] = {
      "farming", "workers", "raids", "chests", "market", "adverts", "upgrades", "alchemy", "other"};
  const int s = static_cast<int>(source);
  return s >= 0 && s < ResourceSourceCount ? kNames[s] : "other";
}

Resources HistoryBucket::Gained() const {
  Resources r;
  for (const auto& s : gained) r += s;
  return r;
}

Resources HistoryBucket::Spent() const {
  Resources r;
  for (const auto& s : spent) r += s;
  return r;
}

void History::Add(int64_t at, ResourceSource source, const Resources& gained,
                  const Resources& spent) {
  if (gained.IsZero() && spent.IsZero()) return;
  AddTo(hourly_, Hours, Floor(at, HourSeconds), source, gained, spent, 1.0);
  AddTo(daily_, Days, Floor(at, DaySeconds), source, gained, spent, 1.0);
}

void History::AddSpread(int64_t from, int64_t to, ResourceSource source, const Resources& gained,
                        const Resources& spent) {
  // An empty or reversed span has no length to divide by, so the whole amount lands at `to`.
  if (to <= from) return Add(to, source, gained, spent);
  if (gained.IsZero() && spent.IsZero()) return;
  // Shares are taken of the whole span, so what falls before a ring's window is dropped and not
  // squeezed into the buckets that remain.
  const double total = static_cast<double>(to - from);
  for (auto [ring, length, unit] :
       {std::tuple{&hourly_, Hours, HourSeconds}, std::tuple{&daily_, Days, DaySeconds}}) {
    // Only the part of the span the ring can hold is walked, however long the span.
    const int64_t first =
        std::max(Floor(from, unit), Floor(to - 1, unit) - static_cast<int64_t>(length) + 1);
    // The end is exclusive, hence to - 1: a span ending at 7200 stops in hour 1. From 1800 to
    // 9000, hours 0, 1 and 2 get 1800, 3600 and 1800 of the 7200 seconds, so shares of 0.25, 0.5
    // and 0.25.
    for (int64_t i = first; i <= Floor(to - 1, unit); ++i) {
      const int64_t a = std::max(from, i * unit), b = std::min(to, (i + 1) * unit);
      if (b > a) AddTo(*ring, length, i, source, gained, spent, static_cast<double>(b - a) / total);
    }
  }
}

void History::AddRun(RunEntry run) {
  // Runs stay in the order they were added, whatever their start times, and the earliest added
  // goes first when there are too many.
  runs_.push_back(std::move(run));
  while (runs_.size() > Runs) runs_.pop_front();
}

const HistoryBucket* History::Find(const std::deque<HistoryBucket>& ring, int64_t index) {
  auto it = std::lower_bound(ring.begin(), ring.end(), index,
                             [](const HistoryBucket& b, int64_t i) { return b.index < i; });
  // The pointer leads into the ring itself, so it must not be held across a later change to the
  // history.
  return it != ring.end() && it->index == index ? &*it : nullptr;
}

std::string History::ToText() const {
  json j;
  j["version"] = Version;
  for (auto [key, ring] : {std::pair{"hours", &hourly_}, std::pair{"days", &daily_}}) {
    json a = json::array();
    for (const auto& b : *ring) {
      json o;
      o["at"] = b.index;
      if (json g = Sources(b.gained); !g.empty()) o["g"] = g;
      if (json s = Sources(b.spent); !s.empty()) o["s"] = s;
      a.push_back(o);
    }
    j[key] = a;
  }
  json runs = json::array();
  for (const auto& r : runs_) {
    json o;
    o["start"] = r.start;
    // Narrowed to float for a short text, so a reloaded duration has float precision only.
    o["seconds"] = Number(static_cast<float>(r.seconds));
    o["tally"] = Amounts(r.tally);
    o["carts"] = r.carts;
    o["chests"] = r.chests;
    o["levels"] = r.levels;
    runs.push_back(o);
  }
  j["runs"] = runs;
  return j.dump();
}

bool History::FromText(const std::string& text, std::string& error) {
  // The false turns parse exceptions off; bad text comes back as a discarded value instead.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  try {
    const int64_t version = Integer(j, "version");
    // A higher version is refused outright, whereas unknown sources and longer rings within a
    // known version are tolerated.
    if (version < 1 || version > Version) throw Bad{"version " + std::to_string(version)};
    History h;
    h.hourly_ = ReadRing(j, "hours", Hours);
    h.daily_ = ReadRing(j, "days", Days);
    if (const auto it = j.find("runs"); it != j.end()) {
      if (!it->is_array()) throw Bad{"runs is not a list"};
      for (size_t i = 0; i < it->size(); ++i) {
        const json& o = (*it)[i];
        const std::string where = "runs[" + std::to_string(i) + "]";
        if (!o.is_object()) throw Bad{where + " is not an object"};
        RunEntry r;
        r.start = Integer(o, "start");
        // Seconds, tally and levels may be missing and then read as zero or empty; start, carts
        // and chests are required.
        r.seconds = Amount(o.value("seconds", json(0)), where + ".seconds");
        r.tally = ReadAmounts(o.value("tally", json::array()), where + ".tally");
        // Clamped as 64 bits before narrowing, so 5000000000 becomes 1073741824 and does not wrap.
        r.carts = static_cast<int>(std::clamp<int64_t>(Integer(o, "carts"), 0, 1 << 30));
        r.chests = static_cast<int>(std::clamp<int64_t>(Integer(o, "chests"), 0, 1 << 30));
        const json levels = o.value("levels", json::array());
        if (!levels.is_array() || levels.size() > 16) throw Bad{where + ".levels is not a list"};
        for (const auto& l : levels) {
          if (!l.is_number_integer()) throw Bad{where + ".levels holds a non-number"};
          r.levels.push_back(static_cast<int>(std::clamp<int64_t>(l.get<int64_t>(), 0, 1 << 20)));
        }
        // Going through AddRun trims a longer stored list to the last Runs entries.
        h.AddRun(std::move(r));
      }
    }
    *this = std::move(h);
    return true;
  } catch (const Bad& b) {
    error = b.why;
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

}  // namespace korvanne
