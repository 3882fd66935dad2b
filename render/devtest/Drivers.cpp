#include "Drivers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>

#include "ClickTest.h"
#include "FramePacer.h"
#include "Gl.h"
#include "PassCounts.h"
#include "RenderScale.h"
#include "Smoke.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "ui/UI.h"

namespace korvanne::render {

namespace {

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the process has spent on the CPU, every thread of it (the software rasteriser's too).
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The figures are of a run as a returning player plays it, not under the start pages.
void SkipStartPages(GameManager& gm) {
  gm.UI_.Preloader.Click();
  gm.UI_.Notifications.DiscardTutorial();
}

struct Figures {
  double median, p95, p99;
};

Figures Percentiles(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto pct = [&](double p) {
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
  };
  return Figures{pct(0.5), pct(0.95), pct(0.99)};
}

}  // namespace

SmokeDriver::SmokeDriver(std::string dir) : dir_(std::move(dir)) {}
SmokeDriver::~SmokeDriver() = default;
void SmokeDriver::Begin(SmokeHost& host) {
  smoke_ = std::make_unique<Smoke>(host, dir_);
}
bool SmokeDriver::BeforeFrame(float& dt) {
  if (!smoke_->BeforeFrame()) return false;
  dt = Smoke::FrameTime;
  return true;
}
void SmokeDriver::AfterDraw(bool) {
  smoke_->AfterDraw();
}
int SmokeDriver::End() {
  const int code = smoke_ ? smoke_->ExitCode() : 1;
  smoke_.reset();
  return code;
}

ClickDriver::ClickDriver(std::string dir, int language)
    : dir_(std::move(dir)), language_(language) {}
ClickDriver::~ClickDriver() = default;
void ClickDriver::Begin(SmokeHost& host) {
  clicks_ = std::make_unique<ClickTest>(host, dir_, language_);
  host.RaiseWindow();  // keys go to the window under test
}
bool ClickDriver::BeforeFrame(float& dt) {
  if (!clicks_->BeforeFrame()) return false;
  dt = ClickTest::FrameTime;
  return true;
}
void ClickDriver::AfterDraw(bool) {
  clicks_->AfterDraw();
}
int ClickDriver::End() {
  const int code = clicks_ ? clicks_->ExitCode() : 1;
  clicks_.reset();  // it lets go of the window it recorded
  return code;
}

bool FrameBench::BeforeFrame(float&) {
  GameManager& gm = host_->Game();
  if (frame_ == 1) SkipStartPages(gm);
  if (frame_ == 12) gm.UI_.SwitchGameMode.StartGame();
  // The figures are of the run as played: timing starts once the loading screen has gone and
  // the run has begun (or after 600 frames, should no run start), so the fade and the first
  // frame's set-up do not count.
  measured_ = frame_ > 600 ||
              (!gm.UI_.Preloader.Form && gm.GameControll.Mode == GameControll::GameModes::Farming);
  ++frame_;
  return true;
}

void FrameBench::AfterDraw(bool drawn) {
  // The render scale judges the drawing itself, without the wait for the screen.
  if (drawn) glFinish();
}

bool FrameBench::AfterPresent(std::chrono::steady_clock::time_point start) {
  if (!measured_) return true;
  glFinish();  // the figure is the whole frame, drawing and presenting included
  ms_.push_back(MsSince(start));
  return static_cast<int>(ms_.size()) < frames_;
}

int FrameBench::End() {
  if (ms_.empty()) return 0;
  const Figures game = Percentiles(ms_);
  // A few more frames of the same run, counted.
  PassCounts counts;
  for (int i = 0; i < 30; ++i) host_->PlayFrame(1.0f / 60.0f, &counts);
  std::vector<double> floorMs;
  for (int i = 0; i < frames_; ++i) {
    const auto start = std::chrono::steady_clock::now();
    host_->PresentClear();
    glFinish();
    floorMs.push_back(MsSince(start));
  }
  const Figures floor = Percentiles(floorMs);
  const int w = host_->Width(), h = host_->Height();
  const RenderScale& rs = host_->Scaling();
  std::printf("frames %zu at %dx%d: median %.2f ms, p95 %.2f ms, p99 %.2f ms\n", ms_.size(), w, h,
              game.median, game.p95, game.p99);
  std::printf("floor (clear and present only): median %.2f ms, p95 %.2f ms, p99 %.2f ms\n",
              floor.median, floor.p95, floor.p99);
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("ratio to the floor: median %.2f, p95 %.2f, p99 %.2f (render scale %.2f, %s)\n",
              ratio(game.median, floor.median), ratio(game.p95, floor.p95),
              ratio(game.p99, floor.p99), rs.Scale(), rs.Dynamic() ? "dynamic" : "fixed");
  // Samples per pixel of each pass's own target: depth-tested for the scene (a pixel drawn over
  // counts again), blended for the interface.
  const double scale = rs.Scale();
  const double scenePixels = std::max(1.0, std::round(w * scale) * std::round(h * scale));
  const double windowPixels = std::max(1.0, static_cast<double>(w) * h);
  std::printf(
      "drawn per frame: scene %.0f triangles, %.2f samples per pixel; interface %.0f "
      "triangles, %.2f samples per pixel\n",
      counts.Triangles(PassCounts::kScene), counts.Samples(PassCounts::kScene) / scenePixels,
      counts.Triangles(PassCounts::kInterface),
      counts.Samples(PassCounts::kInterface) / windowPixels);
  return 0;
}

bool IdleBench::BeforeFrame(float&) {
  const FramePacer& pacer = host_->Pacer();
  if (frame_++ == 1) {
    SkipStartPages(host_->Game());
    from_ = SecondsNow() + kSettle;
    host_->NoteActivity();
  }
  if (from_ > 0 && cpu_ == 0 && SecondsNow() >= from_) {
    cpu_ = CpuSeconds();
    drawn_ = pacer.FramesDrawn();
    wakes_ = pacer.Wakes();
  }
  if (cpu_ > 0 && SecondsNow() >= from_ + seconds_) {
    std::printf(
        "idle %.1f s at %dx%d, from %.0f s after the last input: %.2f CPU-s, %llu frames "
        "drawn, %llu wakes (power saving %s); first frame %.0f ms\n",
        seconds_, host_->Width(), host_->Height(), kSettle, CpuSeconds() - cpu_,
        static_cast<unsigned long long>(pacer.FramesDrawn() - drawn_),
        static_cast<unsigned long long>(pacer.Wakes() - wakes_),
        pacer.Mode() == PowerSaving::Off ? "off" : "on", host_->FirstFrameMs());
    return false;
  }
  return true;
}

}  // namespace korvanne::render
