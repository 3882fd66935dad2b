#pragma once
// Achievements: each is a test on the record alone (a counter, a level, the score), so a record
// from the cloud or a copy unlocks them at once, with nothing to replay. Only the time each was
// first seen true is kept, beside the record and in the same transaction as its save.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace korvanne {

class GameManager;
struct Save;

enum class AchievementKind {
  Runs,           // farming runs started
  Chests,         // chests opened on a location
  Raids,          // raids sent
  WorkersFed,     // times the workers were fed
  Potions,        // potions drunk
  Upgrades,       // building levels bought
  BuildingLevel,  // one building's level (which = the Building value)
  Level,          // one experience track's level (which = the ExperienceKind value)
  Score,
};

struct AchievementDef {
  const char* id;  // stable: the key of its unlock time
  AchievementKind kind;
  int which;
  int64_t target;
};

class Achievements {
 public:
  // Where the unlock times are kept, beside the record.
  static constexpr const char* StoreKey = "Achievements";
  // Text ids: the name at TextBase + 2·index, the description right after it.
  static constexpr int TextBase = 14000;

  explicit Achievements(GameManager& gm) : gm(gm) {}

  static const std::vector<AchievementDef>& All();
  // How far the record is towards it, capped at the target.
  static int64_t Progress(const Save& record, const AchievementDef& def);
  static bool Reached(const Save& record, const AchievementDef& def) {
    return Progress(record, def) >= def.target;
  }

  // Reads the unlock times kept beside the record; a damaged entry is dropped with one log line.
  void Load();
  // Stamps the achievements the record now reaches; the newly unlocked, by index.
  std::vector<size_t> Check();
  // Check, then a toast for what unlocked; once per frame.
  void Update();

  std::optional<DateTime> UnlockedAt(size_t index) const { return times_.at(index); }
  int UnlockedCount() const;
  // The unlock times as they are stored, with the record's save.
  std::string ToText() const;
  // Reads a stored text; false (and nothing taken) when it is not one.
  bool FromText(const std::string& text);

 private:
  GameManager& gm;
  std::vector<std::optional<DateTime>> times_ = std::vector<std::optional<DateTime>>(All().size());
};

}  // namespace korvanne
