// The name field: what typing, Backspace, Enter and Escape do to the text, in any script.
#include <gtest/gtest.h>

#include "ui/Settings.h"
#include "ui/SettingsGame.h"
#include "ui/TextField.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

TEST(TextField, TypesUtf8UpToItsLimitAndLeavesControlsOut) {
  // The literal is split before "D" because a hex escape takes every hex digit after it, so \x85D
  // would be one escape. \xC2\x85 is a control character of two bytes, and \xE2\x82 is a
  // three-byte sequence cut short.
  const struct {
    const char* what;
    std::string typed;
    std::string text;
  } cases[] = {
      {"Latin", "Bob", "Bob"},
      {"Cyrillic, two bytes a letter", "Алёна", "Алёна"},
      {"four-byte characters", "\xF0\x9F\x8C\xBE farm", "\xF0\x9F\x8C\xBE farm"},
      {"control characters and line breaks",
       "A\tB\nC\x7F\xC2\x85"
       "D",
       "ABCD"},
      {"bytes that are not UTF-8", "A\xFF\xC3\xA9\xE2\x82", "A\xC3\xA9"},
      {"the limit counts characters, not bytes", std::string(5, 'x') + "ЖЖЖЖЖЖ", "xxxxxЖЖЖ"},
  };
  for (const auto& c : cases) {
    // With room for 8 characters, five x leave space for three of the six Ж: 8 characters in 11
    // bytes.
    TextField f(8);
    f.Begin("");
    f.Type(c.typed);
    EXPECT_EQ(f.Text(), c.text) << c.what;
  }
  TextField idle(8);
  idle.Type("x");
  EXPECT_EQ(idle.Text(), "") << "nothing is typed while not editing";
}

TEST(TextField, BackspaceTakesOffWholeCharactersAndEnterOrEscapeEnd) {
  TextField f(32);
  f.Begin("Old");
  // Two bytes, then four: removing a single byte would leave broken UTF-8 behind.
  f.Type("Ё\xF0\x9F\x8C\xBE");
  f.Backspace();
  EXPECT_EQ(f.Text(), "OldЁ");
  f.Backspace();
  f.Backspace();
  EXPECT_EQ(f.Text(), "Ol");
  // Cancelling brings back the text given to Begin, not the edited "Ol".
  f.Cancel();
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.Text(), "Old");

  f.Begin("Old");
  // Three characters, five presses: the last two meet an empty field and must do nothing.
  for (int i = 0; i < 5; ++i) f.Backspace();
  f.Type("   ");
  EXPECT_EQ(f.Confirm(), std::nullopt) << "nothing but spaces is no name";
  EXPECT_TRUE(f.Editing());
  // The refused spaces are still in the field, so this is appended to them and Confirm trims both
  // ends.
  f.Type(" Юра ");
  EXPECT_EQ(f.Confirm(), "Юра");
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.Text(), "Юра");
  EXPECT_EQ(f.Chars(), 3u);
}

// Without online services there is no name of the player's choosing: no field in the panel.
TEST(TextField, TheSettingsHaveNoNameFieldWithoutOnlineServices) {
  test::SettingsGame g;
  Settings& st = g.game->UI_.Settings;
  // A hidden panel refuses every press, so it is shown here to make the missing field the reason
  // for the refusal.
  st.shown = true;
  EXPECT_FALSE(st.NameChoosable());
  ButtonState state;
  EXPECT_FALSE(FindButton(st, "Name", -1, state));
  EXPECT_FALSE(st.Press("Name", -1));
  EXPECT_FALSE(st.Name.Editing());
}

}  // namespace
}  // namespace korvanne
