#pragma once
// What happened in the game, announced by the rule that made it happen. The rules emit; the
// listeners (the views through Presentation, analytics, sound, achievements, statistics) are
// connected once where the game is assembled, so a new listener never has to be placed beside
// each rule.
#include <string>

#include "data/Enums.h"
#include "kit/Resources.h"
#include "kit/Signal.h"

namespace korvanne {

// Where a change of resources came from or went to, for the statistics' split by source.
enum class ResourceSource : int {
  Farming = 0,   // cut on a run (and the run's doubling)
  Workers = 1,   // the fed workers' production, and their food
  Raids = 2,     // a raid's loot, and what sending it cost
  Chests = 3,    // opened chests, and the huntsmans' lock-pick orders that open them
  Market = 4,    // bought or paid at the market
  Adverts = 5,   // rewarded adverts
  Upgrades = 6,  // paid for a building's level
  Alchemy = 7,   // paid for a potion
  Other = 8,     // cheats, imports and anything unnamed
};
inline constexpr int ResourceSourceCount = 9;

// The payloads, one per event, named as the event.
namespace event {

struct ResourcesChanged {
  ResourceSource source = ResourceSource::Other;
  Resources gained;    // never negative
  Resources spent;     // never negative
  bool shown = false;  // the rule asks the views to show what was gained
};

struct ElementStruck {
  int element = 0;
  ExperienceKind instrument = ExperienceKind::Player;
};

struct ElementCut {
  int element = 0;  // the element's static-data id
  ExperienceKind instrument = ExperienceKind::Player;
  Resources resources;  // what the cut gave, after bonuses
};

struct RunStarted {
  int run = 0;  // the record's run count after this one started
};

struct RunEnded {
  Resources tally;     // what the run brought home
  int carts = 0;       // cart slots filled: elements cut on the run
  int chests = 0;      // chests found and stored
  double seconds = 0;  // real time from start to end
};

struct BuildingUpgraded {
  Building building = Building::Houses;
  int level = 0;  // the level reached
  Resources cost;
};

struct WorkersFed {
  Building building = Building::Houses;
  int workers = 0;
  Resources food;
};

struct ChestFound {
  int chests = 0;  // found on this run so far
};

struct ChestsOpened {
  int chests = 0;
  Resources resources;
  bool all = false;  // every stored chest at once, rather than the smallest one
};

struct RaidSent {
  int raid = 0;  // its rank
  Resources cost;
};

struct RaidClaimed {
  int raid = 0;  // its rank
  Resources loot;
};

// A craft finished: the potion is in the stock.
struct PotionCrafted {
  int potion = 0;
  PotionBonus bonus = PotionBonus::Speed;
  Resources cost;
};

struct PotionUsed {
  int potion = 0;
  PotionBonus bonus = PotionBonus::Speed;
};

struct LevelReached {
  ExperienceKind kind = ExperienceKind::Player;
  int level = 0;
};

struct Purchase {
  int product = 0;  // the market's pack id
  Resources got;
  Resources paid;
};

// The player asked for an advert; it is watched when its reward arrives.
struct AdvertRequested {
  std::string placement;  // the analytics name of where it was offered
};

struct AdvertWatched {
  std::string placement;  // the analytics name of where it was offered
};

struct RecordSaved {
  long long saves = 0;  // the record's save count
};

// A stored record met the one in play: taken when its save count was at least ours.
struct RecordLoaded {
  bool fromCloud = false;
  bool taken = false;
};

}  // namespace event

class GameEvents {
 public:
  Signal<const event::ResourcesChanged&> ResourcesChanged;
  Signal<const event::ElementStruck&> ElementStruck;
  Signal<const event::ElementCut&> ElementCut;
  Signal<const event::RunStarted&> RunStarted;
  Signal<const event::RunEnded&> RunEnded;
  Signal<const event::BuildingUpgraded&> BuildingUpgraded;
  Signal<const event::WorkersFed&> WorkersFed;
  Signal<const event::ChestFound&> ChestFound;
  Signal<const event::ChestsOpened&> ChestsOpened;
  Signal<const event::RaidSent&> RaidSent;
  Signal<const event::RaidClaimed&> RaidClaimed;
  Signal<const event::PotionCrafted&> PotionCrafted;
  Signal<const event::PotionUsed&> PotionUsed;
  Signal<const event::LevelReached&> LevelReached;
  Signal<const event::Purchase&> Purchase;
  Signal<const event::AdvertRequested&> AdvertRequested;
  Signal<const event::AdvertWatched&> AdvertWatched;
  Signal<const event::RecordSaved&> RecordSaved;
  Signal<const event::RecordLoaded&> RecordLoaded;
};

}  // namespace korvanne
