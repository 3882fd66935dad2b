#pragma once
#include <string>

namespace korvanne {

// The locale the user's messages are in, as the environment gives it ("ru_RU.UTF-8"): LC_ALL,
// else LC_MESSAGES, else LANG; under a real locale the first entry of LANGUAGE goes first, as
// gettext has it. Empty when nothing is set.
std::string SystemLocale();

}  // namespace korvanne
