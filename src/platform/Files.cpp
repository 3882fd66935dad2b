/*
 * Wraps POSIX file calls so that whole files are read under a size limit or replaced by a rename,
 * and a lock is held through an open descriptor. Each open refuses a symbolic link as the last
 * part of the path. Failures of these calls come back as a false, empty or -1 result, with the
 * reason in an error string. FileLock builds on OpenRegularFile and keeps the descriptor it gets
 * until it is destroyed.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvanne {

std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& error, bool* missing) {
  if (missing) *missing = false;
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the fstat below
  // then turns the pipe away.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
  // A 10-byte file gets an 11-byte buffer: got ends at 10 if the size held and at 11 if the file
  // grew. A file that shrank is returned at its shorter length.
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

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string part = path + ".part";
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too, since retrying it could loop forever.
    if (n <= 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(part.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename, or a crash could leave the final name on
  // incomplete data.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(part.c_str());
    return false;
  }
  if (::rename(part.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(part.c_str());
    return false;
  }
  return true;
}

int OpenRegularFile(const std::string& path, std::string& error) {
  // Without O_TRUNC an existing file keeps its contents. The caller owns the returned descriptor
  // and must close it.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a symbolic link"
                           : "cannot open " + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = path + " is not a regular file";
    return -1;
  }
  return fd;
}

FileLock::FileLock(const std::string& path, bool wait) {
  fd_ = OpenRegularFile(path, error_);
  if (fd_ < 0) return;
  int rc;
  do {
    // flock ties the lock to this open descriptor, so a second FileLock on the same path conflicts
    // even within one process.
    rc = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = errno == EWOULDBLOCK ? path + " is locked by another process"
                                  : "cannot lock " + path + ": " + std::strerror(errno);
    return;
  }
  held_ = true;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace korvanne
