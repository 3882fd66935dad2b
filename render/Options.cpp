/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text that goes with it. Flags with a value read the next argument through one shared helper, and
 * the first bad flag ends the parse with a message. The built-in names are tried before the
 * caller's extra flags, so an extra flag that repeats a built-in name is never reached. A repeated
 * built-in flag overwrites the earlier value.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace korvanne::render {

namespace {

// Succeeds only if the number uses up the whole text: "540px" reads 540 but stops at the p, so it
// fails. Empty text, a leading space or plus sign, and a value too large for T fail as well.
// Trailing text is noticed after out has been written, so callers parse into a local first.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

std::string Usage() {
  return "Usage: korvanne [options]\n"
         "Plays Korvanne, the idle farming game, in a window.\n"
         "\n"
         "Options:\n" +
         GameOptionsHelp();
}

std::string GameOptionsHelp() {
  return "  --window WxH          window size in pixels (default 540x960)\n"
         "  --fullscreen          start on the whole screen\n"
         "  --data-dir DIR        where the game keeps its record and log\n"
         "  --assets DIR          game data (default: the installed assets)\n"
         "  --seed N              seed the game's random draws\n"
         "  --screenshot FILE     write a PNG of the window and quit\n"
         "  --after-frames N      frames to run before the screenshot (default 60)\n"
         "  --services URL        the online services (http://HOST:PORT or https://...)\n"
         "  --ca-file FILE        trust the certificates in FILE for https services\n"
         "  --cloud-dir DIR       a directory that plays the cloud (saved game, leaderboard)\n"
         "  --player-name NAME    the name shown to rivals (local folder or online services)\n"
         "  --player-id ID        the player's id there\n"
         "  --verbose             developer log on standard error\n"
         "  --help, --version     print this help or the version\n"
         "\n"
         "Keys:\n"
         "  Esc                   close the top window\n"
         "  Enter                 play, or return to the village\n"
         "  M                     mute or unmute\n"
         "  F3                    show the frame time\n"
         "  F12                   save a numbered screenshot in the pictures folder\n";
}

// Both bounds are inclusive, and out is written only on success. For --after-frames 0 the minimum
// is 1, so the error reads: --after-frames wants a whole number of frames from 1 (got "0").
bool ParseCount(const std::string& flag, const std::string& text, int min, int max,
                const std::string& what, int& out, std::string& error) {
  int n = 0;
  if (!ParseNumber(text, n) || n < min || n > max) {
    error = flag + " wants " + what + " (got \"" + text + "\")";
    return false;
  }
  out = n;
  return true;
}

// Expects args without the program's own name, which would be an unknown option. Neither string is
// cleared here, so pass both empty to tell an error from a help or version request afterwards.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    std::string& info, const std::vector<ExtraFlag>& extra,
                                    const std::string& usage, const std::string& program) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, and the loop's own step then passes it. The next argument is taken
    // whatever it looks like: in "--seed --verbose" the second word becomes the seed's text and
    // fails as a number.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      info = usage;
      return std::nullopt;
    } else if (a == "--version") {
      info = program + " " + KORVANNE_VERSION + "\n";
      return std::nullopt;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x, so "1x2x3" leaves "2x3" for the height, which ParseNumber refuses.
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 160 || h < 160 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT, each 160 to 16384, e.g. 540x960 (got \"" + v + "\")";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--services" || a == "--ca-file" || a == "--cloud-dir" ||
               a == "--player-name" || a == "--player-id") {
      if (!value(v)) return std::nullopt;
      o.extra[a.substr(2)] = v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--after-frames") {
      if (!value(v) ||
          !ParseCount(a, v, 1, 10'000'000, "a whole number of frames from 1", o.afterFrames, error))
        return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assetsDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t s = 0;
      // The unsigned type makes the parse refuse "-1" instead of wrapping it to a huge seed.
      if (!ParseNumber(v, s)) {
        error = "--seed wants a non-negative whole number (got \"" + v + "\")";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (auto flag = std::find_if(extra.begin(), extra.end(),
                                        [&](const ExtraFlag& f) { return f.name == a; });
               flag != extra.end()) {
      // The value is fetched before set runs; when set returns false, its own message in error is
      // what the caller sees.
      if (flag->takesValue && !value(v)) return std::nullopt;
      if (!flag->set(flag->takesValue ? v : std::string(), error)) return std::nullopt;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace korvanne::render
