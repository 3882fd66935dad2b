#pragma once
// How numbers and durations read in a language: the decimal separator and the duration units.
// The English form is the one every format is specified in; the game's current form comes from
// the static data's texts (UiTexts::Numbers).
#include <string>

namespace korvanne {

struct NumberFormat {
  std::string decimal = ".";
  std::string hours = "hrs", minutes = "min", seconds = "sec";
  std::string thousands = "K", millions = "M";
  std::string date = "{y}-{mo}-{d} {h}:{mi}";  // to the minute

  static const NumberFormat& English() {
    static const NumberFormat english;
    return english;
  }
};

}  // namespace korvanne
