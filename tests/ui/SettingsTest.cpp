// The settings panel: the first language from the system, stepping and toggling each setting,
// what applying does, the interface size and reduced motion, and the language reaching every
// window.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "farming/Location.h"
#include "platform/Preferences.h"
#include "record/ResourcesS.h"
#include "services/Sound.h"
#include "ui/Navigation.h"
#include "ui/SettingsGame.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

const std::string& Russian(GameManager& gm, int id) {
  return gm.ItemMapper.Data->FindText(id)->Russian;
}
const std::string& English(GameManager& gm, int id) {
  return gm.ItemMapper.Data->FindText(id)->English;
}

TEST(SettingsTest, TheFirstStartTakesTheSystemLanguageOnce) {
  const struct {
    const char* locale;
    int language;
  } cases[] = {
      {"uk_UA.UTF-8", 1}, {"ru_RU.UTF-8", 1}, {"ru", 1},   {"RU_ru", 1},
      {"be_BY.UTF-8", 0}, {"en_US.UTF-8", 0}, {"C", 0},    {"", 0},
      {"ukr", 0},         {"ru-RU", 1},       {"uk@x", 1}, {"POSIX", 0},
  };
  for (const auto& c : cases) {
    auto prefs = std::make_shared<MemoryPreferences>();
    {
      test::SettingsGame t(c.locale, prefs);
      EXPECT_EQ(prefs->GetInt("Localization"), c.language) << c.locale;
      EXPECT_EQ(prefs->GetInt("LanguageSetted"), 1) << c.locale;
      EXPECT_EQ(t.game->UI_.Texts.Play,
                c.language ? Russian(*t.game, 13000) : English(*t.game, 13000))
          << c.locale;
    }
    // A later start on a system in the other language keeps the first choice.
    test::SettingsGame again(c.language ? "en_GB" : "uk_UA", prefs);
    EXPECT_EQ(prefs->GetInt("Localization"), c.language) << c.locale;
  }
}

TEST(SettingsTest, APlayersChoiceOutlivesTheAutomaticOne) {
  auto prefs = std::make_shared<MemoryPreferences>();
  {
    test::SettingsGame t("ru_RU", prefs);
    t.game->UI_.Settings.NextLanguage(true);  // back to English by hand
  }
  test::SettingsGame t("ru_RU", prefs);
  EXPECT_EQ(prefs->GetInt("Localization"), 0);
  EXPECT_EQ(t.game->UI_.Settings.Localizat.text, English(*t.game, 11000));
}

TEST(SettingsTest, NoStoredSettingsRunLowQualityWithSoundAt30Fps) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  const auto& st = gm.UI_.Settings;
  EXPECT_EQ(st.QualityLevel, 0);
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 1.0f);
  EXPECT_FALSE(st.Muted());
  EXPECT_EQ(gm.MaxFPS_.targetFrameRate, 30);
  EXPECT_EQ(st.Localizat.text, English(gm, 11000));
  EXPECT_EQ(st.Graphic.text, English(gm, 11010));
  EXPECT_EQ(st.Sounds.text, English(gm, 11020));
  EXPECT_EQ(st.FPS.text, English(gm, 11040));
  EXPECT_EQ(st.InterfaceScale.text, "100%");
  EXPECT_EQ(st.ReducedMotion.text, English(gm, 13408));
  // SetFPS logs the index and then the rate.
  const auto& lines = t.capture.Lines();
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].Text == "0" && lines[i + 1].Text == "30") return;
  ADD_FAILURE() << "no \"0\" then \"30\" in the log";
}

TEST(SettingsTest, StepsGoRoundBothWaysAndTogglesFlip) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  auto& st = gm.UI_.Settings;
  using Op = void (Settings::*)(bool);
  const struct {
    Op op;
    const char* key;
    bool forward;
    int from, to;
  } steps[] = {
      {&Settings::NextFPS, "FPS", false, 0, 2},
      {&Settings::NextFPS, "FPS", true, 2, 0},
      {&Settings::NextFPS, "FPS", true, 0, 1},
      {&Settings::NextFPS, "FPS", false, 1, 0},
      {&Settings::NextGraphic, "Graphic", true, 1, 0},
      {&Settings::NextGraphic, "Graphic", false, 0, 1},
      {&Settings::NextSound, "Sounds", true, 0, 1},
      {&Settings::NextLanguage, "Localization", false, 0, 1},
      {&Settings::NextMotion, "ReducedMotion", true, 1, 0},
      {&Settings::NextPowerSaving, "PowerSaving", false, 0, 2},  // on, back to off
      {&Settings::NextPowerSaving, "PowerSaving", true, 2, 0},
      {&Settings::NextPowerSaving, "PowerSaving", true, 0, 1},  // on battery only
      // A stored index outside its table steps from the nearest one.
      {&Settings::NextFPS, "FPS", true, 7, 0},
      {&Settings::NextFPS, "FPS", false, -4, 2},
  };
  for (const auto& s : steps) {
    gm.Prefs().SetInt(s.key, s.from);
    (st.*s.op)(s.forward);
    EXPECT_EQ(gm.Prefs().GetInt(s.key), s.to) << s.key << " from " << s.from;
  }
  const int rates[] = {30, 45, 60};
  for (int i : {2, 0, 1}) {
    gm.Prefs().SetInt("FPS", i);
    st.UpdateSettings();
    EXPECT_EQ(gm.MaxFPS_.targetFrameRate, rates[i]);
    EXPECT_EQ(st.FPS.text, gm.Localization.GetText(11040 + i));
  }
  // The toggles: 0 and 1 swap; anything else starts over at 0.
  using Push = void (Settings::*)();
  const struct {
    Push op;
    const char* key;
    int from, to;
  } pushes[] = {
      {&Settings::PushGraphic, "Graphic", 0, 1},
      {&Settings::PushGraphic, "Graphic", 1, 0},
      {&Settings::PushSounds, "Sounds", 5, 0},
      {&Settings::PushReducedMotion, "ReducedMotion", 0, 1},
      {&Settings::PushLocalization, "Localization", 1, 0},
  };
  for (const auto& p : pushes) {
    gm.Prefs().SetInt(p.key, p.from);
    (st.*p.op)();
    EXPECT_EQ(gm.Prefs().GetInt(p.key), p.to) << p.key << " from " << p.from;
  }
}

TEST(SettingsTest, PushingTheSoundTwiceRestoresTheVolume) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  auto& st = gm.UI_.Settings;
  st.PushSounds();
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 0.0f);
  EXPECT_TRUE(st.Muted());
  EXPECT_EQ(st.Sounds.text, English(gm, 11021));
  st.PushSounds();
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 1.0f);
  EXPECT_EQ(gm.Prefs().GetInt("Sounds"), 0);
  // A stored value beyond the table mutes rather than turning the volume negative.
  gm.Prefs().SetInt("Sounds", 3);
  st.UpdateSettings();
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 0.0f);
}

TEST(SettingsTest, EveryApplyTellsTheWindow) {
  test::SettingsGame t;
  auto& st = t.game->UI_.Settings;
  int applied = 0, quality = -1, rate = -1;
  Subscription<> s(st.Applied, [&] {
    ++applied;
    quality = st.QualityLevel;
    rate = t.game->MaxFPS_.targetFrameRate;
  });
  st.NextGraphic(true);
  st.NextFPS(false);
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(quality, 1);  // what the window reads is in place when it is told
  EXPECT_EQ(rate, 60);
  st.SetLocalization(1);
  st.PushReducedMotion();
  EXPECT_EQ(applied, 4);
}

TEST(SettingsTest, TheInterfaceSizeStartsFromTheDisplayAndStopsAtBothEnds) {
  const struct {
    float dpi;
    int percent;
  } cases[] = {{96, 100},  {72, 75}, {120, 125}, {144, 150}, {168, 175}, {192, 200},
               {400, 200}, {30, 75}, {0, 100},   {-5, 100},  {NAN, 100}};
  for (const auto& c : cases) EXPECT_EQ(Settings::ScaleForDpi(c.dpi), c.percent) << c.dpi;

  test::SettingsGame t;
  GameManager& gm = *t.game;
  auto& st = gm.UI_.Settings;
  st.DisplayDpi = 144;  // nothing stored: the display's density decides
  st.UpdateSettings();
  EXPECT_EQ(st.InterfaceScalePercent, 150);
  EXPECT_FALSE(gm.Prefs().HasKey("InterfaceScale"));
  st.NextScale(true);
  EXPECT_EQ(gm.Prefs().GetInt("InterfaceScale"), 175);
  for (int i = 0; i < 5; ++i) st.NextScale(true);
  EXPECT_EQ(st.InterfaceScalePercent, 200);
  ButtonState next;
  ASSERT_TRUE(FindButton(st, "Next", Settings::InterfaceSize, next));
  EXPECT_EQ(next.look, Look::Inactive);
  st.shown = true;
  EXPECT_FALSE(st.Press("Next", Settings::InterfaceSize));
  for (int i = 0; i < 9; ++i) st.NextScale(false);
  EXPECT_EQ(st.InterfaceScalePercent, 75);
  EXPECT_EQ(st.InterfaceScale.text, "75%");
  // The stored choice stands whatever the display says later.
  st.DisplayDpi = 192;
  st.UpdateSettings();
  EXPECT_EQ(st.InterfaceScalePercent, 75);
  st.SetLocalization(1);
  EXPECT_EQ(st.InterfaceScale.text, "75\u00a0%");
  // A window too small for the size says so on the panel.
  st.SetScaleFits(false);
  EXPECT_TRUE(st.ScaleHint.shown);
  EXPECT_EQ(st.WindowTexts().back(), Russian(gm, 13410));
}

TEST(SettingsTest, ReducedMotionSnapsTheCameraAndShortensFades) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  auto& st = gm.UI_.Settings;
  auto& nav = gm.Navigation_;
  t.Frames(2, 0.1f);
  // In a short frame the camera slides part of the way.
  nav.CameraOffset(glm::vec3(8, 0, 0), true);
  t.Frames(1, 0.02f);
  EXPECT_LT(nav.Root->transform.localPosition.x, nav.targetPosition.x);
  st.PushReducedMotion();
  EXPECT_TRUE(st.ReducedMotionOn);
  EXPECT_EQ(gm.Prefs().GetInt("ReducedMotion"), 1);
  nav.CameraOffset(glm::vec3(-12, 0, 0), true);
  t.Frames(1, 0.02f);
  EXPECT_FLOAT_EQ(nav.Root->transform.localPosition.x, nav.targetPosition.x);  // it is there
  // The loading screen fades out in less time.
  EXPECT_LT(st.AnimationTime(LoadingScreen::FadeTime), LoadingScreen::FadeTime);
  gm.UI_.Preloader.Click();
  t.Frames(3, 0.1f);
  EXPECT_FALSE(gm.UI_.Preloader.Form);
}

// The panel as the console and the window press it.
TEST(SettingsTest, ThePanelIsAWindowOnTopThatEscCloses) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  UI& ui = gm.UI_;
  auto& st = ui.Settings;
  EXPECT_FALSE(st.Press("Next", Settings::Language));  // not shown: nothing to press
  ui.OpenSettings();
  ASSERT_FALSE(ui.Stack().empty());
  EXPECT_EQ(ui.Stack().back(), &st);
  EXPECT_EQ(st.WindowLots(), Settings::RowCount);
  EXPECT_EQ(st.LotTexts(Settings::FrameRate),
            (std::vector<std::string>{English(gm, 13404), English(gm, 11040)}));
  EXPECT_FALSE(st.Press("Push", Settings::FrameRate));  // three values: no toggle
  EXPECT_FALSE(st.Press("Nope", Settings::Sound));
  EXPECT_FALSE(st.Press("Next", Settings::RowCount));
  EXPECT_TRUE(st.Press("Previous", Settings::FrameRate));
  EXPECT_EQ(gm.MaxFPS_.targetFrameRate, 60);
  EXPECT_TRUE(st.Press("Push", Settings::Sound));
  EXPECT_TRUE(st.Muted());
  EXPECT_TRUE(ui.CloseTop());
  EXPECT_FALSE(st.shown);
  ui.OpenSettings();
  EXPECT_TRUE(st.Press("PushBack", -1));
  EXPECT_FALSE(st.shown);
}

TEST(SettingsTest, ALabelShownInRussianSwitchesWithTheLanguage) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  gm.UI_.Settings.SetLocalization(1);
  // A panel opened while the language is Russian shows Russian at once.
  VillageClicker* alchemy =
      gm.LocationControll_.VillageControll.VillageButtons.Find(Building::Alchemy);
  alchemy->Clicked();
  EXPECT_EQ(alchemy->FormGeneral.Name.text, Russian(gm, 20010));
  EXPECT_EQ(gm.UI_.GameUI.HoldHint.text, Russian(gm, 13021));
  gm.UI_.Settings.NextLanguage(true);
  EXPECT_EQ(alchemy->FormGeneral.Name.text, English(gm, 20010));
  EXPECT_EQ(gm.UI_.GameUI.HoldHint.text, English(gm, 13021));
  EXPECT_EQ(gm.UI_.Settings.Localizat.text, English(gm, 11000));
}

// Every text of every window in Russian: no English word is left.
TEST(SettingsTest, EveryOpenWindowSpeaksRussian) {
  test::SettingsGame t;
  GameManager& gm = *t.game;
  UI& ui = gm.UI_;
  for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 2500.5f);
  ui.Settings.SetLocalization(1);
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  buttons.Find(Building::Sawmill)->Clicked();
  buttons.Find(Building::Sawmill)->OpenTabWorkes();
  gm.ResourcesS.LastResources = {12, 0, 0, 0, 1500, 0};
  ui.Notifications.FarmEndForm();
  ui.OpenSettings();
  ui.Settings.SetScaleFits(false);
  ui.Notifications.ShowRateUs();
  std::vector<std::string> texts;
  std::vector<std::string> names;
  for (Window* w : ui.Stack()) {
    names.push_back(w->WindowName());
    for (const auto& s : w->WindowTexts()) texts.push_back(s);
    for (int lot = 0; lot < w->WindowLots(); ++lot)
      for (const auto& s : w->LotTexts(lot)) texts.push_back(s);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"VillageClicker", "FarmingEnd", "Settings", "RateUs"}));
  // The game's name stays as it is; "x10" is a multiplier, not a word.
  const std::regex latin("[A-Za-z]{2,}");
  for (std::string s : texts) {
    s = std::regex_replace(s, std::regex("Korvanne"), "");
    EXPECT_FALSE(std::regex_search(s, latin)) << s;
    EXPECT_FALSE(std::regex_search(s, std::regex("[0-9][.][0-9]"))) << s;  // a decimal comma
  }
}

}  // namespace
}  // namespace korvanne
