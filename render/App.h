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
class Hits;
}  // namespace korvanne

namespace korvanne::render {

class LayoutLog;
class Views;

// What the scripted runs (the smoke test, the click test) reach of the window.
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
  // The controls drawn in the last frame, where real clicks are aimed.
  virtual const Hits& Controls() const = 0;
  virtual const Views& Overlay() const = 0;
  // A drawable point (origin top-left) in the display server's screen coordinates.
  virtual glm::vec2 ToScreen(glm::vec2 drawable) const = 0;
  // Every frame's drawn texts, controls and panels go to `log` while it is set.
  virtual void KeepLayout(LayoutLog* log) = 0;
};

// Runs the game until the player quits; the process exit code.
int RunGame(const Options& options);

// Writes top-down RGB rows as a PNG; false with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

}  // namespace korvanne::render
