#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Save.h"

namespace korvanne {

class GameManager;

// The rival list.
class Enemies {
 public:
  explicit Enemies(GameManager& gm) : gm(gm) {}
  std::vector<Enemy> BuildEmpty() { return std::vector<Enemy>(9); }
  void SetPlayerPoints(const std::string&, int64_t) {}
  bool IsDefaultExist() const { return false; }
  void Load() {}
  void RefreshEnemies(bool) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class GameServicesManager {
 public:
  explicit GameServicesManager(GameManager& gm) : gm(gm) {}
  void Initialize(bool) {}
  void Auth(std::function<void(bool)>) {}
  bool IsAuthenticated() const { return false; }
  void ReadSaveData(const std::string&,
                    std::function<void(int, const std::vector<uint8_t>*)>) {}
  void WriteSaveData(const std::vector<uint8_t>&) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
