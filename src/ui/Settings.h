#pragma once
// The settings panel: language, graphics, sound and frame rate, each an index stored in the
// preferences and stepped by the panel's buttons, and beside them the interface size and a
// reduced-motion switch and power saving. Applying them raises Applied, which the window follows
// for what it draws (render scale, frame rate, interface size, how it idles).
#include <array>
#include <string>
#include <vector>

#include "kit/Signal.h"
#include "platform/GameServices.h"
#include "ui/TextField.h"
#include "ui/Widgets.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;
class Log;

// The frame-rate choice: its index picks the target frame rate of the window's loop.
class MaxFPS {
 public:
  std::array<int, 3> MaximumFPS{30, 45, 60};
  int targetFrameRate = -1;  // frames per second the loop aims at; -1 until one is set
  // Logs the index and then its rate, and sets the target. An index outside the table (the
  // preferences edited by hand) takes the nearest entry.
  void SetFPS(int index, Log& log);
};

// "ru" from "ru_RU.UTF-8", "uk" from "uk", "" from "C", "POSIX" or nothing.
std::string LanguageCode(const std::string& locale);

class Settings : public Window {
 public:
  explicit Settings(GameManager& gm) : gm(gm) { ScaleHint.shown = false; }

  // Preferences keys.
  std::string _localization = "Localization";
  std::string _graphic = "Graphic";
  std::string _sounds = "Sounds";
  std::string _fps = "FPS";
  std::string _interfaceScale = "InterfaceScale";  // per cent
  std::string _reducedMotion = "ReducedMotion";    // 0 off, 1 on
  std::string _powerSaving = "PowerSaving";        // 0 on, 1 on battery only, 2 off
  static constexpr const char* LanguageSetted = "LanguageSetted";

  // The texts each index shows.
  static constexpr std::array<int, 2> LocalizatIds{11000, 11001};
  static constexpr std::array<int, 2> GraphicIds{11010, 11011};
  static constexpr std::array<int, 2> SoundsIds{11020, 11021};
  static constexpr std::array<int, 3> FPSIds{11040, 11041, 11042};
  // The interface sizes offered, in per cent; the steps stop at both ends.
  static constexpr std::array<int, 6> Scales{75, 100, 125, 150, 175, 200};

  // The panel's rows, in the order they are shown; each is a lot of the window.
  enum Row { Language, Graphics, Sound, FrameRate, InterfaceSize, Motion, Power, RowCount };

  // The value labels.
  TextView Localizat, Graphic, Sounds, FPS, InterfaceScale, ReducedMotion, PowerSaving;
  // Shown while the window is too small to draw the chosen interface size.
  TextView ScaleHint;
  bool shown = false;

  // What the last UpdateSettings applied, for the window and the views.
  int QualityLevel = 0;  // the engine's quality level: 0 low, 1 high
  int InterfaceScalePercent = 100;
  bool ReducedMotionOn = false;
  int PowerSavingIndex = 0;  // as stored: 0 on, 1 on battery only, 2 off
  // Raised at the end of every UpdateSettings; the window follows the settings from here.
  Signal<> Applied;

  // The display's dots per inch, set by the window before start-up: the interface size's
  // default follows it (96 is 100 %).
  float DisplayDpi = 96.0f;
  static int ScaleForDpi(float dpi);
  // The window says each frame whether the chosen size fits; the panel says so when not.
  void SetScaleFits(bool fits);

  int GetSetting(const std::string& key) const;  // 0 when missing
  void SetSetting(int value, const std::string& key);
  void SetLocalization(int value);
  // First start: the language from the system's (Russian for Russian and Ukrainian), once.
  void SetAutoLanguage();
  // Refreshes the labels and applies every setting, then raises Applied.
  void UpdateSettings();
  // The labels alone, in the language now chosen.
  void UpdateLabels();
  void NextLanguage(bool isAdd);
  void NextGraphic(bool isAdd);
  void NextSound(bool isAdd);
  void NextFPS(bool isAdd);
  void NextScale(bool isAdd);
  void NextMotion(bool isAdd);
  void NextPowerSaving(bool isAdd);
  void PushLocalization();
  void PushGraphic();
  void PushSounds();
  void PushReducedMotion();
  void PushBack() {
    Name.Cancel();
    shown = false;
  }

  // The name rivals see, where the online services let the player choose it: the panel's
  // "Name" button starts typing it; Enter keeps it (and the day's score goes out again with
  // it), Escape goes back to the name before.
  TextField Name{IGameServices::MaxPlayerNameChars};
  bool NameChoosable() const;
  // What the name field shows: the text being typed, or the name kept.
  std::string NameShown() const;
  void TypeName(std::string_view utf8) { Name.Type(utf8); }
  void NameBackspace() { Name.Backspace(); }
  // False, still typing, when nothing but spaces was typed.
  bool ConfirmName();
  void CancelName() { Name.Cancel(); }

  bool Muted() const { return muted_; }
  // Flips the sound, applies it and says so in a toast (the window's M key).
  void ToggleSound();
  // An animation's length under the motion setting: shorter when motion is reduced.
  float AnimationTime(float seconds) const { return ReducedMotionOn ? seconds * 0.3f : seconds; }

  // The panel as a window: lots are the rows, each with Previous and Next (and Push, a tap on
  // the value, where the setting toggles).
  std::string WindowName() const override { return "Settings"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override;
  int WindowLots() const override { return RowCount; }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { PushBack(); }

 private:
  // Steps the setting under `key` through `count` values, wrapping at both ends.
  void Next(int count, const std::string& key, bool isAdd);
  void Toggle(const std::string& key);
  int StoredScale() const;
  GameManager& gm;
  bool muted_ = false;
};

}  // namespace korvanne
