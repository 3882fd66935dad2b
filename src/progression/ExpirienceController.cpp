#include "progression/ExpirienceController.h"

#include <algorithm>

#include "core/GameManager.h"

namespace korvanne {

int ExpirienceController::GetLVL(Experience kind) const {
  return std::max(0, gm.Data._save.Levels.at(static_cast<int>(kind)));
}

}  // namespace korvanne
