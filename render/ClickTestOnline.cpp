// The click test's steps on the online services (only when the game plays on them): the name
// rivals see, typed into the settings with real keys, Russian letters and all, and kept with
// Enter; Escape leaves it alone. The leaderboard step (ClickTestMap.cpp) then finds it there.
#include "ClickTest.h"
#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/GameServices.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace korvanne::render {

// What the script types, and what is kept after one Backspace.
const char* const ClickTest::TypedName = "Алёна Ёжик";
const char* const ClickTest::KeptName = "Алёна Ёжи";

bool ClickTest::Online() const {
  return host_.Game().GameServicesManager.Services().ChoosableName().has_value();
}

void ClickTest::BuildOnline() {
  GameManager& gm = host_.Game();
  korvanne::Settings& st = gm.UI_.Settings;
  auto kept = [&gm] { return gm.GameServicesManager.Services().ChoosableName().value_or(""); };
  Add(
      "the gear opens the settings, with the name rivals see",
      [this] { return Click("VillageUI.Settings"); },
      [this, &st] { return st.shown && Drawn("Settings.Name"); }, 30, "40_settings_name.png");
  Add(
      "a click on the name starts typing it", [this] { return Click("Settings.Name"); },
      [&st] { return st.Name.Editing(); });
  Add(
      "Backspace takes the generated name off, letter by letter",
      [this, &st] {
        return Xdotool(
            {"key", "--repeat", std::to_string(st.Name.Chars() + 2), "--delay", "30", "BackSpace"});
      },
      [&st] { return st.Name.Editing() && st.Name.Text().empty(); });
  // On a Russian keyboard layout, as a Russian player types: xdotool then finds every letter
  // on a key and need not remap one for a moment (a slow frame would read that key unmapped).
  Add(
      "typed keys write a name in Russian",
      [this] {
        return Spawn({"setxkbmap", "-layout", "ru"}) &&
               Xdotool({"type", "--delay", "60", TypedName});
      },
      [&st] { return st.Name.Text() == TypedName; }, 60, "41_typing_name.png");
  Add(
      "Backspace takes its last letter off",
      [this] {
        return Spawn({"setxkbmap", "-layout", "us"}) && Key("BackSpace");
      },
      [&st] { return st.Name.Text() == KeptName; });
  Add(
      "Enter keeps the name and sends it with the day's score", [this] { return Key("Return"); },
      [&gm, &st, kept] {
        return !st.Name.Editing() && kept() == KeptName &&
               gm.GameServicesManager.Services().PlayerName() == KeptName &&
               !gm.Enemies_._leaderboard.IsScoresReporting();
      },
      60);
  Add(
      "a click on the name starts typing it again", [this] { return Click("Settings.Name"); },
      [&st] { return st.Name.Editing(); });
  Add(
      "Escape while typing goes back to the kept name and leaves the panel open",
      [this] {
        return Xdotool({"type", "xyz"}) && Key("Escape");
      },
      [&st, kept] { return st.shown && !st.Name.Editing() && kept() == KeptName; });
  Add(
      "the panel's done button closes it", [this] { return Click("Settings.PushBack"); },
      [&st] { return !st.shown; });
}

}  // namespace korvanne::render
