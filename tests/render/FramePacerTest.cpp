// The window's frame pacing: when it drops to the idle rate, when it draws, and that the game
// plays the same whatever the rate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../render/FramePacer.h"
#include "alchemy/Alchemy.h"
#include "game/GameControll.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "ui/UI.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne::render {
namespace {

TEST(FramePacer, IdleRateFollowsInputFocusBusyAndTheSetting) {
  using S = FramePacer::State;
  const double after = FramePacer::kIdleAfter;
  struct Case {
    const char* what;
    PowerSaving mode;
    double sinceInput;
    S state;
    bool idle;
  };
  const Case cases[] = {
      {"just touched", PowerSaving::On, 0.5, {}, false},
      {"a few seconds untouched", PowerSaving::On, after, {}, true},
      {"a run or a countdown keeps the full rate", PowerSaving::On, 60, {.busy = true}, false},
      {"unfocused idles at once", PowerSaving::On, 0.1, {.focused = false}, true},
      {"unfocused idles even while busy",
       PowerSaving::On,
       0.1,
       {.busy = true, .focused = false},
       true},
      {"off never idles", PowerSaving::Off, 600, {.focused = false}, false},
      {"on battery only: on mains", PowerSaving::OnBattery, 600, {}, false},
      {"on battery only: on battery", PowerSaving::OnBattery, 600, {.onBattery = true}, true},
  };
  for (const Case& c : cases) {
    FramePacer p;
    p.SetMode(c.mode);
    p.Activity(100.0);
    const double now = 100.0 + c.sinceInput;
    EXPECT_EQ(p.Idle(now, c.state), c.idle) << c.what;
    EXPECT_DOUBLE_EQ(p.Interval(now, c.state, 45), c.idle ? 1.0 / FramePacer::kIdleFps : 1.0 / 45)
        << c.what;
  }
}

// The loop as the window runs it, on a clock of its own: wakes at the pacer's interval, draws
// what ShouldDraw lets through. The screen changes once a second (a counter's tick).
struct Loop {
  FramePacer pacer;
  double now = 0;
  int fps = 30;
  uint64_t drawn = 0, wakes = 0;
  void Run(double until, double eventAt = -1) {
    while (now < until) {
      if (eventAt >= 0 && now >= eventAt) {
        pacer.Activity(now);
        eventAt = -1;
      }
      const FramePacer::State s;
      const bool idle = pacer.Idle(now, s);
      const uint64_t counter = static_cast<uint64_t>(std::floor(now));
      ++wakes;
      if (pacer.ShouldDraw(idle ? counter : wakes, idle)) ++drawn;
      now += pacer.Interval(now, s, fps);
    }
  }
};

TEST(FramePacer, SixtyIdleSecondsDrawOnlyWhatChanged) {
  Loop loop;
  loop.pacer.Activity(0);
  loop.Run(FramePacer::kIdleAfter);
  const uint64_t before = loop.drawn;
  EXPECT_NEAR(before, FramePacer::kIdleAfter * 30, 1);  // every frame while touched
  loop.drawn = loop.wakes = 0;
  loop.Run(FramePacer::kIdleAfter + 60);
  EXPECT_EQ(loop.drawn, 60u);  // one frame a second, when the counter moves
  EXPECT_EQ(loop.wakes, static_cast<uint64_t>(60 * FramePacer::kIdleFps));
  EXPECT_EQ(loop.pacer.FramesDrawn(), loop.drawn + before);

  // With power saving off every frame is drawn, at the full rate.
  Loop off;
  off.pacer.SetMode(PowerSaving::Off);
  off.Run(60);
  EXPECT_NEAR(off.drawn, 1800, 1);
}

TEST(FramePacer, AnEventBringsTheFullRateAndAFrameAtOnce) {
  Loop loop;
  loop.Run(30);
  ASSERT_TRUE(loop.pacer.Idle(loop.now, {}));
  FramePacer& p = loop.pacer;
  p.Activity(loop.now);
  EXPECT_FALSE(p.Idle(loop.now, {}));
  EXPECT_DOUBLE_EQ(p.Interval(loop.now, {}, 60), 1.0 / 60);
  // Even an unchanged frame is drawn after the event (an uncovered window needs its pixels).
  EXPECT_TRUE(p.ShouldDraw(42, true));
  EXPECT_FALSE(p.ShouldDraw(42, true));
  p.Invalidate();
  EXPECT_TRUE(p.ShouldDraw(42, true));
}

TEST(FramePacer, StepsNeverOutrunAFrameAndKeepTheTime) {
  EXPECT_EQ(FramePacer::Steps(0.125, 32), std::vector<float>(4, 0.03125f));
  EXPECT_EQ(FramePacer::Steps(1.0 / 30, 30).size(), 1u);
  EXPECT_EQ(FramePacer::Steps(0, 30), std::vector<float>{0.0f});
  // A long stall (a suspended laptop) plays a quarter second, as a frame always has.
  float sum = 0;
  for (float s : FramePacer::Steps(5.0, 60)) {
    EXPECT_LE(s, 1.0f / 60 + 1e-6f);
    sum += s;
  }
  EXPECT_NEAR(sum, 0.25f, 1e-5f);
}

TEST(FramePacer, RunsAndCountdownsInTheirLastMinuteKeepTheFullRate) {
  test::EconomyGame g(3);
  g.BootNow();
  GameManager& gm = *g.game;
  EXPECT_TRUE(GameMovesFast(gm)) << "the loading screen";
  gm.UI_.Preloader.Click();
  g.Frames(300, 0.05f);  // the screen fades, the camera settles, the start's toasts go
  ASSERT_FALSE(GameMovesFast(gm)) << "an idle village";
  Save& save = g.save();
  const struct {
    const char* what;
    std::function<void()> set;
    bool fast;
  } cases[] = {
      {"village boost, 30 s left", [&] { save.VillageBoost = 30; }, true},
      {"village boost, 2 min left", [&] { save.VillageBoost = 120; }, false},
      {"free boost ready in 45 s", [&] { gm.BoostStatic.curBoostCooldown = 45; }, true},
      {"free boost ready in an hour", [&] { gm.BoostStatic.curBoostCooldown = 3600; }, false},
      {"a brew done in 10 s",
       [&] {
         save.Potions[0].State = Potion::PotionState::inProgress;
         save.Potions[0].CraftTime = 10;
       },
       true},
      {"the next energy in 20 s",
       [&] {
         gm.Energy.SetEnergyCounter(gm.Energy.GetMaxEnergy() - 1);
         gm.Energy.SetRestoreTime(20);
       },
       true},
      {"a run", [&] { gm.GameControll.Mode = GameControll::GameModes::Farming; }, true},
  };
  for (const auto& c : cases) {
    const Save before = save;
    const int energy = gm.Energy.EnergyCounter();
    const float restore = gm.Energy.RestoreTime();
    const int cooldown = gm.BoostStatic.curBoostCooldown;
    const auto mode = gm.GameControll.Mode;
    c.set();
    EXPECT_EQ(GameMovesFast(gm), c.fast) << c.what;
    save = before;
    gm.Energy.SetEnergyCounter(energy);
    gm.Energy.SetRestoreTime(restore);
    gm.BoostStatic.curBoostCooldown = cooldown;
    gm.GameControll.Mode = mode;
  }
}

// Ten minutes in the village with a village boost running (ten ticks a second) and fed
// workers, once frame by frame at the full rate and once as the idle rate plays it: the record
// comes out the same.
TEST(FramePacer, TenIdleMinutesPlayTheSameAtEitherRate) {
  auto play = [](bool idle) {
    test::EconomyGame g(5);
    g.BootNow();
    g.save().BuildingLvls[1] = 1;
    g.game->IdleMiningStatic.Setup();
    g.save().WorkersFood[1] = 43200;
    g.save().VillageBoost = 1000;  // beyond the ten minutes
    const int fps = 32;            // frame times a float holds exactly, so both sums are exact
    const double wake = 1.0 / FramePacer::kIdleFps;
    for (int i = 0; i < 600 * FramePacer::kIdleFps; ++i) {
      const std::vector<float> steps =
          idle ? FramePacer::Steps(wake, fps)
               : std::vector<float>(static_cast<size_t>(fps * wake), 1.0f / fps);
      for (float dt : steps) {
        g.clock.Advance(dt);
        g.game->Update(dt);
      }
    }
    g.save().UserId.clear();  // a new one every game
    return std::pair{g.game->Data.ToText(), g.save().Resources};
  };
  const auto [full, fullResources] = play(false);
  const auto [idle, idleResources] = play(true);
  EXPECT_EQ(idle, full);
  EXPECT_GT(fullResources[0], 0.0f);  // the workers made wood all along
}

}  // namespace
}  // namespace korvanne::render
