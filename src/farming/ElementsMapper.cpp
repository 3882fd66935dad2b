/*
 * Answers which elements exist and which of them the player may meet. Ids are split into blocks of
 * one hundred per instrument, and for each block a single number holds the highest open id, so a
 * check is one comparison. Spawners use both halves: the open limit to draw an id, then GetElement
 * for its template. The remaining methods bring the list in line with the static data and sort it.
 */
#include "farming/ElementsMapper.h"

#include <algorithm>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "platform/Log.h"

namespace korvanne {

// The first entry with the id decides, even when it has no template. The pointer leads into
// Elements, so adding, erasing or sorting entries can invalidate it.
const ElementTemplate* ElementsMapper::GetElement(int id) const {
  for (const auto& e : Elements)
    if (e.ID == id) return e.Element ? &*e.Element : nullptr;
  return nullptr;
}

// Tested from the top block down, so each line only sees ids below the previous bound. With
// PickaxeMinedUnlocked at 204, id 204 is open and 205 is not.
bool ElementsMapper::GetUnLocked(int id) const {
  if (id >= 300) return FishrodMinedUnlocked >= id;
  if (id >= 200) return PickaxeMinedUnlocked >= id;
  if (id >= 100) return ScytheMinedUnlocked >= id;
  if (id >= 0) return AxeMinedUnlocked >= id;
  return false;
}

int ElementsMapper::GetUnLocked(ExperienceKind instrument) const {
  switch (instrument) {
    case ExperienceKind::Axe:
      return AxeMinedUnlocked;
    case ExperienceKind::Scythe:
      return ScytheMinedUnlocked;
    case ExperienceKind::Pickaxe:
      return PickaxeMinedUnlocked;
    case ExperienceKind::Fishrod:
      return FishrodMinedUnlocked;
    default:
      break;
  }
  gm.Log().Warning("Wrong unlock getted");
  return 0;
}

// Overwrites the limit rather than raising it, so a lower id closes the ones above it. Negative
// ids change nothing.
void ElementsMapper::SetUnLocked(int id) {
  if (id >= 300)
    FishrodMinedUnlocked = id;
  else if (id >= 200)
    PickaxeMinedUnlocked = id;
  else if (id >= 100)
    ScytheMinedUnlocked = id;
  else if (id >= 0)
    AxeMinedUnlocked = id;
}

bool ElementsMapper::CheckUnlockedInstrument(ExperienceKind instrument) const {
  const int i = static_cast<int>(instrument);
  if (i < 1 || i > 4) return false;
  // Instrument 1 is available even at 0, instrument 2 needs at least 1, and instrument 4 needs 3.
  return PlayerInstrumentUnlock > i - 2;
}

// Zero still leaves element 0 and instrument 1 open, while the blocks from 100 up are shut.
void ElementsMapper::LockAll() {
  PlayerInstrumentUnlock = AxeMinedUnlocked = ScytheMinedUnlocked = PickaxeMinedUnlocked =
      FishrodMinedUnlocked = 0;
}

// Works in three passes: rename or append, drop ids the static data lacks, then drop duplicates.
// Entries that survive keep their templates.
void ElementsMapper::AddObjects(std::vector<ElementObject>& mapper,
                                const std::vector<std::pair<int, std::string>>& mapperStatic) {
  for (const auto& [id, name] : mapperStatic) {
    auto it = std::find_if(mapper.begin(), mapper.end(),
                           [id = id](const ElementObject& e) { return e.ID == id; });
    if (it != mapper.end()) {
      it->ID = id;
      it->Name = name;
    } else {
      mapper.push_back(ElementObject{name, id, std::nullopt});
    }
  }
  // The index moves on only when nothing was erased, as erasing shifts the next entry into place.
  for (size_t i = 0; i < mapper.size();) {
    const int id = mapper[i].ID;
    const bool known = std::any_of(mapperStatic.begin(), mapperStatic.end(),
                                   [id](const auto& row) { return row.first == id; });
    if (known)
      ++i;
    else
      mapper.erase(mapper.begin() + static_cast<long>(i));
  }
  // Keeps the first of each id, which is the entry the rename pass updated.
  for (size_t i = 0; i < mapper.size(); ++i)
    for (size_t j = i + 1; j < mapper.size();) {
      if (mapper[j].ID == mapper[i].ID)
        mapper.erase(mapper.begin() + static_cast<long>(j));
      else
        ++j;
    }
}

void ElementsMapper::UpdateObjects() {
  std::vector<std::pair<int, std::string>> rows;
  // Each id by the name its first row gives (the document's first row wins).
  const ItemsStaticData& d = *gm.ItemMapper.Data;
  // A repeated id would otherwise end with the name of its last row, since AddObjects renames on
  // each one.
  for (const auto& row : d.Elements) rows.emplace_back(row.ID, d.GetElement(row.ID)->Name);
  AddObjects(Elements, rows);
}

// Being stable, this keeps duplicates in order, so GetElement still finds the same entry for an
// id.
void ElementsMapper::SortArrayByID() {
  std::stable_sort(Elements.begin(), Elements.end(),
                   [](const ElementObject& a, const ElementObject& b) { return a.ID < b.ID; });
}

void ElementsMapper::SortArrayByName() {
  std::stable_sort(Elements.begin(), Elements.end(),
                   [](const ElementObject& a, const ElementObject& b) { return a.Name < b.Name; });
}

}  // namespace korvanne
