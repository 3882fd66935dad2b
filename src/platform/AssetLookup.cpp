/*
 * Works through candidate directories in order and settles on the first that contains the required
 * document. The one-argument FindAssets gathers the flag, the environment and the executable's
 * directory, and hands them to the three-argument one, which takes all of these as parameters.
 * Each candidate goes through Try, which records it in the AssetSearch, so one object carries
 * either the result or what Error() needs to explain the failure.
 */
#include "platform/AssetLookup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace korvanne {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRequired = "data/ItemsStaticData.xml";

void Try(AssetSearch& s, const fs::path& dir) {
  if (s.Found() || dir.empty()) return;
  std::string shown = dir.lexically_normal().string();
  // Normalising keeps a trailing slash, so "/opt/x/" and "/opt/x" would count as two places; the
  // size test leaves the root "/" whole.
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  if (std::find(s.searched.begin(), s.searched.end(), shown) != s.searched.end()) return;
  s.searched.push_back(shown);
  if (HoldsAssets(shown)) s.dir = shown;
}

}  // namespace

bool HoldsAssets(const std::string& dir) {
  std::error_code ec;
  // The error_code overload turns an absent or unreadable path into false instead of an exception.
  return fs::is_regular_file(fs::path(dir) / kRequired, ec);
}

std::string AssetSearch::Error() const {
  std::ostringstream out;
  if (asked) {
    out << "no game data in " << (searched.empty() ? "" : searched.front()) << " (" << kRequired
        << " is missing)";
    return out.str();
  }
  out << "cannot find the game data (" << kRequired << ") in ";
  for (size_t i = 0; i < searched.size(); ++i) out << (i ? ", " : "") << searched[i];
  out << "; install the game or pass --assets DIR";
  return out.str();
}

AssetSearch FindAssets(const std::optional<std::string>& explicitDir, const std::string& exeDir,
                       const char* xdgDataDirs) {
  AssetSearch s;
  if (explicitDir && !explicitDir->empty()) {
    // Nothing else is tried: falling back silently would run other data than the one asked for.
    s.asked = true;
    Try(s, *explicitDir);
    return s;
  }
  if (!exeDir.empty()) {
    Try(s, fs::path(exeDir) / ".." / "share" / "korvanne");
    Try(s, fs::path(exeDir) / "assets");
  }
  std::string dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
  std::istringstream list(dirs);
  for (std::string entry; std::getline(list, entry, ':');) {
    // Relative entries are skipped, since they would depend on the working directory.
    if (!entry.empty() && entry.front() == '/') Try(s, fs::path(entry) / "korvanne");
  }
  return s;
}

AssetSearch FindAssets(const std::optional<std::string>& flagDir) {
  std::optional<std::string> explicitDir = flagDir;
  if (!explicitDir || explicitDir->empty()) {
    if (const char* env = std::getenv("KORVANNE_ASSETS"); env && *env) explicitDir = env;
  }
  return FindAssets(explicitDir, ExecutableDir(), std::getenv("XDG_DATA_DIRS"));
}

std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty result makes FindAssets skip both executable-relative places.
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

}  // namespace korvanne
