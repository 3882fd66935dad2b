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

TEST(HitsTest, InAScrollListATapClicksAndADragScrollsWithoutClicking) {
  const Rect list{{0, 0}, {100, 200}};
  const Rect lot{{10, 40}, {90, 80}};
  Hits h;
  float scrolled = 0;
  bool clicked = false;
  auto draw = [&] {
    scrolled += h.Scroll("list", list, 30);
    clicked = clicked || h.Button("lot", lot);
  };
  Frame(h, draw);
  // A tap that wobbles less than the slop is still a tap.
  h.Down({50, 60});
  h.Move({50, 60 + Hits::Slop - 1});
  h.Up({50, 60 + Hits::Slop - 1});
  Frame(h, draw);
  EXPECT_TRUE(clicked);
  EXPECT_FLOAT_EQ(scrolled, 0);

  // Pressed on the lot, dragged down the list and released on the lot again: a drag.
  clicked = false;
  h.Down({50, 50});
  Frame(h, draw);
  h.Move({50, 90});
  Frame(h, draw);
  EXPECT_FALSE(h.Held("lot"));  // no pressed look while dragging
  h.Move({50, 60});
  Frame(h, draw);
  h.Up({50, 60});
  Frame(h, draw);
  EXPECT_FALSE(clicked);
  EXPECT_FLOAT_EQ(scrolled, 10);  // the content followed the finger: +40, then -30

  // The wheel scrolls the list under the pointer, a step per notch; elsewhere nothing.
  scrolled = 0;
  h.Move({50, 100});
  h.Wheel(-2);
  Frame(h, draw);
  EXPECT_FLOAT_EQ(scrolled, -60);
  h.Move({150, 100});
  h.Wheel(-2);
  Frame(h, draw);
  EXPECT_FLOAT_EQ(scrolled, -60);
}

TEST(HitsTest, ADragOutsideAScrollListKeepsItsTap) {
  // Only a press that began in a scroll list becomes a drag: elsewhere the rule is unchanged.
  Hits h;
  Frame(h, [&] { h.Button("b", kButton); });
  h.Down({12, 12});
  h.Up({48, 28});
  bool clicked = false;
  Frame(h, [&] { clicked = h.Button("b", kButton); });
  EXPECT_TRUE(clicked);
}

// A frame with a tap is drawn twice, once for the tap to act and once as shown: the second pass
// clicks, scrolls and turns nothing again, and its zones are the ones the next taps meet.
TEST(HitsTest, ARedrawnFrameActsOnce) {
  Hits h;
  const Rect list{{0, 50}, {100, 150}};
  auto draw = [&](bool& clicked, float& scrolled) {
    clicked = h.Button("b", kButton);
    scrolled += h.Scroll("list", list, 30);
  };
  bool clicked = false;
  float scrolled = 0;
  Frame(h, [&] { draw(clicked, scrolled); });
  h.Down({20, 20});
  h.Up({20, 20});
  h.Move({50, 100});
  h.Wheel(-1);
  h.BeginFrame();
  EXPECT_TRUE(h.HasClicks());
  draw(clicked, scrolled);
  EXPECT_TRUE(clicked);
  EXPECT_FLOAT_EQ(scrolled, -30);
  h.Redraw();
  EXPECT_FALSE(h.HasClicks());
  draw(clicked, scrolled);
  h.EndFrame();
  EXPECT_FALSE(clicked);
  EXPECT_FLOAT_EQ(scrolled, -30);
  EXPECT_EQ(h.LastFrame().size(), 2u);  // each zone once
}

}  // namespace
}  // namespace korvanne
