// The tutorial as the window draws it, with no window: the views drawn into Dear ImGui's lists
// headless, at a phone's, a tall and a wide window's size. At every step the control the step
// asks for is the one on top at its own middle, and a tap there does what it says.
#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <string>

#include "Aim.h"
#include "Views.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/Navigation.h"
#include "ui/Tutorial.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "village/Village.h"

namespace korvanne::render {
namespace {

struct Size {
  int w, h;
};

class TutorialLayout : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The window's own fonts, sized the way it sizes them.
    const Size z = GetParam();
    const float k = std::max(0.5f, static_cast<float>(std::min(z.w, z.h * 9 / 16)) / 1080.0f);
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2026, 0};
    const std::string dir = std::string(KORVANNE_SOURCE_ASSETS) + "/fonts/";
    fonts.regular =
        io.Fonts->AddFontFromFileTTF((dir + "DejaVuSans.ttf").c_str(), 30 * k, nullptr, ranges);
    fonts.large = io.Fonts->AddFontFromFileTTF((dir + "DejaVuSans-Bold.ttf").c_str(), 44 * k,
                                               nullptr, ranges);
    fonts.title = io.Fonts->AddFontFromFileTTF((dir + "DejaVuSans-Bold.ttf").c_str(), 72 * k,
                                               nullptr, ranges);
    ASSERT_TRUE(fonts.regular && fonts.large && fonts.title);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    io.DisplaySize = ImVec2(static_cast<float>(z.w), static_cast<float>(z.h));
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // One frame as the window runs it: the game, the world views, then the interface.
  void Frame(float dt = 1.0f / 30.0f) {
    const Size z = GetParam();
    t.clock.Advance(dt);
    gm.Update(dt);
    if (Camera* cam = gm.Navigation_.Camera) {
      cam->pixelWidth = z.w;
      cam->pixelHeight = z.h;
      gm.UI_.GameUI.UpdateWorldViews(*cam);
    }
    ImGui::GetIO().DeltaTime = dt;
    ImGui::NewFrame();
    const float scale =
        std::min(static_cast<float>(z.w) / 1080.0f, static_cast<float>(z.h) / 1920.0f);
    views.Draw(gm, z.w, z.h, scale, fonts);
    ImGui::Render();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  float Scale() const {
    const Size z = GetParam();
    return std::min(static_cast<float>(z.w) / 1080.0f, static_cast<float>(z.h) / 1920.0f);
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  int Step() {
    TutorialController* tc = gm.UI_.Notifications.tutorial();
    return tc ? tc->_step : -1;
  }
  // The control must be drawn and be what a tap at its middle reaches; then it is tapped there.
  void Tap(const std::string& control) {
    const Zone* zone = views.hits.Find(control);
    ASSERT_NE(zone, nullptr) << control << " is not drawn at step " << Step();
    const glm::vec2 at = zone->rect.Center();
    const Zone* top = views.hits.TopAt(at);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->name, control) << "at step " << Step();
    views.hits.Down(at);
    views.hits.Up(at);
    Frames(2);
  }
  // A finger dragged sideways from where the bubble's hint starts it; the guide lays nothing
  // over that point.
  void Drag(bool left) {
    const Size z = GetParam();
    const glm::vec2 from(static_cast<float>(z.w) * (left ? 0.72f : 0.28f),
                         static_cast<float>(z.h) * 0.55f);
    const Zone* top = views.hits.TopAt(from);
    ASSERT_TRUE(top == nullptr || top->name.rfind("Tutorial", 0) != 0)
        << top->name << " covers the drag at step " << Step();
    const glm::vec2 scene(from.x, static_cast<float>(z.h) - from.y);
    const float dir = left ? -1.0f : 1.0f, stroke = static_cast<float>(z.w) * 0.44f;
    // Strokes across the window, as a finger does, until the camera is there.
    for (int n = 0; n < 10 && Step() == (left ? 5 : 9); ++n) {
      for (int i = 0; i <= 6; ++i) {
        gm.Input.Hold(scene + glm::vec2(dir * stroke * static_cast<float>(i) / 6.0f, 0),
                      top != nullptr);
        Frame();
      }
      gm.Input.Release();
      Frame();
    }
    Frames(2);
  }

  test::TestGame t;
  GameManager& gm = t.Boot();
  Views views;
  ViewFonts fonts;
};

TEST_P(TutorialLayout, EveryStepLeavesItsControlOnTopAndATapThereAnswers) {
  UI& ui = gm.UI_;
  Frames(3);
  while (ui.Notifications.startPages() || ui.Preloader.Form) {
    if (ui.Preloader.Form) {
      Frames(10);
      continue;
    }
    Tap("StartTutorial.Set");
  }
  ASSERT_EQ(Step(), 0);
  Tap("TutorialController.NextStep");
  ASSERT_EQ(Step(), 1);
  Tap("PlayButton");
  ASSERT_EQ(Step(), 2);
  // Gathering: a tree in view that nothing covers, while the bubble says what to do.
  std::optional<Target> clear;
  for (int i = 0; i < 600 && !clear; ++i) {
    Frame();
    const Size z = GetParam();
    const auto tree = ElementInView(gm, static_cast<float>(z.w), static_cast<float>(z.h));
    if (tree && !views.hits.TopAt({tree->screen.x, static_cast<float>(z.h) - tree->screen.y}))
      clear = tree;
  }
  EXPECT_TRUE(clear) << "no tree in view without a bubble over it";
  gm.ResourcesS.AddResource(static_cast<int>(ResourceType::Wood), 20);
  gm.ResourcesS.LastResources[0] = 20;
  Frames(2);
  ASSERT_EQ(Step(), 3);
  Tap("SwitchGameMode.ToVillage");
  ASSERT_EQ(Step(), 4);
  ASSERT_TRUE(ui.Notifications.farmingEnd());
  // The summary's collect button is reachable; the newcomer doubles the run instead, and the
  // doubled reward's only button must be reachable too.
  const Zone* collect = views.hits.Find("FarmingEnd.Close");
  ASSERT_NE(collect, nullptr);
  ASSERT_NE(views.hits.TopAt(collect->rect.Center()), nullptr);
  EXPECT_EQ(views.hits.TopAt(collect->rect.Center())->name, "FarmingEnd.Close");
  // The arrow at it leaves the advert offer above it readable.
  const Zone* x2 = views.hits.Find("FarmingEnd.X2Button");
  ASSERT_NE(x2, nullptr);
  const Rect arrow = views::TutorialArrowArea(collect->rect, views.hits.LastFrame(), Scale(),
                                              static_cast<float>(GetParam().h));
  EXPECT_FALSE(Overlap(arrow, x2->rect)) << "the arrow covers the advert offer";
  Tap("FarmingEnd.X2Button");
  auto& ads = dynamic_cast<DesktopAdvertService&>(gm.RewardedAds.Service());
  for (int i = 0; i < 300 && !ads.Answer(true); ++i) Frame();
  Frames(90);
  ASSERT_TRUE(ui.Notifications.x2Complete());
  Tap("X2Complete.Close");
  Frames(2);
  ASSERT_EQ(Step(), 5);
  Drag(true);
  ASSERT_EQ(Step(), 6);
  Tap(views::VillageClickerZone(Building::Sawmill));
  // The bubble leaves the sawmill's panel readable: its tabs, levels and cost.
  const Zone* panel = views.hits.Find("VillageClicker.Form");
  const Zone* bubble = views.hits.Find("Tutorial.Bubble");
  ASSERT_TRUE(panel && bubble);
  EXPECT_FALSE(Overlap(panel->rect, bubble->rect)) << "the bubble covers the building's panel";
  Tap("VillageClicker.ButtonUpgrade");
  ASSERT_EQ(Step(), 7);
  Tap("TutorialController.NextStep");
  ASSERT_EQ(Step(), 8);
  Tap("TutorialController.NextStep");
  ASSERT_EQ(Step(), 9);
  Drag(false);
  ASSERT_EQ(Step(), 10);
  Tap("TutorialController.OpenAlchemy");
  ASSERT_EQ(Step(), 11);
  Tap("TutorialController.NextStep");
  EXPECT_EQ(ui.Notifications.tutorial(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialLayout,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1600, 900}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace korvanne::render
