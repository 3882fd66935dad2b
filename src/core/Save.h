#pragma once
#include <cstdint>
#include <string>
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

// Stored form: compact JSON with members in declaration order.
nlohmann::ordered_json SaveToJson(const Save& save);
std::string SaveToText(const Save& save);
// Strict reading: members of the wrong type throw SaveFormatError naming the member; unknown
// members are ignored; missing ones keep a newly constructed record's value.
Save SaveFromJson(const nlohmann::json& j);
Save SaveFromText(const std::string& text);

struct SaveFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A float as a JSON number that prints short and reads back to the same 32-bit value.
nlohmann::ordered_json FloatJson(float v);

// Packed time: bits 0-61 ticks since 0001-01-01, bit 62 set for UTC.
int64_t PackTime(DateTime utc);
DateTime UnpackTime(int64_t packed);

}  // namespace korvanne
