// What the game reads from the static data, checked once at start-up, so a short or broken
// table is one message at launch instead of a wrong number or a crash somewhere in play.
#include <set>

#include "data/Limits.h"
#include "data/StaticDataLoader.h"

namespace korvanne {

namespace {

using namespace limits;

// The instrument an element id belongs to; Player for ids of no instrument.
ExperienceKind InstrumentOfElement(int id) {
  // Ids are split by hundreds: 0 to 99 axe, 100 to 199 scythe, 200 to 299 pickaxe, and everything
  // from 300 up fishing rod, with no upper bound. So 150 gives Scythe, and only a negative id
  // gives Player, which callers read as no instrument.
  if (id < 0) return ExperienceKind::Player;
  if (id < 100) return ExperienceKind::Axe;
  if (id < 200) return ExperienceKind::Scythe;
  if (id < 300) return ExperienceKind::Pickaxe;
  return ExperienceKind::Fishrod;
}

// Gathers problems instead of stopping at the first, so one run shows all that has to be mended.
// It is meant for a single Run: the list is not cleared, and a second call would add the same
// messages again.
class Checker {
 public:
  explicit Checker(const ItemsStaticData& d) : d_(d) {}

  std::vector<std::string> Run() {
    // With a whole list absent, the later checks would bury that one cause under a message for
    // each row they miss, so only the missing lists are reported.
    if (!Lists()) return problems_;
    Texts();
    Levels();
    Instruments();
    Elements();
    Unlocks();
    Buildings();
    Workers();
    Potions();
    Raids();
    Chests();
    Energy();
    Packs();
    return problems_;
  }

 private:
  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  // Prefix for a problem in a row that exists; Missing words the case where no such row was found.
  static std::string Row(const char* list, int id) {
    return std::string("list ") + list + ", row ID " + std::to_string(id);
  }

  void Missing(const char* list, int id) {
    Problem(std::string("list ") + list + " has no row with ID " + std::to_string(id));
  }

  bool Lists() {
    // These flags are set by the loader when it meets the list's element. An empty list therefore
    // passes here and is left to the checks that need particular rows.
    const auto& p = d_.Present;
    std::pair<const char*, bool> lists[] = {{"Unlock", p.Unlock},
                                            {"LVL", p.LVL},
                                            {"Instruments", p.Instruments},
                                            {"Elements", p.Elements},
                                            {"VillageResources", p.VillageResources},
                                            {"Text", p.Text},
                                            {"PotionsCraft", p.PotionsCraft},
                                            {"Packs", p.Packs},
                                            {"Workers", p.Workers},
                                            {"Raids", p.Raids},
                                            {"Chests", p.Chests},
                                            {"Energy", p.Energy}};
    // The loop does not stop at the first gap, so all missing lists are named together.
    bool all = true;
    for (auto& [name, present] : lists)
      if (!present) {
        Problem(std::string("list ") + name + " is missing");
        all = false;
      }
    return all;
  }

  template <typename T>
  void Duplicates(const char* list, const std::vector<T>& rows) {
    // Two sets, so each repeated ID gives one message however often it occurs: for IDs 5, 5, 5 the
    // second row is reported and the third finds 5 already in `reported`.
    std::set<int> seen, reported;
    for (const T& r : rows)
      if (!seen.insert(r.ID).second && reported.insert(r.ID).second)
        Problem(Row(list, r.ID) + " appears more than once (the first one is used)");
  }

  // Lists read by position where the position is also the key: row n must have ID n.
  template <typename T>
  void Positional(const char* list, const std::vector<T>& rows, int last) {
    // `last` is inclusive, so callers holding a count pass the count minus 1. Rows after `last`
    // are not looked at.
    for (int n = 0; n <= last; ++n) {
      if (static_cast<size_t>(n) >= rows.size()) {
        Problem(std::string("list ") + list + " has no row at position " + std::to_string(n) +
                " (needs rows 0 to " + std::to_string(last) + ")");
        // Every later position would be missing too, so one message is enough: with 3 rows and
        // `last` 5, only position 3 is reported.
        return;
      }
      if (rows[static_cast<size_t>(n)].ID != n)
        Problem(std::string("list ") + list + ", row at position " + std::to_string(n) +
                " has ID " + std::to_string(rows[static_cast<size_t>(n)].ID) + ", expected " +
                std::to_string(n));
    }
  }

  // Works for any record with ID, Min and Max, here raids and chests. Equal bounds are accepted,
  // so 0 and 0 is valid, while 5 and 3 is reported. Since the minimum may not be negative or
  // exceed the maximum, a negative maximum is caught as well.
  template <typename T>
  void Ranges(const char* list, const T& r) {
    for (int k = 0; k < ResourcesTypesCount; ++k) {
      const float min = r.Min[static_cast<size_t>(k)], max = r.Max[static_cast<size_t>(k)];
      const char* kind = ResourceName(static_cast<ResourceType>(k));
      if (min > max || min < 0)
        Problem(Row(list, r.ID) + ": " + kind + "Min " + std::to_string(min) + " and " + kind +
                "Max " + std::to_string(max) + " are not a range");
    }
  }

  void Texts() {
    Duplicates("Text", d_.Text);
    // First the ids the game asks for must exist; then each row, required or not, must have text
    // in both languages.
    for (int id : RequiredTextIds())
      if (!d_.FindText(id)) Missing("Text", id);
    for (const TextStatic& t : d_.Text) {
      if (t.English.empty()) Problem(Row("Text", t.ID) + " has no English text");
      if (t.Russian.empty()) Problem(Row("Text", t.ID) + " has no Russian text");
    }
  }

  void Levels() {
    Positional("LVL", d_.LVL, MaxLvlRow);
    for (ExperienceKind kind : kAllExperience) {
      // Thresholds must rise strictly, so 100 followed by 100 is a problem. Together with the
      // level 1 rule below, this puts row 0 below zero: -1, 0, 100 passes, while 0, 0, 100 does
      // not.
      for (size_t n = 1; n < d_.LVL.size(); ++n)
        if (d_.LVL[n].GetLVL(kind) <= d_.LVL[n - 1].GetLVL(kind))
          Problem(std::string("list LVL, row at position ") + std::to_string(n) + ": " +
                  ExperienceName(kind) + " threshold " + std::to_string(d_.LVL[n].GetLVL(kind)) +
                  " does not rise above the previous row's " +
                  std::to_string(d_.LVL[n - 1].GetLVL(kind)));
      // A new game has no experience and must stand at level 1 (the tutorial starts there).
      if (d_.LVL.size() > 2 && !(d_.LVL[1].GetLVL(kind) <= 0 && d_.LVL[2].GetLVL(kind) > 0))
        Problem(std::string("list LVL: ") + ExperienceName(kind) +
                " must begin level 1 at 0 experience or below and level 2 above it");
    }
  }

  void Instruments() {
    Positional("Instruments", d_.Instruments, MaxInstrumentLevel);
    for (const InstrumentsStatic& r : d_.Instruments) {
      const float values[] = {r.AxeSpeed,     r.AxePower,     r.ScytheSpeed,  r.ScythePower,
                              r.PickaxeSpeed, r.PickaxePower, r.FishrodSpeed, r.FishrodPower};
      for (float v : values)
        if (!(v > 0)) {
          Problem(Row("Instruments", r.ID) + " has a speed or power that is not above 0");
          // One message per row, even when several of its values are bad.
          break;
        }
    }
  }

  void Elements() {
    Duplicates("Elements", d_.Elements);
    for (const ElementsStatic& e : d_.Elements) {
      // The instrument is worked out from the id and compared with the stated MiningType, so the
      // two cannot disagree: id 150 must say Scythe.
      ExperienceKind expected = InstrumentOfElement(e.ID);
      if (expected == ExperienceKind::Player)
        Problem(Row("Elements", e.ID) + " belongs to no instrument");
      else if (e.MiningType != expected)
        Problem(Row("Elements", e.ID) + " has MiningType " + ExperienceName(e.MiningType) +
                " but its id range belongs to " + ExperienceName(expected));
      if (!(e.HP > 0)) Problem(Row("Elements", e.ID) + " has HP that is not above 0");
    }
  }

  // For the four instruments the value is an element id, not a level, although the fields are
  // named LVL. Unlocks passes only those four kinds, so the default branch serves just to cover
  // the rest of the enum.
  int UnlockValue(const UnlockStatic& row, ExperienceKind kind) {
    switch (kind) {
      case ExperienceKind::Axe:
        return row.AxeLVL;
      case ExperienceKind::Scythe:
        return row.ScytheLVL;
      case ExperienceKind::Pickaxe:
        return row.PickaxeLVL;
      case ExperienceKind::Fishrod:
        return row.FishrodLVL;
      default:
        return row.PlayerLVL;
    }
  }

  void Unlocks() {
    // The empty test must come first, since front() on an empty vector is undefined.
    if (d_.Unlock.empty() || d_.Unlock.front().ID != 0) {
      Problem("list Unlock must begin with the row of ID 0 (what a new game has open)");
      return;
    }
    // Strict order also rules out repeated IDs, which is why Duplicates is not called for this
    // list.
    for (size_t i = 1; i < d_.Unlock.size(); ++i)
      if (d_.Unlock[i].ID <= d_.Unlock[i - 1].ID)
        Problem(Row("Unlock", d_.Unlock[i].ID) + " is not in rising ID order");
    for (const UnlockStatic& row : d_.Unlock) {
      if (row.PlayerLVL < 0 || row.PlayerLVL > 3)
        Problem(Row("Unlock", row.ID) + ": PlayerLVL " + std::to_string(row.PlayerLVL) +
                " is outside 0 to 3");
      for (ExperienceKind kind : {ExperienceKind::Axe, ExperienceKind::Scythe,
                                  ExperienceKind::Pickaxe, ExperienceKind::Fishrod}) {
        int value = UnlockValue(row, kind);
        int first = FirstElementId(kind);
        // Must come before the loop over ids: it ensures the value lies in the instrument's own
        // range, so the loop does not run across the ids of another one.
        if (InstrumentOfElement(value) != kind) {
          Problem(Row("Unlock", row.ID) + ": " + ExperienceName(kind) + "LVL " +
                  std::to_string(value) + " is not an element id of the " + ExperienceName(kind));
          continue;
        }
        // Spawners draw every id from the first of the range up to the unlocked one.
        for (int id = first; id <= value; ++id)
          if (!d_.GetElement(id)) {
            Problem(Row("Unlock", row.ID) + " opens " + ExperienceName(kind) + " elements up to " +
                    std::to_string(value) + ", but list Elements has no row with ID " +
                    std::to_string(id));
            // Only the first gap is named for each row and instrument. With a first id of 200 and
            // a value of 203, rows 200 to 203 must all exist; if 201 and 202 are absent, 201 is
            // reported.
            break;
          }
      }
    }
  }

  void Buildings() {
    Duplicates("VillageResources", d_.VillageResources);
    for (Building b : kAllBuildings)
      for (int level = 0; level <= MaxBuildingLevel(b); ++level) {
        // The key is the building's number times 100 plus the level, so building 13 at level 5 is
        // row 1305. Level 0 and the highest level both need a row.
        int id = static_cast<int>(b) * 100 + level;
        const VillageResourcesStatic* row = d_.FindBuilding(id);
        if (!row) {
          Missing("VillageResources", id);
          // There is no row to inspect, so the amount check below has to be skipped.
          continue;
        }
        // Comparing the cost with an empty Resources tests all kinds at once for a negative
        // amount.
        if (!row->Cost.Covers(Resources()) || row->Workers < 0)
          Problem(Row("VillageResources", id) + " has a negative amount");
      }
  }

  void Workers() { Positional("Workers", d_.Workers, ProductionBuildings - 1); }

  void Potions() {
    // PotionCount is a count and Positional wants the last position, hence the minus 1.
    Positional("PotionsCraft", d_.PotionsCraft, PotionCount - 1);
    for (const PotionsCraftStatic& p : d_.PotionsCraft)
      if (!(p.BoostTime > 0)) Problem(Row("PotionsCraft", p.ID) + " has a BoostTime not above 0");
  }

  void Raids() {
    // MaxRaidRank is itself a valid rank, so it is passed without subtracting 1.
    Positional("Raids", d_.Raids, MaxRaidRank);
    for (const RaidsInfoStatic& r : d_.Raids) {
      // The map divides the time left by the full length.
      if (!(r.Length > 0)) Problem(Row("Raids", r.ID) + " has a Length not above 0");
      Ranges("Raids", r);
    }
  }

  void Chests() {
    Positional("Chests", d_.Chests, MaxChestTier);
    for (const ChestsInfoStatic& c : d_.Chests) Ranges("Chests", c);
  }

  void Energy() {
    Duplicates("Energy", d_.Energy);
    // Rows are looked up by ID, one for each level of this building, so their order in the list is
    // free, unlike the lists checked by Positional.
    for (int level = 0; level <= MaxBuildingLevel(Building::Huntsmans); ++level)
      if (!d_.FindEnergy(level)) Missing("Energy", level);
    for (const EnergyStatic& e : d_.Energy) {
      // The offline restore loops until the countdown is positive again.
      if (e.RestoreTime <= 0) Problem(Row("Energy", e.ID) + " has a RestoreTime not above 0");
      if (e.Count <= 0 || e.Capacity <= 0)
        Problem(Row("Energy", e.ID) + " has no energy or no cart capacity");
    }
  }

  void Packs() {
    Duplicates("Packs", d_.Packs);
    // The store sells products "0", "1" and "2"; each purchase grants the Bank pack of that ID
    // through the gold path, so each must exist and cost no gold.
    for (int id = 0; id < BankPackCount; ++id) {
      // The three tests exclude each other: a missing pack is reported as missing, and its Type is
      // looked at only when the pointer is not null.
      const MarketPack* p = d_.GetPack(id);
      if (!p)
        Missing("Packs", id);
      else if (p->Type != PackType::Bank)
        Problem(Row("Packs", id) + " is sold by the store and must be of Type Bank");
    }
    int market = 0;
    for (const MarketPack& p : d_.Packs) {
      if (p.Type == PackType::Bank) {
        // The reverse of the loop above: that one finds products without a pack, this one Bank
        // packs without a product.
        if (p.ID < 0 || p.ID >= BankPackCount)
          Problem(Row("Packs", p.ID) + " is a Bank pack but the store has no product \"" +
                  std::to_string(p.ID) + "\"");
        if (p.PriceGold != 0)
          Problem(Row("Packs", p.ID) + " is a Bank pack and must have PriceGold 0");
      } else {
        // Counted here because the check at the end needs the total before it knows which IDs to
        // expect.
        ++market;
      }
      // Pack descriptions take their text ids from the data, so they are checked here and not
      // through RequiredTextIds.
      if (!d_.FindText(p.Text))
        Problem(Row("Packs", p.ID) + " describes itself with text " + std::to_string(p.Text) +
                ", but list Text has no row with ID " + std::to_string(p.Text));
    }
    // The market tab shows the i-th Market pack as ID 100 + i.
    for (int i = 0; i < market; ++i) {
      // The count fixes the IDs, which must have no gaps. With a first ID of 100 and packs 100,
      // 101 and 105, the count is 3 and the search for 102 fails.
      const MarketPack* p = d_.GetPack(MarketPackFirstId + i);
      if (!p || p->Type != PackType::Market)
        Problem("list Packs has " + std::to_string(market) +
                " Market packs but no Market pack with ID " +
                std::to_string(MarketPackFirstId + i));
    }
  }

  // Held by reference, so the data must outlive the checker; Validate uses the checker within one
  // expression.
  const ItemsStaticData& d_;
  std::vector<std::string> problems_;
};

// Both ends are included; a `last` below `first` adds nothing.
void AddRange(std::vector<int>& ids, int first, int last) {
  for (int id = first; id <= last; ++id) ids.push_back(id);
}

}  // namespace

// Texts compares this list with the Text rows at start-up, so an id the game begins to show must
// be added here, or its absence will go unnoticed until it is looked up.
std::vector<int> RequiredTextIds() {
  std::vector<int> ids;
  AddRange(ids, 0, 3);                                                   // player level hints
  for (int limit : {900, 1900, 2900, 3900, 4900}) ids.push_back(limit);  // level caps
  AddRange(ids, 1000, 1007);                                             // axe
  AddRange(ids, 1500, 1507);
  AddRange(ids, 2000, 2006);  // scythe
  AddRange(ids, 2500, 2504);
  AddRange(ids, 3000, 3006);  // pickaxe
  AddRange(ids, 3500, 3503);
  AddRange(ids, 4000, 4004);  // fishing rod
  AddRange(ids, 4500, 4502);
  AddRange(ids, 10030, 10035);  // reminders
  for (int id : {11000, 11001, 11010, 11011, 11020, 11021, 11040, 11041, 11042})
    ids.push_back(id);          // settings
  AddRange(ids, 11210, 11211);  // market lot
  // Each potion has a block of ten ids and uses the first three: 11320 to 11322, 11330 to 11332
  // and 11340 to 11342.
  for (int potion = 0; potion < 3; ++potion)
    AddRange(ids, 11320 + 10 * potion, 11322 + 10 * potion);
  AddRange(ids, 11400, 11407);  // raids window
  ids.push_back(11450);         // huntsmans
  AddRange(ids, 11501, 11506);  // map
  AddRange(ids, 20000, 20004);  // building names
  AddRange(ids, 20010, 20013);
  return ids;
}

// Returns an empty vector when nothing is wrong. The checks use the rows by position and by ID, so
// this should run on loaded data before play reads it.
std::vector<std::string> Validate(const ItemsStaticData& data) {
  return Checker(data).Run();
}

}  // namespace korvanne
