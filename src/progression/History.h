#pragma once
// What the village gained and spent, hour by hour for the last week and day by day for the last
// three months, split by where it came from, and the last runs. Kept beside the record (not in
// it: the cloud record keeps its members) and saved with it; every ring has a fixed length, so
// the stored text stays small however long the game is played.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/GameEvents.h"
#include "kit/Resources.h"

namespace korvanne {

// One hour or one day: its number since 1970-01-01 (UTC) and the amounts by source.
struct HistoryBucket {
  int64_t index = 0;
  std::array<Resources, ResourceSourceCount> gained{}, spent{};

  Resources Gained() const;  // over every source
  Resources Spent() const;
};

struct RunEntry {
  int64_t start = 0;   // unix seconds
  double seconds = 0;  // how long it lasted
  Resources tally;
  int carts = 0, chests = 0;
  std::vector<int> levels;  // by experience kind, when it ended
};

// The source's name in the console's JSON: "farming", "workers", ...
const char* HistorySourceName(ResourceSource source);

class History {
 public:
  static constexpr const char* StoreKey = "History";
  static constexpr int64_t HourSeconds = 3600, DaySeconds = 86400;
  static constexpr size_t Hours = 7 * 24, Days = 90, Runs = 50;
  static constexpr int Version = 1;

  // What came or went at unix second `at`.
  void Add(int64_t at, ResourceSource source, const Resources& gained, const Resources& spent);
  // What came or went evenly over [from, to): an absence's production lands in the hours (and
  // days) it was made in, each its share by the seconds of it that fall there.
  void AddSpread(int64_t from, int64_t to, ResourceSource source, const Resources& gained,
                 const Resources& spent);
  void AddRun(RunEntry run);

  // Oldest first; at most Hours, Days and Runs entries.
  const std::deque<HistoryBucket>& Hourly() const { return hourly_; }
  const std::deque<HistoryBucket>& Daily() const { return daily_; }
  const std::deque<RunEntry>& LastRuns() const { return runs_; }
  // The ring's bucket for `index`, or nullptr when nothing was recorded then.
  static const HistoryBucket* Find(const std::deque<HistoryBucket>& ring, int64_t index);

  bool Empty() const { return hourly_.empty() && daily_.empty() && runs_.empty(); }
  void Clear() { *this = History(); }

  // The stored form (JSON, only the sources and kinds that moved).
  std::string ToText() const;
  // Reads a stored text; false with the reason (and nothing taken) when it is not one.
  bool FromText(const std::string& text, std::string& error);

 private:
  std::deque<HistoryBucket> hourly_, daily_;
  std::deque<RunEntry> runs_;
};

}  // namespace korvanne
