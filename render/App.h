#pragma once
// The game window: one game, its SDL window with a GL 3.3 context, the scene and view drawing,
// the engine loop (start, resume, frames, pause on minimise, save on quit).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Options.h"

namespace korvanne {
class GameManager;
}

namespace korvanne::render {

// What the scripted smoke run reaches of the window.
class SmokeHost {
 public:
  virtual ~SmokeHost() = default;
  virtual GameManager& Game() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The last drawn frame, top-down RGB rows.
  virtual std::vector<uint8_t> Pixels() = 0;
  virtual bool SavePng(const std::string& path) = 0;
  // The game's pointer, as the mouse drives it: screen point with origin bottom-left.
  virtual void Pointer(glm::vec2 screen, bool held) = 0;
};

// Runs the game until the player quits; the process exit code.
int RunGame(const Options& options);

// Writes top-down RGB rows as a PNG; false with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

}  // namespace korvanne::render
