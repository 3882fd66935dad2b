#pragma once
// The game window: one game, its SDL window with a GL 3.3 context, the scene and view drawing,
// the engine loop (start, resume, frames, pause on minimise, save on quit).
#include <chrono>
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

class FramePacer;
class LayoutLog;
class PassCounts;
class RenderScale;
class Views;

// What a frame driver (a scripted run, a bench) reaches of the window.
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
  // Keys from the display server go to the window.
  virtual void RaiseWindow() = 0;
  // Something the player did that the pacer cannot see as an event: the full rate comes back.
  virtual void NoteActivity() = 0;
  virtual const FramePacer& Pacer() const = 0;
  virtual const RenderScale& Scaling() const = 0;
  // How long the first frame took to show (mostly the driver building its programs).
  virtual double FirstFrameMs() const = 0;
  // One more frame of play drawn and presented at once, outside the loop; the scene's and the
  // interface's passes are counted into `counts` when given.
  virtual void PlayFrame(float dt, PassCounts* counts = nullptr) = 0;
  // A frame that only clears the window and presents it: what no frame can beat.
  virtual void PresentClear() = 0;
};

// Drives the game's frames from outside the player's hands: a scripted run, a bench, a
// screenshot. The loop calls it around each frame.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // Frames run back to back (no vsync, no cap, no idle pacing), as a scripted or timed run wants.
  virtual bool Timed() const { return true; }
  // Once the game has started, before the first frame.
  virtual void Begin(SmokeHost& host) = 0;
  // Before each frame, with the frame time measured (it may set a fixed one); false ends the run.
  virtual bool BeforeFrame(float& dt) = 0;
  // After the frame is laid out and drawn (when `drawn`), before it is presented.
  virtual void AfterDraw(bool /*drawn*/) {}
  // After it is presented; `start` is when its work began. False ends the run.
  virtual bool AfterPresent(std::chrono::steady_clock::time_point /*start*/) { return true; }
  // Once the loop is over, with the window still open: the process's exit code. The driver
  // lets go of the host here; the window closes after.
  virtual int End() { return 0; }
};

// What a frame leaves the loop to do before the next one.
struct FrameOutcome {
  bool running = true;
  // The next frame is due then; meanwhile the loop sleeps, or waits in the event queue when
  // `wakeOnEvent` (idle or minimised: an input ends the wait at once).
  std::chrono::steady_clock::time_point until{};
  bool wakeOnEvent = false;
};

// The game in its window, one frame at a time: a desktop loop calls Frame and Wait until the
// game stops; a browser calls Frame from its own animation callback.
class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // One frame: input, the game's update, the drawing, presenting it and when the next is due.
  virtual FrameOutcome Frame() = 0;
  virtual void Wait(const FrameOutcome& outcome) = 0;
  // Ends the driver's run, saves and closes the window: the process's exit code.
  virtual int Finish() = 0;
};

// Opens the window and starts the game under `driver` (none: the player plays; it must outlive
// the window). Null with a message on standard error and `exitCode` set when it cannot.
std::unique_ptr<GameWindow> OpenGame(const Options& options, FrameDriver* driver, int& exitCode);

// Runs the game until the player quits (or the driver ends the run); the process exit code.
// Without a driver, --screenshot drives the frames.
int RunGame(const Options& options, FrameDriver* driver = nullptr);

// Writes top-down RGB rows as a PNG; false with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

}  // namespace korvanne::render
