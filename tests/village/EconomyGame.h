#pragma once
// A headless game for the village, raid, alchemy and market tests: the test game with the
// advert and store test doubles plugged in, booted with no time away.
#include <memory>
#include <string>
#include <vector>

#include "game/TicksStatic.h"
#include "platform/Adverts.h"
#include "platform/Store.h"
#include "services/Analytics.h"
#include "support/TestGame.h"

namespace korvanne::test {

// A base of its own, so the doubles are built before the game and outlive it.
struct EconomyDoubles {
  TestAdvertService adverts;
  TestStoreService store;
};

struct EconomyGame : EconomyDoubles, TestGame {
  explicit EconomyGame(uint64_t seed = 1) : TestGame(Later{}, {.seed = seed}) {
    plugged.adverts = &adverts;
    plugged.store = &store;
    Make();
  }

  // Start-up, then a resume right after a pause stamped now: no offline credit.
  GameManager& BootNow() {
    game->Start();
    game->Data.SetPauseTime(clock.UtcNow());
    game->OnApplicationPause(false);
    capture.Clear();
    return *game;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game->TicksStatic.tick(1.0f);
  }
  void Give(ResourceType kind, float amount) { save().Resources[static_cast<int>(kind)] = amount; }
  void GiveAll(float amount) {
    for (auto& r : save().Resources) r = amount;
  }
  // Analytics events delivered since the last call, as their JSON records.
  std::vector<std::string> Events() {
    game->Analytics_.Poll();
    return game->Analytics_.Service().TakeDelivered();
  }
  int CountEvents(const std::string& name) {
    int n = 0;
    for (const auto& e : Events())
      if (e.find("\"" + name + "\"") != std::string::npos) ++n;
    return n;
  }
};

}  // namespace korvanne::test
