// The tap registry: the control drawn last takes the tap, panels swallow what they cover, and a
// click needs its press and release on the same enabled control.
#include <gtest/gtest.h>

#include "platform/Hits.h"

namespace korvanne {
namespace {

const Rect kButton{{10, 10}, {50, 30}};
const Rect kPanel{{0, 0}, {100, 100}};

// One frame: the queued events are resolved, then the controls are drawn.
template <typename Draw>
void Frame(Hits& h, Draw draw) {
  h.BeginFrame();
  draw();
  h.EndFrame();
}

TEST(HitsTest, AClickNeedsPressAndReleaseOnTheSameEnabledControl) {
  const struct {
    const char* what;
    glm::vec2 down, up;
    bool enabled;
    bool clicked;
  } cases[] = {
      {"press and release on it", {20, 20}, {30, 20}, true, true},
      {"released off it", {20, 20}, {80, 80}, true, false},
      {"pressed off it, released on it", {80, 80}, {20, 20}, true, false},
      {"not enabled", {20, 20}, {20, 20}, false, false},
  };
  for (const auto& c : cases) {
    Hits h;
    Frame(h, [&] { h.Button("b", kButton, c.enabled); });
    // Both events arrive between two frames, as a quick click does.
    h.Down(c.down);
    h.Up(c.up);
    bool clicked = false;
    Frame(h, [&] { clicked = h.Button("b", kButton, c.enabled); });
    EXPECT_EQ(clicked, c.clicked) << c.what;
    Frame(h, [&] { EXPECT_FALSE(h.Button("b", kButton, c.enabled)) << c.what << ": once only"; });
  }
}

TEST(HitsTest, WhatIsDrawnLastTakesTheTap) {
  // A button under a panel drawn after it gets nothing; one drawn on the panel gets the click.
  Hits h;
  auto draw = [&](bool& under, bool& over) {
    under = h.Button("under", kButton);
    h.Block("panel", kPanel);
    over = h.Button("over", kButton);
  };
  bool under = false, over = false;
  Frame(h, [&] { draw(under, over); });
  h.Down({20, 20});
  Frame(h, [&] { draw(under, over); });
  h.Up({20, 20});
  Frame(h, [&] { draw(under, over); });
  EXPECT_FALSE(under);
  EXPECT_TRUE(over);
  EXPECT_FALSE(h.Reachable("under"));
  EXPECT_TRUE(h.Reachable("over"));
}

TEST(HitsTest, OverAWidgetWhereSomethingTappableIsDrawnOrAPressBeganOnOne) {
  Hits h;
  auto draw = [&] { h.Button("b", kButton); };
  Frame(h, draw);
  h.Move({80, 80});
  EXPECT_FALSE(h.OverWidget());  // the bare scene
  h.Move({20, 20});
  EXPECT_TRUE(h.OverWidget());
  h.Down({20, 20});
  Frame(h, draw);
  h.Move({80, 80});  // dragged off the button: still not the scene's
  EXPECT_TRUE(h.OverWidget());
  EXPECT_FALSE(h.Held("b"));
  h.Up({80, 80});
  Frame(h, draw);
  EXPECT_FALSE(h.OverWidget());
}

}  // namespace
}  // namespace korvanne
