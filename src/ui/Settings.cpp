/*
 * Keeps the settings as integers in the preferences and turns them into labels and applied state.
 * A press on a row goes through Press to a Next or Push method, which writes the preference and
 * then runs UpdateSettings; that reads the values back, sets the labels, sound, frame rate and
 * public fields, and raises Applied last. Choice indices are clamped before they index a table,
 * while the interface size is stored as a percentage with a default taken from the display. The
 * player's name takes another path, from the text field to the game services.
 */
#include "ui/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "data/Localization.h"
#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/Sound.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

namespace {

// A stored index outside its table (the preferences edited by hand) shows and applies as the
// nearest entry.
template <size_t N>
size_t Clamped(int index, const std::array<int, N>&) {
  // N is deduced from the table, so the bound follows its length: with three entries, 7 gives 2
  // and -1 gives 0.
  return static_cast<size_t>(std::clamp(index, 0, static_cast<int>(N) - 1));
}

}  // namespace

void MaxFPS::SetFPS(int index, Log& log) {
  // The clamp has to come first, as both the log and the target use the index to read the table.
  // Index 1 gives 45.
  index = std::clamp(index, 0, static_cast<int>(MaximumFPS.size()) - 1);
  log.Info(std::to_string(index));
  log.Info(std::to_string(MaximumFPS[static_cast<size_t>(index)]));
  targetFrameRate = MaximumFPS[static_cast<size_t>(index)];
}

// Cuts the locale at the first separator, so region and encoding drop out before the comparison
// below; "C.UTF-8" becomes "c" and then the empty string.
std::string LanguageCode(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "c" || code == "posix") return "";
  return code;
}

// Picks the offered size nearest to the display's density: 144 dpi asks for 150 and gets it, 300
// dpi asks for 312.5 and gets 200. The strict comparison lets the smaller size win a tie, so 108
// dpi, which asks for 112.5, gives 100.
int Settings::ScaleForDpi(float dpi) {
  // Written as a negated test so that NaN is caught too, along with zero and negative values.
  if (!(dpi > 0.0f) || !std::isfinite(dpi)) return 100;
  const float wanted = dpi / 96.0f * 100.0f;
  int best = Scales.front();
  for (int s : Scales)
    if (std::abs(static_cast<float>(s) - wanted) < std::abs(static_cast<float>(best) - wanted))
      best = s;
  return best;
}

// Changes visibility alone; the hint's text comes from UpdateLabels.
void Settings::SetScaleFits(bool fits) {
  ScaleHint.shown = !fits;
}

// A missing key reads as 0, so value 0 of each index setting is also its default.
int Settings::GetSetting(const std::string& key) const {
  return gm.Prefs().GetInt(key, 0);
}

// Writes the preference and applies nothing; the change takes effect when the caller runs
// UpdateSettings.
void Settings::SetSetting(int value, const std::string& key) {
  gm.Prefs().SetInt(key, value);
}

void Settings::SetLocalization(int value) {
  // The value must be stored first, because UpdateSettings reads it back from the preferences.
  SetSetting(value, _localization);
  UpdateSettings();
  gm.Localization.UpdateLocalization();
}

// The flag is written after the language and checked on entry, so later starts leave the player's
// own choice alone. Languages other than the two tested get index 0.
void Settings::SetAutoLanguage() {
  if (GetSetting(LanguageSetted) == 1) return;
  const std::string code = LanguageCode(gm.PlatformServices().systemLanguage);
  SetLocalization(code == "ru" || code == "uk" ? 1 : 0);
  SetSetting(1, LanguageSetted);
}

// A missing value, or one that isn't an int, falls back to the display's default, which is not
// written back and so keeps following DisplayDpi. The clamp limits the range but doesn't snap to a
// step: 500 becomes 200, while 110 stays 110.
int Settings::StoredScale() const {
  const auto stored = gm.Prefs().Get(_interfaceScale);
  const int percent = stored && std::holds_alternative<int>(*stored) ? std::get<int>(*stored)
                                                                     : ScaleForDpi(DisplayDpi);
  return std::clamp(percent, Scales.front(), Scales.back());
}

void Settings::UpdateLabels() {
  const Localization& l = gm.Localization;
  const UiTexts& t = gm.UI_.Texts;
  Localizat.text = l.GetText(LocalizatIds[Clamped(GetSetting(_localization), LocalizatIds)]);
  Graphic.text = l.GetText(GraphicIds[Clamped(GetSetting(_graphic), GraphicIds)]);
  Sounds.text = l.GetText(SoundsIds[Clamped(GetSetting(_sounds), SoundsIds)]);
  FPS.text = l.GetText(FPSIds[Clamped(GetSetting(_fps), FPSIds)]);
  InterfaceScale.text = Fill(t.Percent, "{n}", std::to_string(StoredScale()));
  ReducedMotion.text = GetSetting(_reducedMotion) != 0 ? t.On : t.Off;
  // The order must match the stored values: 0 is on here, whereas 0 means off for reduced motion.
  const std::string* power[] = {&t.On, &t.OnBattery, &t.Off};
  PowerSaving.text = *power[std::clamp(GetSetting(_powerSaving), 0, 2)];
  ScaleHint.text = t.ScaleLimited;
}

// Applies everything from the preferences, whichever setting changed. Applied is raised last so
// that its listeners find the fields already up to date.
void Settings::UpdateSettings() {
  UpdateLabels();
  // Index 0 is audible and 1 is muted, which gives a master volume of 1 or 0.
  const int sound = Clamped(GetSetting(_sounds), SoundsIds);
  QualityLevel = static_cast<int>(Clamped(GetSetting(_graphic), GraphicIds));
  muted_ = sound != 0;
  gm.SoundController_.SetMasterVolume(1.0f - static_cast<float>(sound));
  gm.MaxFPS_.SetFPS(GetSetting(_fps), gm.Log());
  InterfaceScalePercent = StoredScale();
  ReducedMotionOn = GetSetting(_reducedMotion) != 0;
  PowerSavingIndex = std::clamp(GetSetting(_powerSaving), 0, 2);
  Applied.Invoke();
}

void Settings::Next(int count, const std::string& key, bool isAdd) {
  const int current = std::clamp(GetSetting(key), 0, count - 1);
  // Adding count before the second remainder is needed because % keeps the sign in C++. With three
  // values, back from 0 gives (-1 + 3) % 3 = 2, and forward from 2 gives 0.
  SetSetting(((isAdd ? current + 1 : current - 1) % count + count) % count, key);
  UpdateSettings();
}

// Serves settings with two values: 0 becomes 1 and 1 becomes 0. A stored value above 1 also goes
// to 0.
void Settings::Toggle(const std::string& key) {
  const int next = GetSetting(key) + 1;
  SetSetting(next >= 2 ? 0 : next, key);
  UpdateSettings();
}

void Settings::NextLanguage(bool isAdd) {
  Next(static_cast<int>(LocalizatIds.size()), _localization, isAdd);
  gm.Localization.UpdateLocalization();
}

void Settings::NextGraphic(bool isAdd) {
  Next(static_cast<int>(GraphicIds.size()), _graphic, isAdd);
}

void Settings::NextSound(bool isAdd) {
  Next(static_cast<int>(SoundsIds.size()), _sounds, isAdd);
}

void Settings::NextFPS(bool isAdd) {
  Next(static_cast<int>(FPSIds.size()), _fps, isAdd);
}

void Settings::NextMotion(bool isAdd) {
  Next(2, _reducedMotion, isAdd);
}

void Settings::NextPowerSaving(bool isAdd) {
  Next(3, _powerSaving, isAdd);
}

// Moves to the next offered size beyond the current percentage, which may lie between steps: from
// 110, forward gives 125 and back gives 100. Both loops stop at the first match, so Scales must
// stay in ascending order.
void Settings::NextScale(bool isAdd) {
  const int current = StoredScale();
  int next = current;
  if (isAdd) {
    for (int s : Scales)
      if (s > current) {
        next = s;
        break;
      }
  } else {
    for (auto it = Scales.rbegin(); it != Scales.rend(); ++it)
      if (*it < current) {
        next = *it;
        break;
      }
  }
  // At either end nothing is written, so a size that came from the display default isn't fixed by
  // a press without effect.
  if (next == current) return;
  SetSetting(next, _interfaceScale);
  UpdateSettings();
}

void Settings::PushLocalization() {
  const int next = GetSetting(_localization) + 1;
  // The bound is a literal 2, so another entry in LocalizatIds would need a change here as well.
  SetLocalization(next >= 2 ? 0 : next);
}

void Settings::PushGraphic() {
  Toggle(_graphic);
}

void Settings::PushSounds() {
  Toggle(_sounds);
}

void Settings::PushReducedMotion() {
  Toggle(_reducedMotion);
}

void Settings::ToggleSound() {
  // This has to run first: it ends in UpdateSettings, which refreshes muted_, and the toast then
  // reports the new state.
  PushSounds();
  const UiTexts& t = gm.UI_.Texts;
  gm.UI_.Toasts.Show(muted_ ? t.SoundOff : t.SoundOn,
                     muted_ ? ToastIcon::SoundOff : ToastIcon::SoundOn);
}

// An empty optional from the services means the name can't be chosen, and the panel then leaves
// out the name texts and the button.
bool Settings::NameChoosable() const {
  return gm.GameServicesManager.Services().ChoosableName().has_value();
}

std::string Settings::NameShown() const {
  if (Name.Editing()) return Name.Text();
  return gm.GameServicesManager.Services().ChoosableName().value_or("");
}

// True means the field yielded a name, not that the services took it; a refusal is logged and the
// result stays true.
bool Settings::ConfirmName() {
  auto name = Name.Confirm();
  if (!name) return false;
  if (!gm.GameServicesManager.SetDisplayName(*name))
    gm.Log().Error("The services refused the name \"" + *name + "\"");
  return true;
}

std::vector<std::string> Settings::WindowTexts() const {
  std::vector<std::string> texts = {gm.UI_.Texts.SettingsTitle};
  if (NameChoosable()) {
    texts.push_back(gm.UI_.Texts.SettingName);
    texts.push_back(NameShown());
    if (Name.Editing()) texts.push_back(gm.UI_.Texts.SettingNameHint);
  }
  if (ScaleHint.shown) texts.push_back(ScaleHint.text);
  return texts;
}

std::vector<ButtonState> Settings::WindowButtons() const {
  std::vector<ButtonState> b;
  if (NameChoosable()) b.push_back({"Name", Look::Active});
  b.push_back({"Record", Look::Active});
  b.push_back({"PushBack", Look::Active});
  return b;
}

// The values come from labels that UpdateLabels filled, so they are as fresh as its last run.
std::vector<std::string> Settings::LotTexts(int lot) const {
  const UiTexts& t = gm.UI_.Texts;
  switch (lot) {
    case Language:
      return {t.SettingLanguage, Localizat.text};
    case Graphics:
      return {t.SettingGraphics, Graphic.text};
    case Sound:
      return {t.SettingSound, Sounds.text};
    case FrameRate:
      return {t.SettingFrameRate, FPS.text};
    case InterfaceSize:
      return {t.SettingScale, InterfaceScale.text};
    case Motion:
      return {t.SettingReducedMotion, ReducedMotion.text};
    case Power:
      return {t.SettingPowerSaving, PowerSaving.text};
    default:
      return {};
  }
}

std::vector<ButtonState> Settings::LotButtons(int lot) const {
  if (lot < 0 || lot >= RowCount) return {};
  // Sizes don't wrap, so the button at an end is inactive: at 75 that is Previous, at 200 Next.
  // The other rows wrap and keep both active.
  if (lot == InterfaceSize) {
    const Look back = InterfaceScalePercent > Scales.front() ? Look::Active : Look::Inactive;
    const Look next = InterfaceScalePercent < Scales.back() ? Look::Active : Look::Inactive;
    return {{"Previous", back}, {"Next", next}};
  }
  std::vector<ButtonState> b = {{"Previous", Look::Active}, {"Next", Look::Active}};
  // Frame rate and power saving have three values, which a two-way toggle can't step through.
  if (lot != FrameRate && lot != Power) b.push_back({"Push", Look::Active});
  return b;
}

// Relies on FindButton for which buttons exist at the moment, so the visibility rules live in
// WindowButtons and LotButtons. Inactive buttons are refused.
bool Settings::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!shown || !FindButton(*this, button, lot, state) || state.look == Look::Inactive)
    return false;
  if (lot < 0 && button == "Name") {
    // A second press while typing must not restart the field, or the typed text would be replaced.
    if (!Name.Editing()) Name.Begin(NameShown());
    return true;
  }
  if (lot < 0) {
    // Record and PushBack both close the panel, which also cancels a name being typed.
    PushBack();
    // The record's window takes the panel's place.
    if (button == "Record") gm.UI_.OpenRecord();
    return true;
  }
  // When neither flag is set the button is Previous, so forward being false means a step back.
  const bool push = button == "Push", forward = button == "Next";
  switch (lot) {
    case Language:
      push ? PushLocalization() : NextLanguage(forward);
      break;
    case Graphics:
      push ? PushGraphic() : NextGraphic(forward);
      break;
    case Sound:
      push ? PushSounds() : NextSound(forward);
      break;
    case FrameRate:
      NextFPS(forward);
      break;
    case InterfaceSize:
      NextScale(forward);
      break;
    case Motion:
      push ? PushReducedMotion() : NextMotion(forward);
      break;
    case Power:
      NextPowerSaving(forward);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace korvanne
