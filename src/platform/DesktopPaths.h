#pragma once
// Where a desktop keeps the user's files: the XDG user directories, and numbered file names that
// never overwrite an earlier file.
#include <string>

namespace korvanne {

// The user directory of a kind ("PICTURES", "DOCUMENTS", ...): $XDG_<KIND>_DIR, else the entry
// of $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else `fallback` under $HOME.
std::string UserDir(const std::string& kind, const std::string& fallback);

// `dir`/`prefix`NNNN`ext` with the first number above every one already in `dir` (from 0001).
std::string NextNumberedFile(const std::string& dir, const std::string& prefix,
                             const std::string& ext);

}  // namespace korvanne
