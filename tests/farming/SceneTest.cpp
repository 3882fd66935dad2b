// The engine stand-in: transforms, deferred destroy, ray casts and the camera projection.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Curve.h"
#include "platform/Scene.h"

namespace korvanne {
namespace {

// The root's half turn about y maps the child's (2, 0, 3) to (-2, 0, -3); adding the root's z of
// 50 gives x = -2 and z = 47.
TEST(SceneTest, TransformsComposeAndDestroyIsDeferred) {
  Scene s;
  SceneObject& root = s.Create("root");
  root.transform.localPosition = {0, 0, 50};
  root.transform.localEulerAngles = {0, 180, 0};
  SceneObject& child = s.Create("child", &root);
  child.transform.localPosition = {2, 0, 3};
  const glm::vec3 p = child.WorldPosition();
  EXPECT_NEAR(p.x, -2, 1e-5);
  EXPECT_NEAR(p.z, 47, 1e-5);
  // The local angle is the world angle less the parent's: 30 - 180 = -150, which is kept as 210.
  child.SetWorldRotation({0, 30, 0});
  EXPECT_NEAR(child.transform.localEulerAngles.y, 210, 1e-3);

  // Destroying the root takes the child with it. The handle turns empty at once, while the count
  // stays at 2 until EndFrame removes both objects, so code that may outlive a frame should hold a
  // handle and not a reference.
  ObjectHandle h = child.Handle();
  s.Destroy(&root);
  EXPECT_FALSE(h);  // gone for holders at once
  EXPECT_EQ(s.Count(), 2u);
  s.EndFrame();
  EXPECT_EQ(s.Count(), 0u);
  EXPECT_EQ(h.Get(), nullptr);
}

TEST(SceneTest, RayHitsTheNearestShownEnabledCollider) {
  Scene s;
  auto sphere = [&](glm::vec3 at) -> SceneObject& {
    SceneObject& o = s.Create("ball");
    o.transform.localPosition = at;
    o.collider = SphereCollider{{0, 0, 0}, 1.0f, true};
    return o;
  };
  SceneObject& nearBall = sphere({0, 0, 5});
  SceneObject& farBall = sphere({0, 0, 10});
  Ray r{{0, 0, 0}, {0, 0, 1}};
  auto hit = s.Raycast(r);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &nearBall);
  // The distance runs to the sphere's surface, not its centre: 5 - 1 = 4.
  EXPECT_NEAR(hit->distance, 4, 1e-5);
  // A disabled collider doesn't block the ray, which goes on to the ball behind; an inactive
  // object is passed over in the same way.
  nearBall.collider->enabled = false;
  EXPECT_EQ(s.Raycast(r)->object, &farBall);
  farBall.SetActive(false);
  EXPECT_FALSE(s.Raycast(r));
  EXPECT_FALSE(s.Raycast(Ray{{0, 5, 0}, {0, 0, 1}}));
}

// Matrices and the collider list are kept between casts; every kind of change must show.
TEST(SceneTest, CachedMatricesAndCollidersFollowEveryChange) {
  Scene s;
  SceneObject& a = s.Create("a");
  SceneObject& b = s.Create("b");
  b.transform.localPosition = {100, 0, 0};
  SceneObject& mid = s.Create("mid", &a);
  SceneObject& ball = s.Create("ball", &mid);
  ball.collider = SphereCollider{{0, 0, 0}, 1.0f, true};
  // Casts straight down from 10 above the point and asks whether the ball is the first thing hit.
  // Each call also fills the caches, so the change that follows it is made against matrices
  // already computed.
  auto hitsAt = [&](glm::vec3 p) {
    auto hit = s.Raycast(Ray{p + glm::vec3(0, 10, 0), {0, -1, 0}});
    return hit && hit->object == &ball;
  };
  ASSERT_TRUE(hitsAt({0, 0, 0}));
  a.transform.localPosition = {0, 0, 20};  // the grandparent moves
  EXPECT_TRUE(hitsAt({0, 0, 20}));
  EXPECT_FALSE(hitsAt({0, 0, 0}));
  mid.transform.localEulerAngles = {0, 90, 0};
  ball.transform.localPosition = {0, 0, 5};  // turned with its parent: +z becomes +x
  // The quarter turn takes the ball's offset to (5, 0, 0), and the grandparent adds z = 20.
  EXPECT_TRUE(hitsAt({5, 0, 20}));
  // The parent's scale stretches the child's offset too, from 5 to 10.
  mid.transform.localScale = glm::vec3(2.0f);
  EXPECT_TRUE(hitsAt({10, 0, 20}));
  mid.SetParent(&b);  // keeps its local transform under the new parent
  // The turn and the scale still give an offset of 10, now added to the new parent's x of 100.
  EXPECT_TRUE(hitsAt({110, 0, 0}));
  EXPECT_NEAR(ball.WorldPosition().x, 110, 1e-4);

  ball.collider.reset();
  EXPECT_FALSE(hitsAt({110, 0, 0}));
  ball.collider = SphereCollider{{0, 0, 0}, 1.0f, true};
  ball.collider = SphereCollider{{0, 0, 0}, 2.0f, true};  // set twice, listed once
  SceneObject& other = s.Create("other");
  other.collider = SphereCollider{{0, 0, 0}, 1.0f, true};
  // The ball's entry must leave the collider list with it. The casts below check that nothing is
  // hit where it stood and that the remaining collider is still found.
  s.Destroy(&ball);
  s.EndFrame();
  EXPECT_FALSE(hitsAt({110, 0, 0}));
  ASSERT_TRUE(s.Raycast(Ray{{0, 10, 0}, {0, -1, 0}}));
  EXPECT_EQ(s.Raycast(Ray{{0, 10, 0}, {0, -1, 0}})->object, &other);
}

TEST(SceneTest, ScreenPointsAndRaysAgree) {
  Scene s;
  SceneObject& cam = s.Create("camera");
  cam.transform.localPosition = {0, 14, -12};
  cam.transform.localEulerAngles = {50, 0, 0};
  auto& c = cam.AddComponent<Camera>();
  // The screen centre looks along the camera's forward, which points down and ahead.
  Ray centre = c.ScreenPointToRay({540, 960});
  // A pitch of 50 degrees tips the unit forward vector down by sin 50, about 0.766.
  EXPECT_NEAR(centre.direction.y, -std::sin(glm::radians(50.0f)), 1e-5);
  EXPECT_GT(centre.direction.z, 0);
  // A round trip: each point is projected to the screen, a ray is cast back through that pixel,
  // and walking the original distance along it must end at the point. This holds only while the
  // ray's direction has unit length.
  for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 8), glm::vec3(-4, 1, -5)}) {
    const glm::vec3 sp = c.WorldToScreenPoint(w);
    EXPECT_GT(sp.z, 0);
    Ray r = c.ScreenPointToRay({sp.x, sp.y});
    const glm::vec3 along = r.origin + r.direction * glm::length(w - r.origin);
    EXPECT_NEAR(glm::distance(along, w), 0, 1e-3);
  }
  // Right of the camera is right on the screen, up is up.
  EXPECT_GT(c.WorldToScreenPoint({3, 0, 0}).x, 540);
  // Screen y grows upwards, so ground further ahead of the downward-looking camera appears higher.
  EXPECT_GT(c.WorldToScreenPoint({0, 0, 8}).y, c.WorldToScreenPoint({0, 0, 0}).y);
}

TEST(SceneTest, CurvesHoldTheirEndsAndEase) {
  auto c = AnimationCurve::EaseInOut(0, 0, 50, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(25), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(60), 1);
  // A straight line would give exactly 0.1 at time 5; staying below it shows the slow start.
  EXPECT_LT(c.Evaluate(5), 0.1f);
  // Each key is a pair of time and value, so the middle one gives 2 at time 1. A key with a single
  // number is refused with an exception.
  auto j = AnimationCurve::FromJson(nlohmann::json::parse("[[0,0],[1,2],[2,0]]"));
  EXPECT_FLOAT_EQ(j.Evaluate(1), 2);
  EXPECT_THROW(AnimationCurve::FromJson(nlohmann::json::parse("[[0]]")), std::runtime_error);
}

}  // namespace
}  // namespace korvanne
