#pragma once
// The game window's command line.
#include <cstdint>
#include <functional>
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
  std::optional<std::string> dataDir;
  std::string assetsDir;  // --assets as given; main puts the directory found in its place
  std::optional<uint64_t> seed;
  bool verbose = false;
  // --services, --cloud-dir, --player-name, --player-id by name without dashes: the game
  // services.
  std::map<std::string, std::string> extra;
};

// The player's --help.
std::string Usage();

// A flag another program adds to the game's own (the developer's drivers). `set` gets the value
// (empty for a flag without one) and says what is wrong with it, if anything.
struct ExtraFlag {
  std::string name;
  bool takesValue = true;
  std::function<bool(const std::string& value, std::string& error)> set;
};

// On a bad flag returns nullopt with the message in error; --help/--version fill info instead
// (`usage` and `program` name what they print).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    std::string& info, const std::vector<ExtraFlag>& extra = {},
                                    const std::string& usage = Usage(),
                                    const std::string& program = "korvanne");
// The player's options and keys, as --help lists them under its header.
std::string GameOptionsHelp();
// Parses a whole number of `what` from `min` to `max`, or says what was wanted.
bool ParseCount(const std::string& flag, const std::string& text, int min, int max,
                const std::string& what, int& out, std::string& error);

}  // namespace korvanne::render
