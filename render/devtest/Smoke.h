#pragma once
// A scripted run for the smoke test: loading screen, village, a farming run with cuts and a
// chest, back to the village and the run summary. Each stage leaves a screenshot and checks the
// views' state and loose pixel statistics of the picture.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "App.h"

namespace korvanne::render {

class Smoke {
 public:
  Smoke(SmokeHost& host, std::string dir);
  // The fixed frame time the script runs at, so a slow software renderer plays the same run.
  static constexpr float FrameTime = 0.1f;
  // Called before every game frame; false once the script is over.
  bool BeforeFrame();
  // Called after each frame is drawn (before the swap).
  void AfterDraw();
  int ExitCode() const { return failures_ == 0 && finished_ ? 0 : 1; }

 private:
  void Check(bool ok, const std::string& what);
  void Shot(const std::string& name);
  bool AimAtElement();
  bool AimAtChest();
  SmokeHost& host_;
  std::string dir_;
  std::ofstream report_;
  int stage_ = 0;
  int frame_ = 0;  // frames in the current stage
  int total_ = 0;
  int failures_ = 0;
  bool finished_ = false;
  std::string pendingShot_;
  std::set<uint64_t> cut_;
  uint64_t target_ = 0;
  int cuts_ = 0;
  int shotIn_ = 0;
  bool chestDone_ = false;
};

}  // namespace korvanne::render
