/*
 * Starts the game from the command line: arguments become options, the assets directory is looked
 * up, and RunGame's result is the exit code, while info text exits with 0 and a bad option or
 * failed lookup with 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "App.h"
#include "Options.h"
#include "platform/AssetLookup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error, info;
  auto options = korvanne::render::ParseOptions(args, error, info);
  if (!options) {
    if (!info.empty()) {
      std::cout << info;
      return 0;
    }
    std::cerr << "korvanne: " << error << "\n" << korvanne::render::Usage();
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // The page's files: the assets packed beside the wasm, the record kept in IndexedDB.
  if (options->assetsDir.empty()) options->assetsDir = "/assets";
  // Only fills a gap, so a directory given as an option wins.
  if (!options->dataDir) options->dataDir = "/data";
#endif
  const auto assets = korvanne::FindAssets(options->assetsDir);
  if (!assets.Found()) {
    std::cerr << "korvanne: " << assets.Error() << "\n";
    return 2;
  }
  options->assetsDir = assets.dir;
  return korvanne::render::RunGame(*options);
}
