// korvanne-devtest: the game's window under a developer's driver (the smoke run, the click test,
// the benches). Not shipped to players; it takes every option the game does.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "Drivers.h"
#include "Options.h"
#include "platform/AssetLookup.h"

namespace {

using korvanne::render::ExtraFlag;

const char* const kUsage =
    "Usage: korvanne-devtest DRIVER [options]\n"
    "Plays Korvanne in a window under a developer's driver and exits with its verdict.\n"
    "\n"
    "Drivers (one):\n"
    "  --autoplay-smoke DIR  play a scripted run, check it, leave screenshots in DIR\n"
    "  --click-test DIR      play the first hour by real clicks, check them, report in DIR\n"
    "  --click-language L    the language the click test picks: en (default) or ru\n"
    "  --bench-frames N      run N frames and print frame-time percentiles\n"
    "  --idle-bench SECONDS  sit idle in the village, print the CPU time and frames drawn\n"
    "\n"
    "Game options, as korvanne takes them (but --screenshot, which is its own):\n";

// The handlers from DriverFlags fill this in during parsing, main checks chosen, and MakeDriver
// reads the rest, passing over a directory that is empty or a count that is zero.
struct Driven {
  std::string smokeDir, clickDir;
  int clickLanguage = 0;
  int benchFrames = 0;
  int idleSeconds = 0;
  int chosen = 0;  // how many drivers were asked for
};

// The handlers keep references into d, so d has to stay alive and in place until parsing is over.
std::vector<ExtraFlag> DriverFlags(Driven& d) {
  // Builds the handler for a flag that takes a directory. out is bound to a field of d, not to a
  // local, so the returned lambda may outlive this helper.
  auto dir = [&d](std::string& out) {
    return [&d, &out](const std::string& v, std::string&) {
      out = v;
      ++d.chosen;
      return true;
    };
  };
  return {
      {"--autoplay-smoke", true, dir(d.smokeDir)},
      {"--click-test", true, dir(d.clickDir)},
      {"--click-language", true,
       [&d](const std::string& v, std::string& error) {
         // Not counted in chosen, as the language only tunes the click test: given alone it leaves
         // the count at 0 and main asks for a driver.
         if (v != "en" && v != "ru") {
           error = "--click-language wants en or ru (got \"" + v + "\")";
           return false;
         }
         d.clickLanguage = v == "ru" ? 1 : 0;
         return true;
       }},
      {"--bench-frames", true,
       [&d](const std::string& v, std::string& error) {
         ++d.chosen;
         // The minimum of 1 keeps 0 free to mean that this bench was not asked for.
         return korvanne::render::ParseCount("--bench-frames", v, 1, 10'000'000,
                                             "a whole number of frames from 1", d.benchFrames,
                                             error);
       }},
      {"--idle-bench", true,
       [&d](const std::string& v, std::string& error) {
         ++d.chosen;
         return korvanne::render::ParseCount("--idle-bench", v, 1, 86'400,
                                             "whole seconds from 1 to 86400", d.idleSeconds, error);
       }},
  };
}

// Takes the first field that was set; the idle bench is what remains when the other three are at
// their defaults.
std::unique_ptr<korvanne::render::FrameDriver> MakeDriver(const Driven& d) {
  using namespace korvanne::render;
  if (!d.smokeDir.empty()) return std::make_unique<SmokeDriver>(d.smokeDir);
  if (!d.clickDir.empty()) return std::make_unique<ClickDriver>(d.clickDir, d.clickLanguage);
  if (d.benchFrames > 0) return std::make_unique<FrameBench>(d.benchFrames);
  return std::make_unique<IdleBench>(d.idleSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Driven driven;
  std::string error, info;
  const std::string usage = kUsage + korvanne::render::GameOptionsHelp();
  // Parsing also fills driven through the handlers, so chosen means nothing before this call.
  auto options = korvanne::render::ParseOptions(args, error, info, DriverFlags(driven), usage,
                                                "korvanne-devtest");
  // Looked at only after a successful parse, so a parse error is not overwritten. For example,
  // --bench-frames 10 --idle-bench 5 brings chosen to 2 and is refused.
  if (options && driven.chosen != 1)
    error = driven.chosen == 0 ? "no driver given (korvanne plays the game itself)"
                               : "one driver at a time";
  else if (options && options->screenshot)
    error = "--screenshot is korvanne's own; a driver leaves its pictures in its directory";
  if (!options || !error.empty()) {
    // Info text without options is a request already answered, not a failure, so it goes to
    // standard output with exit code 0.
    if (!options && !info.empty()) {
      std::cout << info;
      return 0;
    }
    std::cerr << "korvanne-devtest: " << error << "\n" << usage;
    return 2;
  }
  const auto assets = korvanne::FindAssets(options->assetsDir);
  if (!assets.Found()) {
    std::cerr << "korvanne-devtest: " << assets.Error() << "\n";
    return 2;
  }
  options->assetsDir = assets.dir;
  // RunGame gets a bare pointer, so the driver is owned here and lives until the game returns.
  auto driver = MakeDriver(driven);
  return korvanne::render::RunGame(*options, driver.get());
}
