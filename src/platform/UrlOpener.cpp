/*
 * Checks a web address and hands it to an external opener program as a separate process, reporting
 * only whether that process started.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace korvanne {

bool IsWebAddress(const std::string& url) {
  size_t start = 0;
  if (url.rfind("https://", 0) == 0)
    start = 8;
  else if (url.rfind("http://", 0) == 0)
    start = 7;
  else
    return false;
  if (url.size() <= start || url[start] == '/' || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool SystemUrlOpener::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    log_.Error("Not a web address; not opened: " + url);
    return false;
  }
  last_ = url;
  // The argument vector needs writable char pointers, hence the local copies.
  std::string program = program_, arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
      rc != 0) {
    log_.Warning("Cannot start " + program_ + " to open " + url);
    return false;
  }
  log_.Info("Opening " + url);
  // The opener may outlive the call by a while; reap it without holding up the game.
  std::thread([pid] {
    int status = 0;
    // Without this wait the finished child would remain a zombie process.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace korvanne
