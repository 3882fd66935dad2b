// The click test's steps for the settings panel and the rating prompt: each setting cycled by
// real clicks and checked in the preferences and in what it changes; the village, a run and
// the panel seen in the other language.
#include <algorithm>
#include <memory>

#include "ClickTest.h"
#include "data/ItemMapper.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Hits.h"
#include "platform/Preferences.h"
#include "platform/UrlOpener.h"
#include "record/Data.h"
#include "services/Sound.h"
#include "ui/Navigation.h"
#include "ui/RateUs.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace korvanne::render {

// Queues the steps that take the settings panel and then the rating prompt through real clicks.
// Each step pairs an action with a check, and the order matters: a step starts from the state the
// one before it left, so a row is moved off its value and then back again. The lambdas run after
// this method has returned, so they hold the local helpers by copy and by reference just the
// game's own objects.
void ClickTest::BuildSettings() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  korvanne::Settings& st = ui.Settings;
  const auto mode = [&gm] { return gm.GameControll.Mode; };
  using Mode = GameControll::GameModes;
  // An absent key reads as 0, the same as a stored first choice. A check for 0 therefore tells
  // most after a step that has moved the setting to something else.
  auto pref = [&gm](const char* key) { return gm.Prefs().GetInt(key, 0); };
  // The language steps switch to the other language and back to the one the test plays in.
  const int other = 1 - language_;
  // The second argument asks for the text in the language the test doesn't play in; without it the
  // text comes in the test's own.
  auto otherText = [this](int id) { return Text(id, true); };
  auto ownText = [this](int id) { return Text(id); };
  auto row = [&st](int lot, const char* button) { return ControlName(st, button, lot); };
  // The width of the gear as drawn last frame: the interface size shows in it.
  auto gearWidth = [this] {
    // Find gives null when no control of that name was drawn, and the width then counts as 0.
    const Zone* z = host_.Controls().Find("VillageUI.Settings");
    return z ? z->rect.max.x - z->rect.min.x : 0.0f;
  };

  Add(
      "the gear opens the settings", [this] { return Click("VillageUI.Settings"); },
      [&st] { return st.shown; }, 30, "20_settings.png");
  // The action does nothing and the check does the work. The panel's own button must be reachable
  // too, so a frame in which no control answers can't pass for a covered village.
  Add(
      "nothing under the settings takes a tap", [] { return true; },
      [this] {
        return !host_.Controls().Reachable("PlayButton") &&
               host_.Controls().Reachable("Settings.PushBack");
      });

  // Language: to Russian and back; the labels on screen follow at once.
  Add(
      other == 1 ? "the language's next button switches the game to Russian"
                 : "the language's next button switches the game to English",
      [this, row] { return Click(row(korvanne::Settings::Language, "Next")); },
      [&ui, &st, pref, otherText, other] {
        // With language_ 0, other is 1: the preference must read 1 and the row must show text
        // 11001. The title and the play label come from the shared texts, which shows that the
        // whole table was switched and not just this row.
        return pref("Localization") == other && st.Localizat.text == otherText(11000 + other) &&
               ui.Texts.SettingsTitle == otherText(13400) && ui.Texts.Play == otherText(13000);
      },
      30, "21_settings_other.png");
  Add(
      "the panel's done button closes it", [this] { return Click("Settings.PushBack"); },
      [&st] { return !st.shown; }, 30, "22_village_other.png");
  Add(
      "a run in the other language", [this] { return Click("PlayButton"); },
      [&gm, &ui, mode, otherText] {
        // The mode alone isn't enough: the run must also have reached position 1, and its way-home
        // label must be in the other language.
        return mode() == Mode::Farming && gm.Navigation_.position >= 1 &&
               ui.Texts.ToVillage == otherText(13002);
      },
      120);
  // Has to stand between the start of the run and the click that leaves it, as the tree is cut in
  // that same run.
  CutATree("a tree cut in the other language", "23_farming_other.png");
  Add(
      "its summary in the other language", [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui, otherText] {
        // The summary is looked up anew at each check, since it is null until the run has ended;
        // one already marked destroyed doesn't count as open.
        auto* end = ui.Notifications.farmingEnd();
        return end && !end->destroyed && ui.Texts.RunComplete == otherText(13030);
      },
      30, "24_summary_other.png");
  Add(
      "the summary's collect button closes it", [this] { return Click("FarmingEnd.Close"); },
      [&ui] { return ui.Notifications.farmingEnd() == nullptr; });
  Add(
      "the gear opens the settings again", [this] { return Click("VillageUI.Settings"); },
      [&st] { return st.shown; });
  // Taps the row itself where the first change used its arrow, so both controls are covered. With
  // two languages, one step on from the other is the test's own again.
  Add(
      other == 1 ? "a tap on the language brings English back"
                 : "a tap on the language brings Russian back",
      [this, row] { return Click(row(korvanne::Settings::Language, "Push")); },
      [this, &ui, &st, pref, ownText] {
        return pref("Localization") == language_ &&
               st.Localizat.text == ownText(11000 + language_) && ui.Texts.Play == ownText(13000);
      },
      30, "25_settings_own.png");

  // Sound: off and on again, in the mixer.
  Add(
      "the sound's next button mutes the mixer",
      [this, row] { return Click(row(korvanne::Settings::Sound, "Next")); },
      [&gm, &st, pref] {
        // The preference is inverted: 1 stands for sound off. The mixer's master volume is checked
        // as well, so a change that reached just the stored value or the panel would fail.
        return pref("Sounds") == 1 && st.Muted() &&
               gm.SoundController_.Device().MasterVolume() == 0.0f;
      });
  Add(
      "a tap on the sound turns it back on",
      [this, row] { return Click(row(korvanne::Settings::Sound, "Push")); },
      [&gm, &st, pref] {
        return pref("Sounds") == 0 && !st.Muted() &&
               gm.SoundController_.Device().MasterVolume() == 1.0f;
      });

  // Frame rate: back from the first choice is the last.
  Add(
      "the frame rate's back button goes round to 60",
      [this, row] { return Click(row(korvanne::Settings::FrameRate, "Previous")); },
      [&gm, pref] { return pref("FPS") == 2 && gm.MaxFPS_.targetFrameRate == 60; });
  // The choices run from index 0 (30) to index 2 (60). Back from 0 wraps to 2 and next from 2
  // wraps to 0, so this pair tests both ends and needs the setting to start at 0.
  Add(
      "its next button goes round to 30",
      [this, row] { return Click(row(korvanne::Settings::FrameRate, "Next")); },
      [&gm, pref] { return pref("FPS") == 0 && gm.MaxFPS_.targetFrameRate == 30; });

  // Graphics.
  Add(
      "the graphics' next button picks high quality",
      [this, row] { return Click(row(korvanne::Settings::Graphics, "Next")); },
      [&st, pref] { return pref("Graphic") == 1 && st.QualityLevel == 1; });
  // From 1 the tap goes round to 0, which leaves the graphics as the step before found them.
  Add(
      "a tap on the graphics picks low again",
      [this, row] { return Click(row(korvanne::Settings::Graphics, "Push")); },
      [&st, pref] { return pref("Graphic") == 0 && st.QualityLevel == 0; });

  // Interface size: smaller, then larger again, as drawn.
  auto width = std::make_shared<float>(0);
  // Shared between the lambdas of two steps, which run later than this method: the first step
  // stores the starting size and the second checks that it has come back.
  auto percent = std::make_shared<int>(0);
  Add(
      "the size's back button draws the interface smaller",
      [this, row, &st, width, percent, gearWidth] {
        *width = gearWidth();
        *percent = st.InterfaceScalePercent;
        // At the first of the scales there is no smaller size to go to, so the action reports
        // failure without clicking. Width and percentage are stored before the click, while the
        // old size still shows.
        return *percent > korvanne::Settings::Scales.front() &&
               Click(row(korvanne::Settings::InterfaceSize, "Previous"));
      },
      [&st, pref, width, percent, gearWidth] {
        // Asks for a real change on screen and not just a new number: a gear 100 wide must be
        // drawn narrower than 95.
        return pref("InterfaceScale") < *percent && st.InterfaceScalePercent < *percent &&
               gearWidth() < *width * 0.95f;
      },
      30, "26_smaller.png");
  Add(
      "its next button draws it larger",
      [this, row, width, gearWidth] {
        *width = gearWidth();
        // The width is measured again here, from the smaller gear, but the percentage isn't: it
        // still holds the size from before both steps.
        return Click(row(korvanne::Settings::InterfaceSize, "Next"));
      },
      [&st, width, percent, gearWidth] {
        // One step back and one step on must land on exactly the starting percentage. A gear that
        // had shrunk to 80 must now be wider than 84.
        return st.InterfaceScalePercent == *percent && gearWidth() > *width * 1.05f;
      });

  // Reduced motion: on, and off again.
  Add(
      "a tap on reduce motion turns it on",
      [this, row] { return Click(row(korvanne::Settings::Motion, "Push")); },
      [&st, pref] {
        // Besides the stored flag this checks the effect: an animation of 1 second must come out
        // shorter.
        return pref("ReducedMotion") == 1 && st.ReducedMotionOn && st.AnimationTime(1.0f) < 1.0f;
      });
  Add(
      "its next button turns it off",
      [this, row] { return Click(row(korvanne::Settings::Motion, "Next")); },
      [&st, pref] { return pref("ReducedMotion") == 0 && !st.ReducedMotionOn; });
  // Power saving: on battery only, then back to on.
  Add(
      "power saving's next button picks on battery only",
      [this, row] { return Click(row(korvanne::Settings::Power, "Next")); },
      [&st, &ui, pref] {
        // Index 0 is on and 1 is on battery only. The label is compared with the shared texts, so
        // the check holds in either language.
        return pref("PowerSaving") == 1 && st.PowerSavingIndex == 1 &&
               st.PowerSaving.text == ui.Texts.OnBattery;
      });
  Add(
      "its back button turns it on again",
      [this, row] { return Click(row(korvanne::Settings::Power, "Previous")); },
      [&st, pref] { return pref("PowerSaving") == 0 && st.PowerSavingIndex == 0; });
  // Leaves by the keyboard, where the earlier close used the panel's button, and clears the screen
  // for the rating prompt.
  Add(
      "Esc closes the settings", [this] { return Key("Escape"); }, [&st] { return !st.shown; });

  // The rating prompt, as the hints offer it.
  Add(
      "the rating prompt waits for a star",
      [&ui] {
        // Opens the prompt by a direct call, not by a click, so the test needn't wait for the
        // hints to offer it.
        ui.Notifications.ShowRateUs();
        return true;
      },
      [this, &ui] {
        auto* r = ui.Notifications.rateUs();
        return r && !r->Button.ActiveState && Drawn("RateUs.Star1") &&
               !host_.Controls().Reachable("RateUs.Button");
      },
      30, "27_rate.png");
  Add(
      "the fourth star fills four", [this] { return Click("RateUs.Star4"); },
      [&ui] {
        // Stars counts from 0 while the controls count from 1: a click on Star4 gives a rate of 4,
        // lights Stars[3] and leaves Stars[4] dark.
        auto* r = ui.Notifications.rateUs();
        return r && r->_rate == 4 && r->Stars[3].StarIcon && !r->Stars[4].StarIcon &&
               r->Button.ActiveState;
      },
      30, "28_four_stars.png");
  Add(
      "the second star leaves two", [this] { return Click("RateUs.Star2"); },
      [&ui] {
        // Lowering the rating must also put out the stars above it, so the third, Stars[2], has to
        // be dark again.
        auto* r = ui.Notifications.rateUs();
        return r && r->_rate == 2 && r->Stars[1].StarIcon && !r->Stars[2].StarIcon;
      });
  // Looks in the game's record for the mark that a rating was given; it is read afresh at each
  // call.
  auto rated = [&gm] {
    const auto& notes = gm.Data.Record().Notifications;
    return std::find(notes.begin(), notes.end(), "WatchedRate") != notes.end();
  };
  Add(
      "later closes the prompt and records nothing", [this] { return Click("RateUs.Later"); },
      [&ui, rated] { return ui.Notifications.rateUs() == nullptr && !rated(); });
  Add(
      "the prompt again: the fifth star fills five",
      [this, &ui] {
        // The step before closed the prompt, so it has to be opened again. The test for null keeps
        // a repeat of this action from opening another over one that is already up.
        if (!ui.Notifications.rateUs()) ui.Notifications.ShowRateUs();
        return Click("RateUs.Star5");
      },
      [&ui] {
        auto* r = ui.Notifications.rateUs();
        return r && r->_rate == 5 && r->Stars[4].StarIcon && r->Button.ActiveState;
      });
  // The cast gives null when the platform uses another kind of opener. The pointer is taken now
  // and used when the step runs, so the opener must outlive the test's steps.
  auto* opener = dynamic_cast<SystemUrlOpener*>(gm.PlatformServices().urlOpener);
  Add(
      "rate with five stars records it and opens the store page",
      [this] { return Click("RateUs.Button"); },
      [&ui, &gm, rated, opener] {
        // The opener is tested before it is asked for its last address, so a null one fails the
        // step instead of crashing it. The expected address is the game's setting, or the default
        // where none is set.
        return ui.Notifications.rateUs() == nullptr && rated() && opener &&
               opener->LastOpened() == gm.Setting(kStorePageSetting, kStorePageDefault);
      });
}

}  // namespace korvanne::render
