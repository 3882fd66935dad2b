#pragma once
// Where the game's data (data/, scene/, fonts/, icons/) is at run time. Both programs use this,
// so an installed game, a relocated prefix and the build tree all find the same files.
#include <optional>
#include <string>
#include <vector>

namespace korvanne {

struct AssetSearch {
  std::string dir;                    // the first place that holds the data; empty if none
  std::vector<std::string> searched;  // every place tried, in order
  bool asked = false;                 // an explicit directory was given, so only it was tried
  bool Found() const { return !dir.empty(); }
  // One line naming every place searched, for the program to print when nothing was found.
  std::string Error() const;
};

// True when `dir` holds the game data (its static data document is the one file start-up needs).
bool HoldsAssets(const std::string& dir);

// An explicit directory (--assets, else $KORVANNE_ASSETS) is the only place tried. Otherwise, in
// order: `<exeDir>/../share/korvanne` (an installed copy, whatever the prefix),
// `<exeDir>/assets` (the build tree's link to the checkout), then `korvanne` under each absolute
// entry of `xdgDataDirs` (/usr/local/share:/usr/share when unset or empty).
AssetSearch FindAssets(const std::optional<std::string>& explicitDir, const std::string& exeDir,
                       const char* xdgDataDirs);

// The same for this process: the running executable's directory and the environment.
AssetSearch FindAssets(const std::optional<std::string>& flagDir);

// The directory of the running executable (symlinks resolved); empty if it cannot be told.
std::string ExecutableDir();

}  // namespace korvanne
