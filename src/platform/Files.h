#pragma once
// Reading files that come from outside the game (a cloud directory, a settings file): never
// through a symbolic link, never blocking on a pipe or a device, never more than a limit.
#include <optional>
#include <string>
#include <vector>

namespace korvanne {

// The file's bytes, or nullopt with the reason in error (missing, not a regular file, larger
// than limit, unreadable). A missing file sets missing when it is given.
// followLinks reads through a symbolic link (installed assets may be links); what it leads to
// must still be a regular file.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& error, bool* missing = nullptr,
                                           bool followLinks = false);

// Writes bytes to path through a temporary file beside it and a rename, so a reader never sees
// half a file and a failed write leaves what was there. The temporary file is created anew
// under a unique name (TempFilePrefix, this process's id, random letters, ".part"), so nothing
// planted there is written through, and it is removed on any failure. False with the reason
// in error.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// What WriteFileAtomically's temporary files are called: ".korvanne-<pid>-XXXXXX.part".
inline constexpr const char* TempFilePrefix = ".korvanne-";

// Removes the temporary files a killed writer left in dir (those of processes no longer
// running; plain files only). The names removed.
std::vector<std::string> RemoveLeftoverTempFiles(const std::string& dir);

// Opens a file for appending, creating it when needed, without following a symbolic link and
// without blocking on a pipe: -1 with the reason in error for anything but a regular file.
int OpenForAppend(const std::string& path, std::string& error);

// path.(keep-1) -> path.keep, ..., path -> path.1: the oldest falls off. Renames move links,
// never what they point at.
void RotateFiles(const std::string& path, int keep);

// Appends all of bytes to fd; false with errno set when it could not.
bool WriteAll(int fd, const char* data, size_t size);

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
  // The file opened but someone else holds the lock; false for a lock file that cannot be used.
  bool Busy() const { return busy_; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
  std::string error_;
};

}  // namespace korvanne
