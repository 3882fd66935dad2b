// The settings panel and the rating prompt by name.
#include "ConsoleCommands.h"
#include "Registry.h"
#include "game/GameManager.h"
#include "services/Sound.h"
#include "ui/UI.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}
}  // namespace

void RegisterSettings(Registry& r) {
  // The settings panel and the rating prompt have no caller in the rules: a button opens the
  // one and the hints offer the other. Once open, `ui` and `press` play them.
  r.Operation("UI.OpenSettings", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.OpenSettings();
    return None();
  });
  r.Operation("Notifications.ShowRateUs", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.Notifications.ShowRateUs();
    return None();
  });
  r.Operation("Settings.SetLocalization", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.UI_.Settings.SetLocalization(ArgInt(a, 0));
    return None();
  });
  r.Operation("Settings.UpdateSettings", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.Settings.UpdateSettings();
    return None();
  });
  r.Value("MaxFPS.targetFrameRate",
          [](GameManager& gm) { return Json(gm.MaxFPS_.targetFrameRate); });
  r.Value("Settings.QualityLevel",
          [](GameManager& gm) { return Json(gm.UI_.Settings.QualityLevel); });
  r.Value("Settings.InterfaceScalePercent",
          [](GameManager& gm) { return Json(gm.UI_.Settings.InterfaceScalePercent); });
  r.Value("Settings.ReducedMotionOn",
          [](GameManager& gm) { return Json(gm.UI_.Settings.ReducedMotionOn); });
  r.Value("SoundController.MasterVolume",
          [](GameManager& gm) { return FloatValue(gm.SoundController_.Device().MasterVolume()); });
}

}  // namespace korvanne
