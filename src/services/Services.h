#pragma once
#include <string>

#include "services/Analytics.h"
#include "services/Sound.h"

namespace korvanne {

class GameManager;

class AndroidNotifications {
 public:
  explicit AndroidNotifications(GameManager& gm) : gm(gm) {}
  void CreateNotifications() {}
  void Setup() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
