#pragma once
// A headless game on fake services, made once per fuzzer process.
#include <memory>

#include "game/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne::fuzz {

struct Game {
  FakeClock clock;
  MemoryPreferences prefs;
  Log log;
  SeededRandom random{1}, cosmetic{2};
  std::unique_ptr<GameManager> gm;
  Game() {
    Platform p;
    p.clock = &clock;
    p.prefs = &prefs;
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = KORVANNE_SOURCE_ASSETS;
    gm = std::make_unique<GameManager>(p);
    gm->Constants.Setup();
  }
};

}  // namespace korvanne::fuzz
