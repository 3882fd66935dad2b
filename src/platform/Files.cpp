/*
 * Wraps the POSIX file calls the game needs so that a path leading to a link, a pipe or a device
 * cannot mislead or hang it. The openers check the descriptor they got, not the path, so the file
 * that was checked is the file that is used. Whole-file writes go to a temporary name carrying the
 * writer's process id and are renamed into place; the cleanup later reads that id back to tell a
 * dead writer's file from a live one's. Failures come back as return values with a text in error,
 * not as exceptions.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace korvanne {

std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& error, bool* missing, bool followLinks) {
  if (missing) *missing = false;
  // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the fstat below
  // can refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | (followLinks ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && missing) *missing = true;
    error = errno == ELOOP ? path + " is a symbolic link"
                           : "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = path + " is not a regular file";
    return std::nullopt;
  }
  if (static_cast<uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    error = path + " is larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  // For a 10-byte file the buffer holds 11: the loop normally ends at end of file with got at 10,
  // and an eleventh byte means growth. A file that shrank meanwhile is returned at its shorter
  // length.
  std::string out(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // One byte more than the size said tells a file that grew while it was read.
  if (got > static_cast<size_t>(st.st_size)) {
    error = path + " changed while it was read";
    return std::nullopt;
  }
  out.resize(got);
  return out;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A write of 0
// sets no errno, hence EIO, which gives callers a reason to print.
bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  // For "a/b.json" the template lies in "a", because rename replaces a file in one step only
  // within one file system. The 5 given to mkostemps below is the length of ".part", which must
  // stay behind the XXXXXX.
  std::string part = (slash == std::string::npos ? std::string() : dir + "/") + TempFilePrefix +
                     std::to_string(::getpid()) + "-XXXXXX.part";
  // mkstemps creates the name exclusively: a pipe, a link or a file already there is never
  // opened, another name is tried instead.
  int fd = ::mkostemps(part.data(), 5, O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  auto fail = [&] {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(part.c_str());
    return false;
  };
  // mkostemps creates the file readable by its owner alone, so the usual mode is set here. The
  // fsync comes before the rename, so the final name is not given to bytes that are not yet on
  // disk.
  if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
    // close may overwrite errno, and fail() builds its message from it.
    const int e = errno;
    ::close(fd);
    errno = e;
    return fail();
  }
  if (::close(fd) != 0) return fail();
  if (::rename(part.c_str(), path.c_str()) != 0) return fail();
  return true;
}

std::vector<std::string> RemoveLeftoverTempFiles(const std::string& dir) {
  std::vector<std::string> removed;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return removed;
  const std::string prefix = TempFilePrefix;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The length test keeps prefix and suffix from overlapping and leaves at least one character
    // between them.
    if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 5, 5, ".part") != 0)
      continue;
    // A writer still running keeps its file.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH means it is
    // gone; a refusal such as EPERM still proves a running process. A name without a positive
    // number has no process to ask about and goes on to the file check.
    if (pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
      continue;
    const std::string full = dir + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(full.c_str()) == 0) removed.push_back(full);
  }
  ::closedir(d);
  return removed;
}

// With keep at 3, .3 is deleted, then .2 becomes .3, .1 becomes .2 and path becomes .1. Going from
// the highest number down keeps each rename from overwriting a file not yet moved. Gaps in the
// series do no harm, as a failed rename is ignored.
void RotateFiles(const std::string& path, int keep) {
  keep = std::max(keep, 1);
  ::unlink((path + "." + std::to_string(keep)).c_str());
  for (int i = keep - 1; i >= 1; --i)
    ::rename((path + "." + std::to_string(i)).c_str(),
             (path + "." + std::to_string(i + 1)).c_str());
  ::rename(path.c_str(), (path + ".1").c_str());
}

namespace {

// True when fd is open on a regular file; otherwise closes it and says why.
bool KeepIfRegular(int fd, const std::string& path, std::string& error) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
  ::close(fd);
  error = path + " is not a regular file";
  return false;
}

}  // namespace

int OpenForAppend(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0644);
  if (fd < 0) {
    // A pipe with no reader answers ENXIO rather than blocking.
    error = errno == ELOOP   ? path + " is a symbolic link"
            : errno == ENXIO ? path + " is not a regular file"
                             : "cannot open " + path + ": " + std::strerror(errno);
    return -1;
  }
  if (!KeepIfRegular(fd, path, error)) return -1;
  // A regular file never blocks; plain writes from here on.
  ::fcntl(fd, F_SETFL, O_APPEND);
  return fd;
}

int OpenRegularFile(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a symbolic link"
                           : "cannot open " + path + ": " + std::strerror(errno);
    return -1;
  }
  if (!KeepIfRegular(fd, path, error)) return -1;
  return fd;
}

// Ends in one of three states: held, busy (another holder, possible only without waiting), or
// neither, with the reason in error_. flock belongs to the opened file, so a second FileLock on
// the same path conflicts even within one process. A signal during the wait just starts it again.
FileLock::FileLock(const std::string& path, bool wait) {
  fd_ = OpenRegularFile(path, error_);
  if (fd_ < 0) return;
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    busy_ = errno == EWOULDBLOCK;
    error_ = busy_ ? path + " is locked by another process"
                   : "cannot lock " + path + ": " + std::strerror(errno);
    return;
  }
  held_ = true;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace korvanne
