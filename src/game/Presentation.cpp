/*
 * Forwards each call from the rules to the view, camera or notification object that handles it. It
 * keeps no state and makes no decisions: arguments pass through unchanged, and the target is
 * reached through the game at the moment of the call.
 */
#include "game/Presentation.h"

#include "farming/Location.h"
#include "game/GameManager.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

namespace korvanne {

void Presentation::VillageView() {
  gm.Navigation_.VillageView();
}
void Presentation::GameView() {
  gm.Navigation_.GameView();
}
void Presentation::MapView(glm::vec3 offset) {
  gm.Navigation_.MapView(offset);
}
void Presentation::StartMove() {
  gm.Navigation_.StartMove();
}
void Presentation::CameraOffset(glm::vec3 offset, bool add) {
  gm.Navigation_.CameraOffset(offset, add);
}
// The pointer is borrowed from Navigation; callers must not delete it.
korvanne::Camera* Presentation::Camera() const {
  return gm.Navigation_.Camera;
}

void Presentation::VillageBuilt() {
  gm.LocationControll_.VillageControll.Setup();
}
void Presentation::UpdateClikers() {
  gm.LocationControll_.VillageControll.UpdateClikers();
}
// Sets up the markers alone, where VillageBuilt calls Setup on the template that holds them.
void Presentation::SetupVillageButtons() {
  gm.LocationControll_.VillageControll.VillageButtons.Setup();
}

void Presentation::NoEnergy() {
  gm.UI_.VillageUI.NoEnergy();
}
void Presentation::CartFull() {
  gm.UI_.GameUI.CartFull();
}
void Presentation::ChestFull() {
  gm.UI_.GameUI.ChestFull();
}
void Presentation::AchievementsUnlocked(const std::vector<size_t>& indices) {
  gm.UI_.AchievementsUnlocked(indices);
}
void Presentation::ChestEnded(ChestEnding how) {
  gm.UI_.GameUI.ChestEnded(how);
}
void Presentation::AddResources(const Resources& resources) {
  gm.UI_.ResourceMinedForm.AddResources(resources);
}
void Presentation::LevelUp(ExperienceKind kind) {
  gm.UI_.MiningButtons.LevelUp(kind);
}
void Presentation::UpdateMininngButtons() {
  gm.UI_.MiningButtons.UpdateMininngButtons();
}
// Differs from UpdateMininngButtons by a few letters but calls UI itself, so a slip in the name
// still compiles and reaches another object.
void Presentation::UpdateMinngButtons() {
  gm.UI_.UpdateMinngButtons();
}
void Presentation::ChestOpened(const Resources& resources, int chests) {
  gm.UI_.OpenChestOpened(resources, chests);
}
void Presentation::TradeSuccesfull(int id, const Resources& product) {
  gm.UI_.TradeSuccesfull(id, product);
}

void Presentation::DiscardTutorial() {
  gm.UI_.Notifications.DiscardTutorial();
}
// OfflineTicks calls this after filling LastOffline and before OfflineContainerCount fires.
void Presentation::IdleMiningForm() {
  gm.UI_.Notifications.IdleMiningForm();
}
void Presentation::Complete(const Resources& resources) {
  gm.UI_.Notifications.Complete(resources);
}
// This and LimitNotification go to NotificationsControll, not to the Notifications of the UI used
// above.
void Presentation::CheckNotification(int level, ExperienceKind kind) {
  gm.NotificationsControll.CheckNotification(level, kind);
}
void Presentation::LimitNotification(ExperienceKind kind) {
  gm.NotificationsControll.LimitNotification(kind);
}

}  // namespace korvanne
