#pragma once
// Chests on the locations and their three-lock game. A chest whose three locks open is stored
// at the huntsmans, to be opened in the village.
#include <array>
#include <vector>

#include "data/Enums.h"
#include "platform/Scene.h"

namespace korvanne {

class GameManager;
class ElementChest;

enum class LockerState : int { Locked = 0, Opened = 1, Closed = 2 };

class ElementChestLock : public Component {
 public:
  ElementChest* Chest = nullptr;
  int index = 0;  // its place on the panel; its button tries this lock
  SceneObject* LockedForm = nullptr;
  SceneObject* OpenedForm = nullptr;
  SceneObject* OpenedLockPickForm = nullptr;
  SceneObject* ClosedForm = nullptr;
  LockerState State = LockerState::Locked;

  void TryOpen(int id);
  void Lock();
  void Open();
  void OpenWithLockpick();
  void Close();
  void Activate(SceneObject* form);
};

class ElementChest : public Component {
 public:
  using LockerState = korvanne::LockerState;
  explicit ElementChest(GameManager& gm) : gm(gm) {}

  int Chance = 100;
  SceneObject* CanvasForm = nullptr;
  std::vector<ElementChestLock*> Locks;
  Animator* Anim = nullptr;
  std::array<float, 3> UnlockChance{70.0f, 50.0f, 100.0f};
  int unlockID = 0;
  bool isOpened = false;
  int id = 0;

  void Initialize(int id);
  void Click();
  void SelectLock(int id);
  void SelectFail();
  bool isCorrect();
  void Open();

  // The run ends or leaves the chest with its game unfinished: it is lost, and the player is
  // told so. Does nothing to a chest not in play.
  void LeaveBehind();

  // Stored, jammed, left behind, in play or untouched; for the console and the renderer.
  const char* StateName() const;
  bool Stored() const { return stored_; }
  // Its lock game has started and not ended: the panel waits for the player.
  bool InPlay() const { return isOpened && !stored_ && !ended_; }

 private:
  void Jam(ChestEnding why);
  GameManager& gm;
  bool stored_ = false;
  bool ended_ = false;  // jammed or left behind
  bool left_ = false;
};

// Builds a chest object with its panel, three locks and their four forms.
SceneObject& CreateChestObject(GameManager& gm, SceneObject* parent);

}  // namespace korvanne
