#pragma once
// The element registry: element templates by id, and which instruments and element ids the
// player's levels have unlocked. The unlock state is rebuilt from the levels, never stored.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "farming/SceneData.h"

namespace korvanne {

class GameManager;

struct ElementObject {
  std::string Name;
  int ID = 0;
  std::optional<ElementTemplate> Element;  // none: a row without a template yet
};

class ElementsMapper {
 public:
  explicit ElementsMapper(GameManager& gm) : gm(gm) {}

  int PlayerInstrumentUnlock = 0;
  int AxeMinedUnlocked = 0;
  int ScytheMinedUnlocked = 0;
  int PickaxeMinedUnlocked = 0;
  int FishrodMinedUnlocked = 0;
  std::vector<ElementObject> Elements;

  // The template of the first entry with this id; null when there is none.
  const ElementTemplate* GetElement(int id) const;
  bool GetUnLocked(int id) const;
  int GetUnLocked(ExperienceKind instrument) const;
  void SetUnLocked(int id);
  bool CheckUnlockedInstrument(ExperienceKind instrument) const;
  void SetUnLockedInstrument(int id) { PlayerInstrumentUnlock = id; }
  void LockAll();

  // Registry maintenance against the static data (ids and names); not used in play.
  static void AddObjects(std::vector<ElementObject>& mapper,
                         const std::vector<std::pair<int, std::string>>& mapperStatic);
  void UpdateObjects();
  void SortArrayByID();
  void SortArrayByName();

 private:
  GameManager& gm;
};

}  // namespace korvanne
