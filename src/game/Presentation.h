#pragma once
// What the rules tell the views and the camera, at the points the rules name. The rules sit below
// ui/ and never include it; these calls are defined beside the game's assembly
// (core/Presentation.cpp), which sees both sides, so a view can change without rebuilding the
// rules. Each call says which view it reaches.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "kit/Resources.h"

namespace korvanne {

class Camera;
class GameManager;

class Presentation {
 public:
  explicit Presentation(GameManager& gm) : gm(gm) {}

  // The camera (Navigation).
  void VillageView();
  void GameView();
  void MapView(glm::vec3 offset);
  void StartMove();
  void CameraOffset(glm::vec3 offset, bool add);
  korvanne::Camera* Camera() const;  // null before the scene has one

  // The village template (VillageControll) and its building markers (VillageButtons).
  void VillageBuilt();  // VillageControll.Setup
  void UpdateClikers();
  void SetupVillageButtons();  // VillageButtons.Setup

  // The interface groups and windows (UI).
  void NoEnergy();                                // VillageUI
  void CartFull();                                // GameUI
  void ChestFull();                               // GameUI
  void ChestEnded(ChestEnding how);               // Toasts
  void AddResources(const Resources& resources);  // ResourceMinedForm
  void LevelUp(ExperienceKind kind);              // MiningButtons
  void UpdateMininngButtons();                    // MiningButtons
  void UpdateMinngButtons();                      // UI
  // The panel that shows what `chests` opened chests held.
  void ChestOpened(const Resources& resources, int chests);
  void TradeSuccesfull(int id, const Resources& product);
  void AchievementsUnlocked(const std::vector<size_t>& indices);  // Toasts

  // Hints and summaries (Notifications, NotificationsControll).
  void DiscardTutorial();
  void IdleMiningForm();
  void Complete(const Resources& resources);
  void CheckNotification(int level, ExperienceKind kind);
  void LimitNotification(ExperienceKind kind);

 private:
  GameManager& gm;
};

}  // namespace korvanne
