#pragma once
#include <string>

namespace korvanne {

class GameManager;

class Analytics {
 public:
  explicit Analytics(GameManager& gm) : gm(gm) {}
  void Initialize() {}
  void SetUserId(const std::string&) {}
  void SessionStart() {}
  void LevelStart(const std::string&) {}
  void LevelEnd(const std::string&, bool) {}
  void RunStart() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class AndroidNotifications {
 public:
  explicit AndroidNotifications(GameManager& gm) : gm(gm) {}
  void CreateNotifications() {}
  void Setup() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class SoundController {};
class AudioController {};

}  // namespace korvanne
