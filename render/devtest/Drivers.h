#pragma once
// The developer's frame drivers: the scripted smoke run, the click test and the two benches,
// each playing the game in its window from korvanne-devtest.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "App.h"

namespace korvanne::render {

class ClickTest;
class Smoke;

class SmokeDriver final : public FrameDriver {
 public:
  explicit SmokeDriver(std::string dir);
  ~SmokeDriver() override;
  void Begin(SmokeHost& host) override;
  bool BeforeFrame(float& dt) override;
  void AfterDraw(bool drawn) override;
  int End() override;

 private:
  std::string dir_;
  std::unique_ptr<Smoke> smoke_;
};

class ClickDriver final : public FrameDriver {
 public:
  ClickDriver(std::string dir, int language);
  ~ClickDriver() override;
  void Begin(SmokeHost& host) override;
  bool BeforeFrame(float& dt) override;
  void AfterDraw(bool drawn) override;
  int End() override;

 private:
  std::string dir_;
  int language_ = 0;
  std::unique_ptr<ClickTest> clicks_;
};

// --bench-frames: uncapped, times `frames` frames of a farming run as a returning player plays
// it, then counts what a few more draw and times frames that only clear; prints the figures.
class FrameBench final : public FrameDriver {
 public:
  explicit FrameBench(int frames) : frames_(frames) {}
  void Begin(SmokeHost& host) override { host_ = &host; }
  bool BeforeFrame(float& dt) override;
  void AfterDraw(bool drawn) override;
  bool AfterPresent(std::chrono::steady_clock::time_point start) override;
  int End() override;

 private:
  SmokeHost* host_ = nullptr;
  int frames_ = 0;
  int frame_ = 0;
  bool measured_ = false;  // the frame under way is timed
  std::vector<double> ms_;
};

// --idle-bench: the village left alone, paced as the player's game is; prints the CPU time and
// the frames drawn over `seconds`, from a while after the last input.
class IdleBench final : public FrameDriver {
 public:
  explicit IdleBench(double seconds) : seconds_(seconds) {}
  bool Timed() const override { return false; }
  void Begin(SmokeHost& host) override { host_ = &host; }
  bool BeforeFrame(float& dt) override;

 private:
  static constexpr double kSettle = 10.0;
  SmokeHost* host_ = nullptr;
  double seconds_ = 0;
  int frame_ = 0;
  double from_ = -1, cpu_ = 0;
  uint64_t drawn_ = 0, wakes_ = 0;
};

}  // namespace korvanne::render
