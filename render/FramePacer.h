#pragma once
// How often the window draws. While the player plays it keeps the chosen frame rate; a few
// seconds after the last input, with nothing moving that the player waits to see, it wakes a
// few times a second, and draws only when what it would draw has changed. The game's logic
// still advances in steps no longer than a frame at the chosen rate, so an idle hour plays out
// as it would at the full rate. No SDL here: the window feeds it times and events, so it is
// tested with a clock of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvanne {
class GameManager;
}

namespace korvanne::render {

// Whether the game shows something the player waits to see move: a run, a camera move, the
// loading screen, a toast, or a countdown (a boost, a brew, a craft, the next energy) in its
// last minute, which is watched to the second. Then the pacer keeps the full rate.
bool GameMovesFast(GameManager& gm);

// The setting's stored index; a missing key reads 0, the default.
enum class PowerSaving { On = 0, OnBattery = 1, Off = 2 };
constexpr int kPowerSavingChoices = 3;
PowerSaving PowerSavingFromIndex(int index);

class FramePacer {
 public:
  static constexpr double kIdleAfter = 4.0;  // seconds without input
  static constexpr double kIdleFps = 8.0;

  struct State {
    bool busy = false;       // a run, a camera move, the loading screen, a short countdown
    bool focused = true;     // the window has the keyboard and is not covered
    bool onBattery = false;  // matters only for PowerSaving::OnBattery
  };

  void SetMode(PowerSaving mode) { mode_ = mode; }
  PowerSaving Mode() const { return mode_; }
  // Whether power saving applies now under the setting.
  bool Enabled(bool onBattery) const {
    return mode_ == PowerSaving::On || (mode_ == PowerSaving::OnBattery && onBattery);
  }
  // Any input or window event: full rate from `now`, and the next frame is drawn.
  void Activity(double now) {
    lastActivity_ = now;
    forceDraw_ = true;
  }
  // Whether the window runs at the idle rate at `now`.
  bool Idle(double now, const State& s) const;
  // Seconds from one frame's start to the next's.
  double Interval(double now, const State& s, int fullFps) const;
  // The logic steps for `elapsed` seconds of play, none longer than a frame at `fullFps`: one
  // step at the full rate, several after an idle wait. As the loop always has, no more than a
  // quarter second is played in one go.
  static std::vector<float> Steps(double elapsed, int fullFps);
  // Whether to draw a frame whose content hashes to `signature`: always at the full rate, when
  // it changed (or an event asked for one) at the idle rate. Counts the frames drawn.
  bool ShouldDraw(uint64_t signature, bool idle);
  // Forgets the last frame drawn, as when the window's contents are lost.
  void Invalidate() { forceDraw_ = true; }
  uint64_t FramesDrawn() const { return drawn_; }
  uint64_t Wakes() const { return wakes_; }

 private:
  PowerSaving mode_ = PowerSaving::On;
  double lastActivity_ = 0;
  bool forceDraw_ = true;
  uint64_t lastSignature_ = 0;
  uint64_t drawn_ = 0, wakes_ = 0;
};

// A 64-bit hash of what a frame draws, fed piece by piece.
class FrameHash {
 public:
  void Add(const void* data, size_t bytes);
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace korvanne::render
