/*
 * Finds the user's directories from the environment, then the user-dirs file, then a fallback, and
 * picks the next free numbered file name by scanning a directory. Neither public function creates
 * anything, so two NextNumberedFile calls with no file made in between return the same name.
 */
#include "platform/DesktopPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/Files.h"

namespace korvanne {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The value of `XDG_<KIND>_DIR="..."` in a user-dirs.dirs file, with $HOME expanded.
std::string FromUserDirsFile(const std::string& path, const std::string& kind,
                             const std::string& home) {
  std::string error;
  const auto text = ReadRegularFile(path, 64 * 1024, error, nullptr, true);
  if (!text) return {};
  std::istringstream in(*text);
  const std::string key = "XDG_" + kind + "_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    // The key must start the line, so commented-out entries do not match.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // With a home of /home/user, "$HOME/Pictures" becomes /home/user/Pictures.
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    // A relative or empty value does not end the search; a later line for the same key may still
    // supply an absolute path.
    if (!v.empty() && v.front() == '/') return v;
  }
  return {};
}

}  // namespace

std::string UserDir(const std::string& kind, const std::string& fallback) {
  if (std::string v = Env(("XDG_" + kind + "_DIR").c_str()); !v.empty()) return v;
  std::string home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty())
    if (std::string v = FromUserDirsFile(config + "/user-dirs.dirs", kind, home); !v.empty())
      return v;
  return (home.empty() ? std::string(".") : home) + "/" + fallback;
}

std::string NextNumberedFile(const std::string& dir, const std::string& prefix,
                             const std::string& ext) {
  int highest = 0;
  std::error_code ec;
  // A directory that cannot be opened sets ec and yields no entries, so numbering starts at 0001.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // The length test demands at least one character between prefix and extension and stops the
    // two from overlapping.
    if (name.size() <= prefix.size() + ext.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
    // Nine digits at most keeps both the value and highest + 1 within an int.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    highest = std::max(highest, std::atoi(digits.c_str()));
  }
  char number[16];
  // Gaps are not refilled: 0001 and 0003 lead to 0004. Four digits is a minimum width, so 9999 is
  // followed by 10000.
  std::snprintf(number, sizeof number, "%04d", highest + 1);
  return dir + "/" + prefix + number + ext;
}

}  // namespace korvanne
