#include "platform/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <thread>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, korvanne_open_in_tab, (const char* url), {
  if (typeof window === 'undefined') return 0;
  window.open(UTF8ToString(url), '_blank', 'noopener');
  return 1;
});
// clang-format on
#else
extern char** environ;
#endif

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
#ifdef __EMSCRIPTEN__
  // The page opens the link in a new tab; outside a page (node) there is nothing to open it.
  const int opened = korvanne_open_in_tab(url.c_str());
  if (!opened) {
    log_.Warning("Cannot open " + url + " here");
    return false;
  }
  log_.Info("Opening " + url);
  return true;
#else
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
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace korvanne
