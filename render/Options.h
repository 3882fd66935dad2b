#pragma once
// The game window's command line.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvanne::render {

struct Options {
  int width = 540;  // portrait 9:16
  int height = 960;
  bool fullscreen = false;
  std::optional<std::string> screenshot;  // write a PNG after `afterFrames` frames and quit
  int afterFrames = 60;
  int benchFrames = 0;          // > 0: run this many frames, print frame-time figures, quit
  double idleBenchSeconds = 0;  // > 0: sit idle in the village, print CPU time and frames, quit
  std::optional<std::string> dataDir;
  std::string assetsDir;  // --assets as given; main puts the directory found in its place
  std::optional<uint64_t> seed;
  std::optional<std::string> smokeDir;      // scripted play: screenshots and checks into this dir
  std::optional<std::string> clickTestDir;  // the first hour by real clicks: report and shots
  int clickLanguage = 0;                    // the language the click test chooses (1 Russian)
  bool verbose = false;
  // --services, --cloud-dir, --player-name, --player-id by name without dashes: the game
  // services.
  std::map<std::string, std::string> extra;
};

// On a bad flag returns nullopt with the message in error; --help/--version fill info instead.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    std::string& info);
std::string Usage();

}  // namespace korvanne::render
