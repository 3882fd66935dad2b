#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace korvanne {

class GameManager;

// The hint view.
class Notifications {
 public:
  void DiscardTutorial() {}
  void FarmEndForm() {}
};

class LoadingScreen {
 public:
  bool active = false;
  void ShowScreen(float) {}
};

// The settings panel.
class Settings {
 public:
  explicit Settings(GameManager& gm) : gm(gm) {}
  void SetAutoLanguage() {}
  void UpdateSettings() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class VillageUI {
 public:
  void NoEnergy() {}
};

class GameUI {
 public:
  void CartFull() {}
  void ChestFull() {}
};

class ResourceMinedForm {
 public:
  void AddResources(const std::vector<float>&) {}
};

// The window layer.
class UI {
 public:
  explicit UI(GameManager& gm) : Settings(gm), gm(gm) {}
  korvanne::Notifications Notifications;
  LoadingScreen Preloader;
  korvanne::Settings Settings;
  korvanne::VillageUI VillageUI;
  korvanne::GameUI GameUI;
  korvanne::ResourceMinedForm ResourceMinedForm;
  void Initiate() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class VillageControll {
 public:
  void UpdateClikers() {}
};

class NotificationsControll {
 public:
  explicit NotificationsControll(GameManager& gm) : gm(gm) {}
  void Setup() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class MaxFPS {};

}  // namespace korvanne
