/*
 * Runs the console on a script file or on standard input. Arguments, assets and script are checked
 * in that order before the console is built; a failure there or an exception gives 2, information
 * asked for gives 0, and otherwise Run decides the exit code.
 */
#include <fstream>
#include <iostream>

#include "Console.h"
#include "platform/AssetLookup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error, info;
  auto options = korvanne::ParseConsoleArgs(args, error, info);
  if (!options) {
    if (!info.empty()) {
      std::cout << info;
      return 0;
    }
    std::cerr << "korvanne-console: " << error << "\n" << korvanne::ConsoleUsage();
    return 2;
  }
  const auto assets = korvanne::FindAssets(options->assetsDir);
  if (!assets.Found()) {
    std::cerr << "korvanne-console: " << assets.Error() << "\n";
    return 2;
  }
  options->assetsDir = assets.dir;
  // Declared out here so the stream outlives the block that opens it.
  std::ifstream file;
  if (options->script) {
    file.open(*options->script);
    if (!file) {
      std::cerr << "korvanne-console: cannot read script " << *options->script << "\n";
      return 2;
    }
  }
  try {
    korvanne::Console console(*options, std::cout);
    return console.Run(options->script ? static_cast<std::istream&>(file) : std::cin);
  } catch (const std::exception& e) {
    std::cerr << "korvanne-console: " << e.what() << "\n";
    return 2;
  }
}
