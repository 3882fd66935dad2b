#pragma once
// The headless driver: one game, commands line by line.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Registry.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/DesktopPlatform.h"
#include "platform/Log.h"

namespace korvanne {

struct ConsoleOptions {
  std::optional<std::string> dataDir;
  std::string assetsDir;  // --assets as given; main puts the directory found in its place
  std::optional<uint64_t> seed;
  std::optional<DateTime> utc;
  std::optional<std::string> script;
  bool echo = false;     // print each command before its output
  bool verbose = false;  // developer log to stderr as it happens
  // Extra flags later subsystems read (--cloud-dir and the like), by name without dashes.
  std::map<std::string, std::string> extra;
};

// Parses the command line. On a bad flag returns nullopt and puts the message in error.
// --help and --version set the text to print in info.
std::optional<ConsoleOptions> ParseConsoleArgs(const std::vector<std::string>& args,
                                               std::string& error, std::string& info);
std::string ConsoleUsage();

// Splits a command's arguments: JSON values, or bare words for enum names.
std::vector<Json> ParseCommandArgs(const std::string& text);

class Console {
 public:
  using Command =
      std::function<void(Console&, const std::vector<std::string>& words, const std::string& rest)>;

  Console(ConsoleOptions options, std::ostream& out);
  ~Console();

  // Runs one line; false when it failed (the error is printed).
  bool RunLine(const std::string& line);
  // Runs every line; the process exit code (1 when any command failed).
  int Run(std::istream& in);

  GameManager& Game() { return *game_; }
  FakeClock& Clock() { return clock_; }
  IPreferences& Prefs() { return platform_->Prefs(); }
  LogCapture& LogLines() { return capture_; }
  std::ostream& Out() { return out_; }
  const ConsoleOptions& Options() const { return options_; }
  // Subsystems add their own commands (see ConsoleCommands.h).
  void AddCommand(const std::string& name, Command command, const std::string& help);
  // One frame of dt seconds: the clock moves, the steps set for each frame run, then the game
  // runs its frame.
  void Frame(float dt);
  // A step to run before every frame until it is set again (an empty one removes it), by name:
  // a finger following an element, say.
  void BeforeEachFrame(const std::string& name, std::function<void(Console&)> step);

 private:
  void RegisterBuiltins();
  ConsoleOptions options_;
  std::ostream& out_;
  FakeClock clock_;
  LogCapture capture_;
  // Made from the flags and settings before the game, and outlive it.
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<GameManager> game_;
  std::map<std::string, std::function<void(Console&)>> beforeFrame_;
  struct Entry {
    Command run;
    std::string help;
  };
  std::map<std::string, Entry> commands_;
};

// A value of the record by path: "Save.Resources[0]", "Save.Potions[1].count".
Json GetSavePath(const Save& save, const std::string& path);
void SetSavePath(Save& save, const std::string& path, const Json& value);

}  // namespace korvanne
