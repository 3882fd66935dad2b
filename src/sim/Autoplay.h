#pragma once
// A headless player for balancing: plays a game through its own rules (runs mined through the
// pointer, upgrades, workers, potions, raids, chests, market) on a human day with breaks, and
// records how the game paces. Used by the console's `autoplay` and by the balance tests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/Enums.h"

namespace korvanne {
class GameManager;
class FakeClock;
class Element;
class ElementChest;
class SceneObject;
}  // namespace korvanne

namespace korvanne::sim {

// One playing session of the day: when it starts (seconds after the first session's start of
// the day) and the longest it lasts; the player leaves earlier when nothing is left to do.
struct SessionSlot {
  double start = 0;
  double maxLength = 0;
};

struct Strategy {
  std::string name;
  std::string description;
  std::vector<SessionSlot> day;  // in order; the rest of the day is the night break
  bool feedWorkers = true;
  bool potions = true;
  bool raids = true;
  bool market = true;
  bool lockPicks = true;
};

// The strategies by name; nullopt for an unknown one.
std::optional<Strategy> FindStrategy(const std::string& name);
std::vector<std::string> StrategyNames();

struct Options {
  float mineFrame = 0.05f;    // frame length in a run when no strike is due before it
  float reaction = 0.35f;     // to notice the next element and move the finger there
  float lockTapDelay = 0.6f;  // between taps on a chest's locks
};

constexpr int kKinds = 6;
constexpr int kTracks = 5;
constexpr int kBuildings = 9;

// One row of the progress table.
struct Snapshot {
  double time = 0;      // simulated seconds since the start
  double playTime = 0;  // of which in the game
  std::array<int, kTracks> levels{};
  std::array<int, kBuildings> buildings{};  // in limits::kAllBuildings order
  std::array<float, kKinds> resources{};
  int score = 0;
  int runs = 0;
};

struct RunRecord {
  double start = 0;       // simulated time
  double playTime = 0;    // play time at its start
  double miningTime = 0;  // from the first strike to the cart full (or the end of the run)
  double length = 0;      // from PlayGame to ToVillage
  int elements = 0;       // cart slots filled
  int capacity = 0;       // the cart's size
  bool cartFull = false;
  bool boosted = false;  // a potion or the timed boost sped it up (rage is ordinary play)
  int chests = 0;        // chests stored
  std::array<float, kKinds> yield{};  // the run tally
  float worth = 0;                    // of the tally, in gold
};

// What 4 and 12 hours away bring with the workers fed as the player leaves a session, against
// the runs of the same stage.
struct IdleRecord {
  double time = 0;
  float worth4h = 0;        // net of food, in gold, with the food bought
  float worth12h = 0;       // the same for twelve hours
  float runWorth = 0;       // mean worth of the session's runs
  int workerBuildings = 0;  // fed buildings with workers
  bool sawmillFed = false;
  bool lastToday = false;  // the night break follows
};

// The village's suggestion when a session runs out of energy, as the village shows it.
struct OutOfEnergyRecord {
  double time = 0;
  double playTime = 0;
  std::string nextRun;      // when the next run comes
  std::string action;       // the nearest useful action; empty when nothing is payable
  std::string nextUpgrade;  // the next upgrade and when it is payable
};

struct Milestone {
  std::string what;
  double time = 0;
  double playTime = 0;
  int playerLevel = 0;
  int session = 0;  // 1 = the first session
};

struct UpgradeRecord {
  Building building = Building::Houses;
  int toLevel = 0;
  double time = 0;
  double playTime = 0;
  double waitedPlayTime = 0;  // since it became the player's target
  int runsBefore = 0;         // runs played when it was bought
};

// An achievement as it unlocked.
struct AchievementRecord {
  std::string id;
  double time = 0;      // simulated time
  double playTime = 0;  // of which in the game
};

// A cost the player aimed to pay but could not gather: kinds with no source at that stage.
struct DeadEnd {
  std::string what;
  double time = 0;
};

struct Report {
  std::string strategy;
  std::vector<Snapshot> table;
  std::vector<RunRecord> runs;
  std::vector<IdleRecord> idle;
  std::vector<OutOfEnergyRecord> outOfEnergy;
  std::vector<Milestone> milestones;
  std::vector<UpgradeRecord> upgrades;
  std::vector<DeadEnd> deadEnds;
  std::vector<AchievementRecord> achievements;  // in the order they unlocked
  // Play time at which each player level was reached (index = level; -1 not reached).
  std::vector<double> playerLevelAt;
  std::vector<std::array<double, kTracks>> levelAt;  // all tracks, same layout
  std::array<bool, kKinds> gained{};                 // kinds the player has had any income of
  int sessions = 0;
  double playTime = 0;
  double time = 0;
  double longestWait = 0;  // play time, the longest any upgrade target waited
  std::string longestWaitWhat;

  const Milestone* Find(const std::string& what) const;
  // When the achievement unlocked; null when it has not.
  const AchievementRecord* Achievement(const std::string& id) const;
  // The level whose step to the next took the most play time against the step before it.
  struct LevelStep {
    int level = 0;
    double ratio = 0;
  };
  LevelStep WorstLevelStep(int track, int fromLevel = 2, double floor = 600) const;
  // The table, the milestones and a summary, as text.
  std::string Format() const;
};

class Player {
 public:
  // The game must be started and resumed; the clock is the one the game reads.
  Player(GameManager& gm, FakeClock& clock, Strategy strategy, Options options = {});

  // Plays on for `seconds` of simulated time (sessions and breaks).
  void Play(double seconds);
  const Report& Result() const { return report_; }

 private:
  void Session(double maxLength);
  void Break(double seconds);
  void Frame(float dt);
  void Wait(double seconds);
  bool Run();
  void Chores();
  void Upgrades();
  void Feed(const std::array<float, kKinds>& reserve);
  void Potions(const std::array<float, kKinds>& reserve);
  void DrinkPotions();
  void Raids(const std::array<float, kKinds>& reserve);
  void Chests();
  void LockPicks(const std::array<float, kKinds>& reserve);
  void Market(const std::array<float, kKinds>& reserve);
  std::optional<Building> Target();
  std::array<float, kKinds> Reserve();
  bool Fits(const std::vector<float>& cost, const std::array<float, kKinds>& reserve) const;
  void Observe();
  void Achieved();
  void Snap();
  void Mark(const std::string& what);
  Element* PickElement();
  ElementChest* PickChest();
  bool OnScreen(const SceneObject& object, glm::vec2& screen) const;
  float Worth(const std::array<float, kKinds>& v) const;
  float InstrumentTime(ExperienceKind instrument) const;
  float IdleWorth(float hours) const;

  GameManager& gm;
  FakeClock& clock;
  Strategy strategy_;
  Options options_;
  Report report_;
  double time_ = 0;  // simulated time
  double play_ = 0;  // of which in sessions
  double nextSnap_ = 0;
  int session_ = 0;
  std::array<bool, kKinds> gained_{};  // kinds the player has had income of
  std::optional<Building> target_;
  double targetSince_ = 0;
  int targetLevel_ = -1;
  double dayStart_ = 0;
  size_t dayFirstRun_ = 0;
  std::vector<std::string> marked_;
  std::vector<bool> achieved_;  // by achievement index
  std::vector<uint64_t> blocked_;
  mutable std::unordered_map<uint64_t, glm::vec3>
      positions_;  // of this run's objects  // objects a strike cannot reach
};

}  // namespace korvanne::sim
