#include "progression/Achievements.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/Enums.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "record/Data.h"

namespace korvanne {

namespace {

using K = AchievementKind;
constexpr int B(Building b) {
  return static_cast<int>(b);
}
constexpr int E(ExperienceKind e) {
  return static_cast<int>(e);
}

// The tiers are paced on the balanced headless player: the last of them comes within a month
// (most top tiers in its second and third weeks), and the first five minutes bring only the
// first run, the first chest and the first raid. The buildings that go to level 10 reach it only
// in the last days of a month, so their badge asks for level 8.
const std::vector<AchievementDef> kAll = {
    {"runs_1", K::Runs, 0, 1},
    {"runs_10", K::Runs, 0, 10},
    {"runs_100", K::Runs, 0, 100},
    {"runs_1000", K::Runs, 0, 1000},
    {"chests_1", K::Chests, 0, 1},
    {"chests_100", K::Chests, 0, 100},
    {"chests_1000", K::Chests, 0, 1000},
    {"raids_1", K::Raids, 0, 1},
    {"raids_25", K::Raids, 0, 25},
    {"raids_250", K::Raids, 0, 250},
    {"fed_1", K::WorkersFed, 0, 1},
    {"fed_250", K::WorkersFed, 0, 250},
    {"fed_2500", K::WorkersFed, 0, 2500},
    {"potions_1", K::Potions, 0, 1},
    {"potions_25", K::Potions, 0, 25},
    {"potions_250", K::Potions, 0, 250},
    {"upgrades_10", K::Upgrades, 0, 10},
    {"upgrades_40", K::Upgrades, 0, 40},
    {"upgrades_60", K::Upgrades, 0, 60},
    {"houses_8", K::BuildingLevel, B(Building::Houses), 8},
    {"sawmill_8", K::BuildingLevel, B(Building::Sawmill), 8},
    {"herbalist_8", K::BuildingLevel, B(Building::Herbalist), 8},
    {"quarry_8", K::BuildingLevel, B(Building::Quarry), 8},
    {"fishery_8", K::BuildingLevel, B(Building::Fishery), 8},
    {"alchemy_top", K::BuildingLevel, B(Building::Alchemy), 5},
    {"market_top", K::BuildingLevel, B(Building::Market), 5},
    {"raidcamp_8", K::BuildingLevel, B(Building::Raids), 8},
    {"huntsmans_8", K::BuildingLevel, B(Building::Huntsmans), 8},
    {"player_5", K::Level, E(ExperienceKind::Player), 5},
    {"player_15", K::Level, E(ExperienceKind::Player), 15},
    {"player_30", K::Level, E(ExperienceKind::Player), 30},
    {"axe_20", K::Level, E(ExperienceKind::Axe), 20},
    {"scythe_20", K::Level, E(ExperienceKind::Scythe), 20},
    {"pickaxe_20", K::Level, E(ExperienceKind::Pickaxe), 20},
    {"fishrod_20", K::Level, E(ExperienceKind::Fishrod), 20},
    {"score_1000", K::Score, 0, 1000},
    {"score_10000", K::Score, 0, 10000},
    {"score_100000", K::Score, 0, 100000},
};

// An entry past the array's end (a record not yet initialised) counts as nothing.
template <typename V>
int64_t At(const V& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? static_cast<int64_t>(v[i]) : 0;
}

}  // namespace

const std::vector<AchievementDef>& Achievements::All() {
  return kAll;
}

int64_t Achievements::Progress(const Save& r, const AchievementDef& def) {
  int64_t value = 0;
  switch (def.kind) {
    case K::Runs:
      value = r.Runs;
      break;
    case K::Chests:
      value = r.ChestsGetted;
      break;
    case K::Raids:
      value = r.RaidSended;
      break;
    case K::WorkersFed:
      value = r.WorkersFeeded;
      break;
    case K::Potions:
      value = r.PotionUsed;
      break;
    case K::Upgrades:
      value = r.BuildingUpgraded;
      break;
    case K::BuildingLevel:
      value = At(r.BuildingLvls, def.which);
      break;
    case K::Level:
      value = At(r.Levels, def.which);
      break;
    case K::Score:
      value = r.Score;
      break;
  }
  return std::clamp<int64_t>(value, 0, def.target);
}

int Achievements::UnlockedCount() const {
  return static_cast<int>(
      std::count_if(times_.begin(), times_.end(), [](const auto& t) { return t.has_value(); }));
}

std::string Achievements::ToText() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (size_t i = 0; i < kAll.size(); ++i)
    if (times_[i]) j[kAll[i].id] = times_[i]->ToIso();
  return j.dump();
}

bool Achievements::FromText(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  std::vector<std::optional<DateTime>> times(kAll.size());
  for (size_t i = 0; i < kAll.size(); ++i) {
    const auto it = j.find(kAll[i].id);
    if (it == j.end()) continue;
    if (!it->is_string()) return false;
    const auto time = DateTime::ParseIso(it->get<std::string>());
    if (!time) return false;
    times[i] = *time;
  }
  // Ids this game does not know (a newer game's) are left out: they are stamped again there.
  times_ = std::move(times);
  return true;
}

void Achievements::Load() {
  times_.assign(kAll.size(), std::nullopt);
  const std::string text = gm.Prefs().GetString(StoreKey, "");
  if (text.empty()) return;
  // Only the times are lost: what the record reaches unlocks again at the next check.
  if (!FromText(text)) gm.Log().Warning("The achievement times could not be read; they start over");
}

std::vector<size_t> Achievements::Check() {
  std::vector<size_t> unlocked;
  const Save& r = gm.Data.Record();
  std::optional<DateTime> now;
  for (size_t i = 0; i < kAll.size(); ++i) {
    if (times_[i] || !Reached(r, kAll[i])) continue;
    // Whole seconds, as the store keeps them, so a restart reads back the same time.
    if (!now) {
      const DateTime t = gm.Clock().UtcNow();
      now = DateTime{t.Ticks - t.Ticks % DateTime::TicksPerSecond};
    }
    times_[i] = *now;
    unlocked.push_back(i);
  }
  return unlocked;
}

void Achievements::Update() {
  const auto unlocked = Check();
  if (!unlocked.empty()) gm.Presentation.AchievementsUnlocked(unlocked);
}

}  // namespace korvanne
