#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DateTime.h"

namespace korvanne {

struct Potion {
  enum class PotionState : int { None = 0, inProgress = 1 };
  float BoostTime = 0;
  float CraftTime = 0;
  int32_t count = 0;
  PotionState State = PotionState::None;
  friend bool operator==(const Potion&, const Potion&) = default;
};

struct Raid {
  // The values of RaidsStatic::RaidStatus.
  enum class Status_ : int { Ready = 0, InExpedition = 1, Complete = 2, Claimed = 3 };
  int32_t Rank = 0;
  float Progress = 0;
  int32_t PositionID = 0;
  std::vector<float> Resources;
  Status_ Status = Status_::Ready;
  friend bool operator==(const Raid&, const Raid&) = default;
};

struct Huntsman {
  // The values of HuntsmansStatic::HuntsmanStatus.
  enum class Status_ : int { Idle = 0, InCrafting = 1, Full = 2 };
  int32_t Chests = 0;
  int32_t LockPicks = 0;
  float CraftTime = 0;
  Status_ Status = Status_::Idle;
  friend bool operator==(const Huntsman&, const Huntsman&) = default;
};

struct Enemy {
  std::string UserId;
  std::string Name;
  int64_t Score = 0;
  std::string Icon;
  friend bool operator==(const Enemy&, const Enemy&) = default;
};

// The one persistent record. A newly constructed record has no arrays (they read as absent);
// Data::Initialize gives them their fixed lengths.
struct Save {
  static constexpr int ExperienceCount = 5;
  static constexpr int BuildingCount = 14;
  static constexpr int PotionCount = 5;
  static constexpr int HuntsmanCount = 50;
  static constexpr int WorkersFoodCount = 6;

  std::string UserId;
  int64_t revision = 0;
  std::vector<float> Resources;
  std::vector<float> Expiriences;
  std::vector<int32_t> Levels;
  std::vector<int32_t> BuildingLvls;
  std::vector<Potion> Potions;
  std::vector<std::string> Notifications;
  std::vector<Raid> Raids;
  std::vector<Huntsman> Huntsmans;
  int32_t Score = 0;
  std::vector<float> WorkersFood;
  int64_t PauseTime = 0;
  float VillageBoost = 0;
  int32_t Energy = 10;
  std::vector<Enemy> Enemies;  // memory only
  int32_t Prestige = 1;
  DateTime InitiateTime{};  // memory only
  int32_t Sessions = 0;
  int32_t Runs = 0;
  int32_t ChestsGetted = 0;
  int32_t OpenChest = 0;
  int32_t OpenAllChests = 0;
  int32_t RaidSended = 0;
  int32_t WorkersFeeded = 0;
  int32_t PotionUsed = 0;
  int32_t BuildingUpgraded = 0;
};

// How far each member of a stored record may go. Reading refuses a record with a member outside
// these bounds (the record then changes nothing); writing keeps every member inside them, so the
// game never stores a text it would refuse. Each bound is what the rules can produce; where the
// rules set no upper limit (counters, score, chests) the bound is far beyond any real game and
// only keeps later arithmetic from overflowing.
namespace record {
// Saves raise it by one: 2^53 saves never happen, and a double still holds it exactly.
constexpr int64_t MaxRevision = int64_t{1} << 53;
constexpr int MaxCounter = 1'000'000'000;  // analytics counters, score
constexpr int MaxEnergy = 1000;            // the energy table's counts are far below
constexpr int MaxPotionCount = 5;          // the alchemy's stock limit
constexpr int MaxLockPicks = 5;            // a huntsman is full at five
constexpr int MaxChests = 1'000'000;       // chests waiting at one huntsman
constexpr int MaxRaidRank = 11;            // the raids building's top level + 1
constexpr int MaxRaidPosition = 999;       // places on the map
constexpr float MaxVillageBoost = 600;     // an advert sets it to ten minutes
constexpr float MaxTimer = 1e9f;           // countdowns, in seconds, either side of zero
constexpr size_t MaxListEntries = 1000;    // any list
constexpr size_t MaxTextBytes = 4096;      // any text
// Level bounds by experience kind and building, from the level tables.
int MaxLevel(size_t kind);
int MaxBuildingLevel(size_t building);
// The length a stored record's array member always has (the resources, levels, buildings...);
// 0 for a list of any length.
size_t FixedLength(std::string_view member);
}  // namespace record

// Stored form: compact JSON with members in declaration order. Members outside their bounds
// are written at the nearest bound (a value that is not a number as zero, or the bound nearest
// zero).
std::string SaveToText(const Save& save);
nlohmann::ordered_json SaveToJson(const Save& save);
// Strict reading: members of the wrong type or out of bounds, lists longer than
// record::MaxListEntries and texts longer than record::MaxTextBytes throw SaveFormatError naming
// the member; unknown members are ignored; missing ones keep a newly constructed record's value.
// Text that is not JSON (numbers beyond any range included) throws SaveFormatError too.
Save SaveFromJson(const nlohmann::json& j);
Save SaveFromText(const std::string& text);

// Throws SaveFormatError unless j holds every member the stored form writes, in every entry,
// and each fixed-length array at its length: a copy that merges into the record as a whole.
void CheckCompleteRecord(const nlohmann::json& j);

struct SaveFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Copies a stored record into the current one by the merge rule: arrays entry by entry over
// the current length, lists replaced when the stored one has entries, scalars copied; the
// identifier and Prestige are not taken. The score goes through setScore.
void MergeSave(Save& into, const Save& from, const std::function<void(int32_t)>& setScore);

// A finite float as the shortest text that reads back to the same 32-bit value; whole numbers
// below 1e15 without a fraction ("10", not "10.0").
void AppendFloat(std::string& out, float v);
// The same as a JSON value; null for a value that is not finite.
nlohmann::ordered_json FloatJson(float v);

// Packed time: bits 0-61 ticks since 0001-01-01, bit 62 set for UTC.
int64_t PackTime(DateTime utc);
DateTime UnpackTime(int64_t packed);

}  // namespace korvanne
