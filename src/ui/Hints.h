#pragma once
// What a new level brings: the hint each experience kind shows at a level, and the one it shows
// when it reaches its cap. Each hint is shown once per record; the keys of those already shown
// are kept in the record.
#include <string>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

// A sprite of the scene's icon holders: an instrument's set (by experience kind, sprites by level
// band) or an instrument's element set (sprites by element, in the order they unlock).
struct HintIcon {
  bool element = false;
  int set = 0;  // experience kind for instrument sets; instrument - 1 for element sets
  int sprite = 0;
  bool operator==(const HintIcon&) const = default;
};

struct HintRow {
  int level = 0;
  int text = 0;  // text id
  HintIcon icon;
};

// The level hints of a kind, by ascending level. The player's level 1 starts the tutorial
// instead and has no row.
const std::vector<HintRow>& LevelHints(ExperienceKind kind);
// The hint shown once when the kind's experience first reaches its cap (level is unused).
HintRow CapHint(ExperienceKind kind);

// Keys in the record's list of hints already shown.
std::string LevelHintKey(ExperienceKind kind, int level);  // "Axe - 5"
std::string CapHintKey(ExperienceKind kind);               // "Axe - "

// How many sprites the scene's icon holders have: one per five levels up to the highest level
// for each instrument set, one per element for each element set.
struct HintIconHolders {
  int instrumentSprites[5] = {};
  int elementSprites[4] = {};
  bool Has(const HintIcon& icon) const;
};

}  // namespace korvanne
