/*
 * Checks that a frame's logged items yield the right findings: text outside its box or the window,
 * overlaps, and characters the font lacks. Each test begins a frame, names a view and logs items
 * under it, then compares the findings as plain strings. Items belong to the view named last, so
 * the order of calls decides what is compared with what.
 */
#include "../render/LayoutCheck.h"

#include <gtest/gtest.h>

namespace korvanne::render {
namespace {

Rect R(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y + h}};
}

// Joins each finding into one string. When b is empty a trailing space stays, and the expected
// texts include it.
std::vector<std::string> Whats(const LayoutLog& log, float w = 540, float h = 960) {
  std::vector<std::string> out;
  for (const LayoutFinding& f : log.Check(w, h)) out.push_back(f.what + " " + f.a + " " + f.b);
  return out;
}

TEST(LayoutCheck, ATextWiderThanItsButtonLeavesItsBox) {
  LayoutLog log;
  log.BeginFrame();
  log.View("Record");
  log.Add(LayoutItem::Control, "Copy", R(100, 100, 120, 60));
  // The text runs from x 90 to 230 and the button from 100 to 220, so it sticks out by 10 on both
  // sides.
  log.Add(LayoutItem::Text, "Копировать", R(90, 110, 140, 30));
  EXPECT_EQ(Whats(log),
            std::vector<std::string>{"text leaves its box Record: Копировать Record: Copy"});
  // The same label narrower than the button is in its place.
  log.BeginFrame();
  log.View("Record");
  log.Add(LayoutItem::Control, "Copy", R(100, 100, 120, 60));
  log.Add(LayoutItem::Text, "Copy", R(120, 110, 80, 30));
  EXPECT_TRUE(Whats(log).empty());
}

TEST(LayoutCheck, ATextOutsideTheWindowIsCutUnlessItFollowsTheScene) {
  LayoutLog log;
  log.BeginFrame();
  log.View("Toasts");
  log.Add(LayoutItem::Text, "Saved to /home/player/Pictures/korvanne-1.png", R(-40, 700, 620, 30));
  log.View("VillagePanels");
  // From here items follow the scene, so the text from x 530 to 550 may cross the window's edge at
  // 540 without a finding.
  log.World(true);
  log.Add(LayoutItem::Text, "3", R(530, 300, 20, 30));
  EXPECT_EQ(Whats(log), std::vector<std::string>{"text leaves the window Toasts: Saved to "
                                                 "/home/player/Pictures/korvanne-1.png "});
}

TEST(LayoutCheck, ThingsOfTwoViewsOverlapUnlessALayerLiesBetweenThem) {
  LayoutLog log;
  log.BeginFrame();
  log.View("AvailableResources");
  log.Add(LayoutItem::Panel, "panel", R(0, 400, 200, 300));
  log.Add(LayoutItem::Text, "1.2K", R(60, 420, 60, 30));  // its own text on its own panel
  log.View("VillagePanels");
  log.Add(LayoutItem::Control, "VillageClicker.Quarry", R(150, 500, 80, 80));
  log.View("Message");
  log.Layer();  // a modal over its backdrop
  log.Add(LayoutItem::Control, "Message.Ok", R(100, 450, 200, 80));
  log.View("Toasts", true);  // floats over the modal, and over what follows it
  log.Add(LayoutItem::Text, "Saved", R(120, 470, 100, 30));
  log.View("Advert");
  // No Layer call came after Message, so lying inside its button is a finding, while the floating
  // toast it also touches gives none.
  log.Add(LayoutItem::Control, "Advert.Close", R(110, 460, 60, 40));  // over the modal's button
  const auto found = Whats(log);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], "overlap AvailableResources: panel VillagePanels: VillageClicker.Quarry");
  EXPECT_EQ(found[1], "overlap Message: Message.Ok Advert: Advert.Close");
}

TEST(LayoutCheck, TwoControlsOrTwoLabelsOfOneViewOverlap) {
  LayoutLog log;
  log.BeginFrame();
  log.View("MapClickers");
  log.Add(LayoutItem::Box, "Lake", R(100, 100, 200, 90));
  log.Add(LayoutItem::Text, "Lake", R(140, 110, 100, 30));
  log.Add(LayoutItem::Text, "On the way", R(140, 150, 150, 26));
  log.Add(LayoutItem::Box, "12 min", R(180, 140, 120, 40));  // a timer pill over the line
  // The line spans y 150 to 176 and this label 145 to 175. The pill shares the label's name, and
  // together they give one finding.
  log.Add(LayoutItem::Text, "12 min", R(200, 145, 80, 30));
  const auto found = Whats(log);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "overlap MapClickers: On the way MapClickers: 12 min");
}

TEST(LayoutCheck, ACharacterTheFontLacksIsAFinding) {
  LayoutLog log;
  log.BeginFrame();
  log.View("Record");
  log.MissingGlyph("Сохранение № 10", 0x2116);
  const auto found = Whats(log);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "missing glyph U+2116 Сохранение № 10 ");
}

}  // namespace
}  // namespace korvanne::render
