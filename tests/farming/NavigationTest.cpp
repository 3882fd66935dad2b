// The camera: placements, root following, drags and the flights of a farming run.
#include <gtest/gtest.h>

#include "farming/FarmFixture.h"
#include "game/GameControll.h"
#include "platform/Input.h"
#include "ui/Navigation.h"

namespace korvanne::test {
namespace {

struct NavigationTest : ::testing::Test {
  FarmGame g;
  GameManager& gm = g.Ready();
  Navigation& nav = gm.Navigation_;
};

TEST_F(NavigationTest, PlacementsJumpAndTheRootFollowsItsTarget) {
  nav.targetPosition = {1, 2, 3};
  nav.SetCameraParameters(2);
  const CameraSettings& map = nav.CameraParameters[2];
  EXPECT_EQ(nav.Root->transform.localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(nav.Camera->gameObject->transform.localPosition, map.Position);
  EXPECT_FLOAT_EQ(nav.Camera->fieldOfView, map.FOV);
  EXPECT_FLOAT_EQ(gm.Scene.fogEndDistance, map.FogEnd);

  glm::vec3 seen{0.0f};
  nav.OffsetsContainerCount.Subscribe([&](glm::vec3 p) { seen = p; });
  nav.targetPosition = {11, 2, 3};
  g.Frames(1, 1.0f / 60);  // a quarter of the way
  EXPECT_NEAR(nav.Root->transform.localPosition.x, 1 + 10 * 0.25f, 1e-4);
  EXPECT_EQ(seen, nav.Root->transform.localPosition);
  g.Frames(1, 0.1f);  // 0.1 s or more: all the way
  EXPECT_NEAR(nav.Root->transform.localPosition.x, 11, 1e-5);
}

TEST_F(NavigationTest, DragsKeepTheModesLimits) {
  gm.GameControll.Mode = GameControll::GameModes::Village;
  nav.OffsetCurve = AnimationCurve({{-1, 4, 0, 0}, {0, 0, 0, 0}, {1, 4, 0, 0}});
  nav.CameraOffset({20, 0, 0}, true);  // beyond MaxOffset 15
  EXPECT_FLOAT_EQ(nav.targetPosition.x, 15);
  EXPECT_FLOAT_EQ(nav.targetPosition.z, 4);  // the curve at 20/15, flat beyond 1
  gm.GameControll.Mode = GameControll::GameModes::Map;
  nav.CameraOffset({-40, 7, 30}, false);
  EXPECT_EQ(nav.targetPosition, glm::vec3(-15, 7, 15));
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  nav.CameraOffset({0, 0, 500}, true);
  EXPECT_FLOAT_EQ(nav.targetPosition.z, 515);
  nav.SetCameraOffset({100, 0, -100});
  EXPECT_EQ(nav.targetPosition, glm::vec3(100, 0, -100));

  // A village drag: the first finger's movement of this frame.
  gm.GameControll.Mode = GameControll::GameModes::Village;
  nav.targetPosition = glm::vec3(0.0f);
  gm.Input.Hold({500, 900});
  gm.Input.Hold({400, 900});
  g.Frames(1, 0.02f);
  EXPECT_FLOAT_EQ(nav.targetPosition.x, 1.5f);
  g.Frames(1, 0.02f);  // no movement in this frame
  EXPECT_FLOAT_EQ(nav.targetPosition.x, 1.5f);
}

// Frame by frame from PlayGame: the start move covers 50 units at 8 per second and hands over to
// the steady flight, 50 units at 2 per second. Each leg takes its first step at once, so a leg
// lasts exactly its distance in frames. The 1/60 s legs add 0.13333334 and 0.033333335 per
// frame in 32-bit floats: 375 steps reach 50.0002, but 1500 steps of the steady flight only
// reach 49.9996, so its leg takes 1501 frames.
TEST(NavigationFlightTest, EachLegTakesItsFirstStepAtOnce) {
  struct Case {
    float dt;
    int startMoveFrames;
    int templateFrames;
  };
  for (const Case& c :
       {Case{0.125f, 50, 200}, Case{1.0f / 64, 400, 1600}, Case{1.0f / 60, 375, 1501}}) {
    SCOPED_TRACE("frame time " + std::to_string(c.dt));
    FarmGame g;
    GameManager& gm = g.Ready();
    Navigation& nav = gm.Navigation_;
    gm.GameControll.ToVillage();
    // Halfway already at distance 0, so the first step shows.
    nav.StartMoveCurve = AnimationCurve::Linear(0, 0.5f, 50, 1);
    gm.GameControll.PlayGame();
    EXPECT_FLOAT_EQ(nav.targetPosition.z, 25);
    EXPECT_EQ(nav.position, 0);

    auto framesUntil = [&](int position) {
      int frames = 0;
      while (nav.position < position && frames < 5000) {
        g.Frames(1, c.dt);
        ++frames;
      }
      return frames;
    };
    EXPECT_EQ(framesUntil(1), c.startMoveFrames);
    EXPECT_FLOAT_EQ(nav.targetPosition.z, 50);  // the steady flight's first step, in that frame
    EXPECT_EQ(framesUntil(2), c.templateFrames);
    EXPECT_FLOAT_EQ(nav.targetPosition.z, 100);
  }
}

TEST_F(NavigationTest, StartMoveReachesTheFarmingPlacementThenTheStripScrolls) {
  nav.VillageView();
  EXPECT_EQ(gm.LocationControll_.templates.size(), 2u);  // village and the first location
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  nav.GameView();
  nav.StartMove();
  const float dt = 1.0f / 60;
  g.Frames(375, dt);  // 6.25 s
  ASSERT_EQ(nav.position, 1);
  EXPECT_NEAR(glm::distance(nav.Camera->gameObject->transform.localPosition,
                            nav.CameraParameters[0].Position),
              0, 1e-3);
  EXPECT_NEAR(nav.Camera->fieldOfView, nav.CameraParameters[0].FOV, 1e-3);
  auto& t = gm.LocationControll_.templates;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FALSE(t[0]);  // the village is gone
  g.Frames(60 * 10, dt);
  EXPECT_NEAR(nav.targetPosition.z, 70, 0.2);
  g.Frames(60 * 15 + 1, dt);
  EXPECT_EQ(nav.position, 2);
  EXPECT_EQ(t.size(), 4u);
  EXPECT_FALSE(t[1]);

  // Back to the village: the flight stops and the strip restarts at 0.
  nav.VillageView();
  g.Frames(120, dt);
  EXPECT_EQ(nav.position, 0);
  EXPECT_FLOAT_EQ(nav.targetPosition.z, 0);
  EXPECT_FALSE(nav.Moving());
  nav.MapView({3, 0, 4});
  EXPECT_EQ(nav.targetPosition, glm::vec3(3, 0, 4));
}

}  // namespace
}  // namespace korvanne::test
