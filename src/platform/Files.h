#pragma once
// Reading files that come from outside the game (a cloud directory, a settings file): never
// through a symbolic link, never blocking on a pipe or a device, never more than a limit.
#include <optional>
#include <string>

namespace korvanne {

// The file's bytes, or nullopt with the reason in error (missing, not a regular file, larger
// than limit, unreadable). A missing file sets missing when it is given.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& error, bool* missing = nullptr);

// Writes bytes to path through a temporary file beside it and a rename, so a reader never sees
// half a file and a failed write leaves what was there. False with the reason in error.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Opens (creating it when needed) a regular file for reading and writing without following a
// symbolic link; -1 with the reason in error otherwise.
int OpenRegularFile(const std::string& path, std::string& error);

// The lock file a game holds in its data directory for as long as it runs.
inline constexpr const char* InstanceLockName = "korvanne.lock";

// An advisory lock on a file in a directory, held for this object's life. Another holder, in
// this process or another, makes Held() false.
class FileLock {
 public:
  // Waits for the lock when wait is true; otherwise gives up at once.
  FileLock(const std::string& path, bool wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string error_;
};

}  // namespace korvanne
