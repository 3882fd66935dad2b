// Strikes, elements and rage. Fixture: axe delay 0.3 s and power 1 + level; tree n has 2 + n
// hit points, 2.9 experience and 10(n + 1) wood; the cart holds 5 at Huntsmans level 0.
#include <gtest/gtest.h>

#include "alchemy/Alchemy.h"
#include "farming/FarmFixture.h"
#include "game/GameControll.h"
#include "platform/Input.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "record/ResourcesS.h"
#include "ui/Navigation.h"

namespace korvanne::test {
namespace {

using K = ExperienceKind;

struct MiningTest : ::testing::Test {
  FarmGame g;
  GameManager& gm = g.Ready();
  MiningControll& mc = gm.MiningControll;

  // A tree of id `id` standing at `at`, initialised as a spawner would (and kept by its chance).
  Element& Tree(int id, glm::vec3 at = {0, 0, 0}) {
    SceneObject& point = gm.Scene.Create("Point");
    point.transform.localPosition = at;
    SceneObject& obj = CreateElementObject(gm, *gm.ElementsMapper.GetElement(id), &point);
    auto* e = obj.GetComponent<Element>();
    g.random.ints.push_back(0);
    e->Initialize(id);
    return *e;
  }
};

TEST_F(MiningTest, StrikeDelayUsesTimedBoostSpeedAndRage) {
  mc.MineElement(K::Axe);
  EXPECT_FLOAT_EQ(mc.axeTime, 0.3f);
  EXPECT_FLOAT_EQ(mc.axeCooldown, 0.3f);
  gm.RageStatic.StartRage();
  mc.MineElement(K::Axe);
  EXPECT_FLOAT_EQ(mc.axeTime, 0.2f);
  // The timed boost's changes reach the timers through the subscription made at start-up.
  mc.Setup();
  gm.BoostStatic.curBoostTime = 30;
  gm.BoostStatic.BoostsContainerCount.Invoke();
  EXPECT_TRUE(mc.BoostActivated);
  gm.BoostStatic.SpeedBoost = 0.2f;
  mc.MineElement(K::Axe);
  EXPECT_NEAR(mc.axeTime, 0.5f * 0.3f / 1.7f, 1e-6);
  mc.MineElement(K::Player);  // not an instrument: nothing
  EXPECT_NEAR(mc.axeCooldown, 0.5f * 0.3f / 1.7f, 1e-6);

  gm.BoostStatic.PowerBoost = 0.5f;
  EXPECT_FLOAT_EQ(mc.GetMiningPower(K::Axe), 1.5f);
  EXPECT_FLOAT_EQ(mc.GetMiningPower(K::Player), 0.0f);
}

TEST_F(MiningTest, CanMineChecksCartThenInstrumentThenTimer) {
  mc.axeTime = 0;
  mc.scytheTime = 0;
  EXPECT_TRUE(mc.CanMine(K::Axe));
  EXPECT_FALSE(mc.CanMine(K::Scythe));  // locked at player level 0
  EXPECT_FALSE(mc.CanMine(K::Player));
  mc.axeTime = 0.01f;
  EXPECT_FALSE(mc.CanMine(K::Axe));
  mc.UpdateCulldowns(0.02f);
  EXPECT_TRUE(mc.CanMine(K::Axe));
  EXPECT_LT(mc.axeTime, 0);  // no lower bound
  gm.Energy.ResourcesCapacityCurrent = gm.Energy.ResourcesCapacityMax();
  EXPECT_FALSE(mc.CanMine(K::Axe));
}

TEST_F(MiningTest, CutGrantsExperienceResourcesRageAndOneCartSlot) {
  gm.BoostStatic.ResourcesBoost = 0.5f;
  Element& e = Tree(0);  // 2 hp, 10 wood
  EXPECT_FLOAT_EQ(e.maxHP, 2);
  e.Cut();
  EXPECT_FLOAT_EQ(e.hp, 1);
  EXPECT_FALSE(e.IsCut());
  EXPECT_FLOAT_EQ(gm.ExpirienceController.GetExp(K::Axe), 0);
  e.Cut();
  EXPECT_TRUE(e.IsCut());
  // trunc(2.9) x prestige to the axe and to the player.
  EXPECT_FLOAT_EQ(gm.ExpirienceController.GetExp(K::Axe), 2);
  EXPECT_FLOAT_EQ(gm.ExpirienceController.GetExp(K::Player), 2);
  EXPECT_FLOAT_EQ(gm.ResourcesS.GetResource(0), 15);
  EXPECT_FLOAT_EQ(gm.ResourcesS.LastResources[0], 15);
  EXPECT_EQ(gm.Energy.ResourcesCapacityCurrent, 1);
  EXPECT_FLOAT_EQ(gm.RageStatic.RageProgress, 0.075f);
  EXPECT_EQ(e.Anim->TriggerCount("Cut"), 1);

  g.save().Prestige = 3;
  Element& f = Tree(0, {5, 0, 0});
  f.hp = 2.1f;  // the axe is level 1 now (power 2): falls to 0.1, cut
  f.Cut();
  EXPECT_TRUE(f.IsCut());
  EXPECT_FLOAT_EQ(gm.ExpirienceController.GetExp(K::Axe), 2 + 6);
  EXPECT_FLOAT_EQ(gm.ResourcesS.GetResource(0), 15 + 45);
}

TEST_F(MiningTest, DamageBarGlidesToItsTarget) {
  Element& e = Tree(2, {1, 0, 0.4f});  // 4 hp, turned by 35 degrees
  EXPECT_FALSE(e._progress->gameObject->activeSelf);
  e.Cut();
  EXPECT_FLOAT_EQ(e._progressNew, 0.25f);
  g.Frames(1, 0.05f);  // shows the start value and becomes visible
  EXPECT_TRUE(e._progress->gameObject->activeSelf);
  g.Frames(3, 0.05f);  // 0.133 s to glide
  EXPECT_FLOAT_EQ(e._progress->Value(), 0.25f);
  // The bar keeps its world orientation while the element turns with its position.
  EXPECT_FLOAT_EQ(e.gameObject->transform.localEulerAngles.y, 35);
  const glm::vec3 right = e._progress->gameObject->WorldRotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(right.x, 1, 1e-5);
  EXPECT_NEAR(right.z, 0, 1e-5);
}

TEST_F(MiningTest, ChanceDecidesWhetherAnElementStays) {
  SceneObject& point = gm.Scene.Create("Point");
  auto make = [&](int chance, int draw) {
    SceneObject& obj = CreateElementObject(gm, *gm.ElementsMapper.GetElement(0), &point);
    auto* e = obj.GetComponent<Element>();
    e->Chance = chance;
    g.random.ints.push_back(draw);
    e->Initialize(0);
    return obj.activeSelf;
  };
  EXPECT_TRUE(make(100, 99));
  EXPECT_TRUE(make(0, 0));
  EXPECT_FALSE(make(0, 1));
  EXPECT_TRUE(make(40, 40));
  EXPECT_FALSE(make(40, 41));
}

TEST_F(MiningTest, HeldPointerStrikesOnTheTimerAndCutsReachWhatLiesBehind) {
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  gm.Navigation_.SetCameraParameters(0);
  // Two trees one behind the other on the camera's line of sight.
  auto& cam = *gm.Navigation_.Camera;
  const glm::vec3 origin = cam.gameObject->WorldPosition();
  const glm::vec3 fwd = cam.Forward();
  // Sphere centres on the line: each tree stands one collider radius below it.
  auto onLine = [&](int id, float d) -> Element& {
    return Tree(id, origin + fwd * d - glm::vec3(0, gm.ElementsMapper.GetElement(id)->radius, 0));
  };
  Element& front = onLine(0, 12.0f);  // 2 hp
  Element& back = onLine(4, 20.0f);   // 6 hp
  const glm::vec3 s =
      cam.WorldToScreenPoint(front.gameObject->WorldPosition() + glm::vec3(0, 0.7f, 0));
  gm.Input.Hold({s.x, s.y});
  mc.axeTime = 0;
  g.Frames(1, 0.1f);  // strike 1 at once
  EXPECT_FLOAT_EQ(front.hp, 1);
  g.Frames(2, 0.1f);  // 0.2 s: timer still running
  EXPECT_FLOAT_EQ(front.hp, 1);
  g.Frames(2, 0.1f);  // the timer has run out: strike 2, cut
  EXPECT_TRUE(front.IsCut());
  EXPECT_FLOAT_EQ(back.hp, 6);
  g.Frames(4, 0.1f);  // the ray now passes the cut tree; the axe is level 1 now: power 2
  EXPECT_FLOAT_EQ(back.hp, 4);

  // A finger over a widget blocks the strike.
  gm.Input.touches[0].overWidget = true;
  g.Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(back.hp, 4);
}

TEST_F(MiningTest, FullCartStopsStrikes) {
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  gm.Navigation_.SetCameraParameters(0);
  auto& cam = *gm.Navigation_.Camera;
  Element& t =
      Tree(0, cam.gameObject->WorldPosition() + cam.Forward() * 12.0f - glm::vec3(0, 0.7f, 0));
  gm.Energy.ResourcesCapacityCurrent = 5;
  const glm::vec3 s = cam.WorldToScreenPoint(t.gameObject->WorldPosition() + glm::vec3(0, 0.7f, 0));
  gm.Input.Hold({s.x, s.y});
  g.Frames(10, 0.1f);
  EXPECT_FLOAT_EQ(t.hp, 2);
}

TEST_F(MiningTest, RageFillsRunsAndDrains) {
  auto& r = gm.RageStatic;
  bool started = false, ended = false;
  r.RageProgressContainerCount.Subscribe([&](bool on) { (on ? started : ended) = true; });
  for (int i = 0; i < 13; ++i) r.IncreaseRage();
  EXPECT_NEAR(r.RageProgress, 0.975f, 1e-5);
  EXPECT_FALSE(r.isRage());
  r.IncreaseRage();
  EXPECT_TRUE(r.isRage());
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(gm.BoostStatic.RageBoost, 0.5f);
  EXPECT_FLOAT_EQ(r.RageTime, 10);
  const float frozen = r.RageProgress;
  r.IncreaseRage();
  EXPECT_FLOAT_EQ(r.RageProgress, frozen);
  // Game speed 2: rage lasts 5 seconds of frames.
  gm.GameTime.GameSpeed = 2;
  g.Frames(49, 0.1f);
  EXPECT_TRUE(r.isRage());
  g.Frames(2, 0.1f);
  EXPECT_FALSE(r.isRage());
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(r.RageProgress, 0);
  EXPECT_FLOAT_EQ(gm.BoostStatic.RageBoost, 0);

  gm.GameTime.GameSpeed = 1;
  r.RageProgress = 0.5f;
  g.Frames(20, 0.1f);
  EXPECT_NEAR(r.RageProgress, 0.4f, 1e-5);
  g.Frames(200, 0.1f);
  EXPECT_FLOAT_EQ(r.RageProgress, 0);
}

}  // namespace
}  // namespace korvanne::test
