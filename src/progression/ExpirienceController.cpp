/*
 * Experience changes enter through SetExp, which clamps the new value, stores it in the record and
 * has UpdateLVL work the level out from the LVL table. A level that rises is stored, announced and
 * passed on to UpdateUnlock, which opens instruments and elements for it. The clamp comes from
 * LevelLimits, whose caps grow with village buildings. The classes hold no state of their own:
 * they share the record and find each other through gm.
 */
#include "progression/ExpirienceController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/ItemMapper.h"
#include "farming/ElementsMapper.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "kit/Save.h"
#include "platform/Log.h"
#include "record/Data.h"
#include "services/Analytics.h"
#include "services/Sound.h"
#include "village/Village.h"

namespace korvanne {

namespace {
// The kind becomes an array index, so the readers and writers below test it first; otherwise at()
// would throw.
bool IsKind(ExperienceKind k) {
  const int i = static_cast<int>(k);
  return i >= 0 && i < Save::ExperienceCount;
}
}  // namespace

float ExpirienceController::GetExp(Experience kind) const {
  if (!IsKind(kind)) return 0.0f;
  return gm.Data.Record().Expiriences.at(static_cast<int>(kind));
}

int ExpirienceController::GetLVL(Experience kind) const {
  if (!IsKind(kind)) return 0;
  return std::max(0, gm.Data.Record().Levels.at(static_cast<int>(kind)));
}

void ExpirienceController::SetLVL(Experience kind, int value) {
  if (!IsKind(kind)) return;
  gm.Data.EditRecord().Levels.at(static_cast<int>(kind)) = value;
  MiningLVLCount.Invoke();
}

// One point short of what the level after the highest allowed one asks for, so clamped experience
// stops just before that level.
float ExpirienceController::ExpCap(Experience kind) const {
  return gm.ItemMapper.Data->GetLVLValue(gm.LevelLimits.GetMaxLVL(kind) + 1, kind) - 1.0f;
}

bool ExpirienceController::GetLimitetExp(Experience kind) const {
  return GetExp(kind) >= ExpCap(kind);
}

bool ExpirienceController::CheckMaxLVL(Experience kind) const {
  return GetLVL(kind) == gm.LevelLimits.GetMaxLVL(kind);
}

void ExpirienceController::SetExp(Experience kind, float value, bool add) {
  if (!IsKind(kind)) return;
  float v = add ? GetExp(kind) + value : value;
  // The clamped value must be stored before UpdateLVL, which reads it back from the record.
  // MiningExpCount fires last, when the level is already up to date.
  v = gm.LevelLimits.ClampExpirience(v, kind);
  gm.Data.EditRecord().Expiriences.at(static_cast<int>(kind)) = v;
  UpdateLVL(kind);
  MiningExpCount.Invoke();
}

void ExpirienceController::UpdateLVL(Experience kind) {
  if (!IsKind(kind)) return;
  const float exp = GetExp(kind);
  int lvl = 0;
  const auto& rows = gm.ItemMapper.Data->LVL;
  // Going down, each row that asks for more than exp overwrites lvl, so the lowest such row
  // decides. With rows asking 0, 10 and 30 and exp 12, only row 2 matches and lvl is 1.
  for (int j = static_cast<int>(rows.size()) - 1; j >= 0; --j)
    if (exp < static_cast<float>(rows[static_cast<size_t>(j)].GetLVL(kind))) lvl = j - 1;
  // Levels only rise here: a lower result leaves the stored level alone.
  if (GetLVL(kind) < lvl) {
    gm.Log().Info(std::string("Achieved LVL - ") + ExperienceName(kind) + " = " +
                  std::to_string(lvl));
    if (lvl >= 2) {
      gm.AudioController_.PlayLevelUp();
      gm.Presentation.LevelUp(kind);
    }
    // Stored before UpdateUnlock, which reads the levels from the record.
    SetLVL(kind, lvl);
    gm.Analytics_.Level(lvl);
    gm.UnlockProgress.UpdateUnlock();
  }
  gm.Presentation.CheckNotification(lvl, kind);
}

int LevelLimits::GetMaxLVL(ExperienceKind kind) const {
  if (!IsKind(kind)) return 0;
  // The kind's number doubles as the Building number, so the two enums must stay aligned. Building
  // level 0 allows level 5, and level 3 allows 20.
  return 5 * gm.VillageStatic.GetLevel(static_cast<Building>(static_cast<int>(kind))) + 5;
}

int LevelLimits::ClampLvl(int lvl, ExperienceKind kind) const {
  return std::clamp(lvl, 0, GetMaxLVL(kind));
}

float LevelLimits::ClampExpirience(float exp, ExperienceKind kind) {
  const float cap = gm.ExpirienceController.ExpCap(kind);
  if (exp >= cap) gm.Presentation.LimitNotification(kind);
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not permit.
  return std::clamp(exp, 0.0f, std::max(0.0f, cap));
}

void UnlockProgress::UpdateUnlock() {
  auto& ec = gm.ExpirienceController;
  auto& mapper = gm.ElementsMapper;
  // Every row is applied again on each call, with row.ID as the level needed. For the player, the
  // last row reached in table order wins.
  for (const auto& row : gm.ItemMapper.Data->Unlock) {
    if (ec.GetLVL(ExperienceKind::Player) >= row.ID) mapper.PlayerInstrumentUnlock = row.PlayerLVL;
    if (ec.GetLVL(ExperienceKind::Axe) >= row.ID) mapper.SetUnLocked(row.AxeLVL);
    if (ec.GetLVL(ExperienceKind::Scythe) >= row.ID) mapper.SetUnLocked(row.ScytheLVL);
    if (ec.GetLVL(ExperienceKind::Pickaxe) >= row.ID) mapper.SetUnLocked(row.PickaxeLVL);
    if (ec.GetLVL(ExperienceKind::Fishrod) >= row.ID) mapper.SetUnLocked(row.FishrodLVL);
  }
  gm.Presentation.UpdateMininngButtons();
}

BuildingUnlock UnlockProgress::UnlockRequirement(Building building) {
  switch (building) {
    case Building::Houses:
      return {ExperienceKind::Player, 4};
    case Building::Sawmill:
      return {ExperienceKind::Axe, 1};
    case Building::Herbalist:
      return {ExperienceKind::Scythe, 4};
    case Building::Quarry:
      return {ExperienceKind::Pickaxe, 4};
    case Building::Fishery:
      return {ExperienceKind::Fishrod, 4};
    case Building::Alchemy:
    case Building::Market:
    case Building::Raids:
    case Building::Huntsmans:
      // The default is player level 0, which GetLVL never goes below, so these are open from the
      // start.
      return {};
  }
  return {ExperienceKind::Player, std::numeric_limits<int>::max()};  // no such building
}

bool UnlockProgress::CheckUnlockBuilding_(Building building) const {
  const BuildingUnlock need = UnlockRequirement(building);
  return gm.ExpirienceController.GetLVL(need.kind) >= need.level;
}

}  // namespace korvanne
