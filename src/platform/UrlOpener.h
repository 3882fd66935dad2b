#pragma once
// Opening a web page in the player's browser. The game opens only links of its own settings;
// the desktop opener starts the system's opener with the link as its one argument, no shell.
#include <string>
#include <vector>

namespace korvanne {

class Log;

// An absolute http or https address with a host and nothing a command line could take for an
// option or split apart (no spaces, no control characters).
bool IsWebAddress(const std::string& url);

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // False when the address is refused or the opener could not be started.
  virtual bool OpenURL(const std::string& url) = 0;
};

// xdg-open, started directly with the address as its only argument; the game does not wait for
// it.
class SystemUrlOpener final : public IUrlOpener {
 public:
  explicit SystemUrlOpener(Log& log, std::string program = "xdg-open")
      : log_(log), program_(std::move(program)) {}
  bool OpenURL(const std::string& url) override;
  // The last address handed to the opener.
  const std::string& LastOpened() const { return last_; }

 private:
  Log& log_;
  std::string program_;
  std::string last_;
};

// Tests: remembers what it was asked to open.
class FakeUrlOpener final : public IUrlOpener {
 public:
  std::vector<std::string> opened;
  bool OpenURL(const std::string& url) override {
    if (!IsWebAddress(url)) return false;
    opened.push_back(url);
    return true;
  }
};

}  // namespace korvanne
