/*
 * Runs the lock game of a chest met while farming, and builds the object it runs on. Click shows
 * the panel, TryOpen passes a chosen lock to SelectLock, and the third attempt that gets through
 * calls Open, which counts the chest at the huntsmans. A failed attempt ends in Jam, an abandoned
 * game in LeaveBehind. Progress lives in unlockID and the flags isOpened, stored_, ended_ and
 * left_, which InPlay and StateName read back.
 */
#include "farming/Chests.h"

#include <algorithm>
#include <string>

#include "farming/Location.h"
#include "farming/SceneData.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "services/Analytics.h"
#include "village/Village.h"

namespace korvanne {

void ElementChestLock::TryOpen(int lockId) {
  if (Chest) Chest->SelectLock(lockId);
}

// Forms are matched by pointer and unset ones are skipped, so one shape of the lock shows at a
// time.
void ElementChestLock::Activate(SceneObject* form) {
  for (SceneObject* f : {LockedForm, OpenedForm, OpenedLockPickForm, ClosedForm})
    if (f) f->SetActive(f == form);
}

void ElementChestLock::Lock() {
  State = LockerState::Locked;
  Activate(LockedForm);
}
void ElementChestLock::Open() {
  State = LockerState::Opened;
  Activate(OpenedForm);
}
void ElementChestLock::OpenWithLockpick() {
  State = LockerState::Opened;
  Activate(OpenedLockPickForm);
}
void ElementChestLock::Close() {
  State = LockerState::Closed;
  Activate(ClosedForm);
}

// The roll runs from 0 to 99 and a roll equal to Chance keeps the chest: 100 always keeps it, 30
// removes it from 31 up. A removed chest returns before its locks and id are set.
void ElementChest::Initialize(int chestId) {
  const int r = gm.Random().Range(0, 100);
  if (Chance < r) {
    gameObject->SetActive(false);
    return;
  }
  if (CanvasForm) CanvasForm->SetActive(false);
  for (auto* l : Locks) l->Lock();
  id = chestId;
}

void ElementChest::Click() {
  // A held pointer calls Click frame after frame; this keeps the start trigger from firing again.
  if (isOpened) return;
  if (gm.Energy.ChestCapacityCurrent >= gm.Energy.ChestCapacityMax()) {
    // isOpened is still false here, so a refused chest can be clicked again once there is room.
    gm.Presentation.ChestFull();
    return;
  }
  if (Anim) Anim->SetTrigger("Start");
  isOpened = true;
  if (CanvasForm) CanvasForm->SetActive(true);
}

void ElementChest::SelectLock(int lockId) {
  // Only a chest whose game is running takes attempts, and only on its own locks.
  if (!isOpened || stored_ || lockId < 0 || lockId >= static_cast<int>(Locks.size())) return;
  if (Locks[lockId]->State != LockerState::Locked) return;
  // Click checked for room too, but another chest may have been stored since.
  if (gm.Energy.ChestCapacityCurrent >= gm.Energy.ChestCapacityMax()) {
    Jam(ChestEnding::NoRoom);
    return;
  }
  // isCorrect advances unlockID on failure as well, so a lock opened through UseKey still counts
  // as one of the three attempts.
  if (isCorrect()) {
    Locks[lockId]->Open();
  } else if (gm.HuntsmansStatic.UseKey(0)) {
    Locks[lockId]->OpenWithLockpick();
  } else {
    Jam(ChestEnding::NoLockPick);
    return;
  }
  // unlockID goes from 2 to 3 on the third attempt, whichever lock it was made on.
  if (unlockID > 2) Open();
}

// The chance depends on the attempt, not on the lock: with the default 70, 50, 100 a roll of 60
// wins the first attempt and loses the second, and the third cannot lose. The min keeps the index
// inside the array.
bool ElementChest::isCorrect() {
  const int r = gm.Random().Range(0, 100);
  const float chance = UnlockChance[static_cast<size_t>(std::min(unlockID, 2))];
  unlockID += 1;
  return chance >= static_cast<float>(r);
}

void ElementChest::SelectFail() {
  for (auto* l : Locks) l->Close();
  if (Anim) Anim->SetTrigger("Close");
  ended_ = true;
}

void ElementChest::Jam(ChestEnding why) {
  // Read before SelectFail sets ended_, so an ending that was already announced is not announced
  // twice.
  const bool first = !ended_;
  SelectFail();
  if (first) gm.Presentation.ChestEnded(why);
}

void ElementChest::LeaveBehind() {
  if (!InPlay()) return;
  ended_ = left_ = true;
  gm.Presentation.ChestEnded(ChestEnding::LeftBehind);
}

void ElementChest::Open() {
  stored_ = true;
  gm.Energy.ChestCapacityCurrent += 1;
  auto& huntsmans = gm.Data.EditRecord().Huntsmans;
  if (!huntsmans.empty()) {
    // Level 2 counts the chest in record 3. With four records, level 3 asks for record 4 and is
    // clamped to 3, with a warning.
    const int tier = gm.VillageStatic.GetLevel(Building::Huntsmans) + 1;
    const int last = static_cast<int>(huntsmans.size()) - 1;
    if (tier > last)
      gm.Log().Warning("Chest tier " + std::to_string(tier) + " beyond the last huntsman record; " +
                       "stored at tier " + std::to_string(last));
    huntsmans[static_cast<size_t>(std::clamp(tier, 0, last))].Chests += 1;
  }
  gm.Analytics_.ChestsGetted();
  if (Anim) Anim->SetTrigger("Open");
  gm.Presentation.ChestEnded(ChestEnding::Stored);
}

// The order matters: a stored or left chest still has isOpened set, so those flags are tested
// first. A jam is recognised by a closed lock, since SelectFail closes them all.
const char* ElementChest::StateName() const {
  if (!gameObject->activeSelf) return "removed";
  if (stored_) return "stored";
  if (left_) return "left behind";
  if (isOpened) {
    for (auto* l : Locks)
      if (l->State == LockerState::Closed) return "jammed";
    return "open";
  }
  return "locked";
}

SceneObject& CreateChestObject(GameManager& gm, SceneObject* parent) {
  const ChestTemplate& t = gm.LocationHolder.Chest;
  SceneObject& obj = gm.Scene.Create("Chest", parent);
  obj.model = t.model;
  obj.collider = SphereCollider{glm::vec3(0.0f, t.radius, 0.0f), t.radius, true};
  obj.animator.emplace();
  auto& chest = obj.AddComponent<ElementChest>(gm);
  chest.Chance = t.Chance;
  chest.Anim = &*obj.animator;
  SceneObject& canvas = gm.Scene.Create("LockPanel", &obj);
  canvas.model = "lock_panel";
  canvas.transform.localPosition = {0.0f, 2.2f, 0.0f};
  chest.CanvasForm = &canvas;
  for (int i = 0; i < 3; ++i) {
    SceneObject& lockObj = gm.Scene.Create("Lock " + std::to_string(i), &canvas);
    lockObj.transform.localPosition = {(static_cast<float>(i) - 1.0f) * 0.8f, 0.0f, 0.0f};
    auto& lock = lockObj.AddComponent<ElementChestLock>();
    lock.Chest = &chest;
    lock.index = i;
    auto form = [&](const char* name) {
      SceneObject& f = gm.Scene.Create(name, &lockObj);
      f.model = std::string("lock_") + name;
      return &f;
    };
    lock.LockedForm = form("locked");
    lock.OpenedForm = form("opened");
    lock.OpenedLockPickForm = form("opened_lockpick");
    lock.ClosedForm = form("closed");
    // Must follow the four form assignments, because Activate can only hide forms it already
    // knows.
    lock.Lock();
    chest.Locks.push_back(&lock);
  }
  return obj;
}

}  // namespace korvanne
