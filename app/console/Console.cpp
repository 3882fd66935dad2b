/*
 * Runs one game from lines of text. Run feeds each line to RunLine, which finds the handler by the
 * first word and gives it both the split words and the whole line. The call, get and set handlers
 * reach the game through a registry shared by all consoles, or, for names under Save, through a
 * JSON copy of the record. Handlers report failure by throwing; RunLine prints the error and Run
 * turns it into the exit code. The game is built on the platform, which reads time from clock_, so
 * the three are set up in the order clock, platform, game.
 */
#include "Console.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "ConsoleCommands.h"
#include "kit/FloatChars.h"
#include "kit/Format.h"
#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Preferences.h"
#include "record/Data.h"

namespace korvanne {

namespace {

// Text of nothing but blanks gives an empty string; without the early return, the npos start would
// make substr throw.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A word starts with a letter or underscore and goes on with letters, digits, underscores and
// dots. So 12, -3.5 and "a b" in quotes are not words and are left to the JSON parser.
bool IsWord(const std::string& t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_';
}

// Splits on spaces, keeping brackets and quoted strings whole.
std::vector<std::string> Tokens(const std::string& text) {
  // For example, [1, 2] "a b" x gives three tokens: the list, the quoted string with its quotes,
  // and x.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    size_t start = i;
    int depth = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (inString) {
        // Skips the escaped character, so the quote in \" does not end the string. A backslash at
        // the very end can push i past the size, which the loops and substr both tolerate.
        if (c == '\\')
          ++i;
        else if (c == '"')
          inString = false;
        continue;
      }
      // Bracket kinds are not matched against each other. An unclosed bracket or quote makes the
      // token run to the end of the text, and the JSON parser then rejects it.
      if (c == '"')
        inString = true;
      else if (c == '[' || c == '{')
        ++depth;
      else if (c == ']' || c == '}')
        --depth;
      else if (depth == 0 && std::isspace(static_cast<unsigned char>(c)))
        break;
    }
    out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The whole text must be used up, so 12x and an empty string fail. The value is meaningful only
// when this returns true.
bool ParseInt(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& v) {
  auto [p, ec] = korvanne::FromChars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Bare words become JSON strings, so enum names and ids can be typed without quotes. The words
// true, false and null go to the parser instead, to keep their JSON meaning; "true" in quotes is
// still a string.
std::vector<Json> ParseCommandArgs(const std::string& text) {
  std::vector<Json> out;
  for (const auto& t : Tokens(text)) {
    if (IsWord(t) && t != "true" && t != "false" && t != "null") {
      out.push_back(Json(t));
      continue;
    }
    try {
      out.push_back(Json::parse(t));
    } catch (const Json::parse_error&) {
      throw CommandError("cannot read argument " + t);
    }
  }
  return out;
}

// A new option needs its line here as well as its entry in the tables of ParseConsoleArgs.
std::string ConsoleUsage() {
  return "Usage: korvanne-console [options]\n"
         "Drives one game without a window. Commands come from the script or standard input,\n"
         "one per line; '#' starts a comment. Type 'help' for the commands.\n"
         "\n"
         "Options:\n"
         "  --data-dir DIR        keep the record, log and analytics here (default: memory)\n"
         "  --assets DIR          game data (default: the installed data)\n"
         "  --seed N              seed the game's random draws\n"
         "  --utc TIME            start the clock at TIME, e.g. 2026-01-01T08:00:00Z\n"
         "  --script FILE         read the commands from FILE\n"
         "  --echo                print each command before its output\n"
         "  --verbose             developer log on standard error\n"
         "  --services URL        the online services (http://HOST:PORT or https://...)\n"
         "  --ca-file FILE        trust the certificates in FILE for https services\n"
         "  --cloud-dir DIR       a directory that plays the cloud (saved game, leaderboard)\n"
         "  --player-name NAME    the name shown to rivals (local folder or online services)\n"
         "  --player-id ID        the player's id there\n"
         "  --settings FILE       build settings (default: settings.json in the data dir)\n"
         "  --system-language L   the system language a first start sees, e.g. ru_RU\n"
         "                        (default: none, so the game starts in English)\n"
         "  --help, --version     print this help or the version\n";
}

// Reads the options from left to right and stops at the first one that settles the outcome. An
// empty result comes with either info (help or version text) or error filled in. The caller must
// pass error in empty, because --seed and --utc judge their success by whether it still is. A
// valued option given twice keeps the later value.
std::optional<ConsoleOptions> ParseConsoleArgs(const std::vector<std::string>& args,
                                               std::string& error, std::string& info) {
  ConsoleOptions o;
  // The flags that take a value, and what each makes of it; false (with the error) when it
  // cannot use it.
  using Take = std::function<bool(const std::string&)>;
  // The returned function refers to a field of o, so the table must not outlive this call.
  auto into = [](auto& field) -> Take {
    return [&field](const std::string& v) {
      field = v;
      return true;
    };
  };
  auto extra = [&o](const char* name) -> Take {  // read by the platform and the settings
    return [&o, name](const std::string& v) {
      o.extra[name] = v;
      return true;
    };
  };
  const std::map<std::string, Take> valued = {
      {"--data-dir", into(o.dataDir)},
      {"--assets", into(o.assetsDir)},
      {"--script", into(o.script)},
      {"--seed",
       [&](const std::string& v) {
         long long n;
         // The value passes through a signed 64-bit integer, so seeds run from 0 to
         // 9223372036854775807; -1 parses but is refused.
         if (ParseInt(v, n) && n >= 0)
           o.seed = static_cast<uint64_t>(n);
         else
           error = "--seed needs a whole number, got '" + v + "'";
         return error.empty();
       }},
      {"--utc",
       [&](const std::string& v) {
         o.utc = DateTime::ParseIso(v);
         if (!o.utc) error = "--utc needs a time like 2026-01-01T08:00:00Z, got '" + v + "'";
         return error.empty();
       }},
      {"--services", extra("services")},
      {"--ca-file", extra("ca-file")},
      {"--cloud-dir", extra("cloud-dir")},
      {"--player-name", extra("player-name")},
      {"--player-id", extra("player-id")},
      {"--settings", extra("settings")},
      {"--system-language", extra("system-language")},
  };
  const std::map<std::string, bool*> switches = {{"--echo", &o.echo}, {"--verbose", &o.verbose}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      info = ConsoleUsage();
      return std::nullopt;
    }
    if (a == "--version") {
      info = std::string("korvanne-console ") + KORVANNE_VERSION + "\n";
      return std::nullopt;
    }
    if (auto s = switches.find(a); s != switches.end()) {
      *s->second = true;
      continue;
    }
    auto flag = valued.find(a);
    if (flag == valued.end()) {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like: '--script --echo' names a
    // file called --echo and does not turn echo on.
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    if (!flag->second(args[++i])) return std::nullopt;
  }
  return o;
}

// clock_ is set from options_, so options_ must be declared before it in the class. Without --utc
// the clock starts at the system's current time.
Console::Console(ConsoleOptions options, std::ostream& out)
    : options_(std::move(options)),
      out_(out),
      clock_(options_.utc.value_or(SystemClock().UtcNow())) {
  DesktopPlatformOptions p;
  p.dataDir = options_.dataDir;
  // With no data directory there is no log file either.
  if (options_.dataDir) p.logFile = *options_.dataDir + "/korvanne.log";
  p.logToStderr = options_.verbose;
  if (options_.extra.count("settings")) p.settingsFile = options_.extra.at("settings");
  p.seed = options_.seed;
  p.assetsDir = options_.assetsDir;
  p.flags = options_.extra;
  p.capture = &capture_;
  if (auto it = options_.extra.find("system-language"); it != options_.extra.end())
    p.systemLanguage = it->second;
  platform_ = std::make_unique<DesktopPlatform>(p, clock_);
  // These go to standard error, away from the command output, and do not stop the console from
  // being built.
  for (const auto& problem : platform_->Problems())
    std::cerr << "korvanne-console: " << problem << "\n";
  // The game is given the platform's services, so the platform has to exist first.
  game_ = std::make_unique<GameManager>(platform_->Get());
  RegisterBuiltins();
  AddFarmingCommands(*this);
  AddAlchemyCommands(*this);
  AddMarketCommands(*this);
  AddUiCommands(*this);
  AddOnlineCommands(*this);
  AddServicesCommands(*this);
  AddSimulationCommands(*this);
  AddRecordCommands(*this);
}

Console::~Console() = default;

// Built on first use and then shared. That works because its entries take the game as an argument
// instead of storing one.
const Registry& GameRegistry() {
  static const Registry registry = [] {
    Registry r;
    RegisterCore(r);
    RegisterData(r);
    RegisterProgression(r);
    RegisterFarming(r);
    RegisterVillage(r);
    RegisterRaids(r);
    RegisterAlchemy(r);
    RegisterMarket(r);
    RegisterOnline(r);
    RegisterServices(r);
    RegisterUi(r);
    RegisterMapViews(r);
    RegisterSettings(r);
    return r;
  }();
  return registry;
}

// Adding a name again replaces the earlier command, so a later Add...Commands call in the
// constructor would win over a built-in.
void Console::AddCommand(const std::string& name, Command command, const std::string& help) {
  commands_[name] = {std::move(command), help};
}

// The clock moves first, so the steps and the game's update both see the time at the end of the
// frame. The steps run before Update, so what they change is seen in the same frame.
void Console::Frame(float dt) {
  clock_.Advance(dt);
  for (auto& [name, step] : beforeFrame_) step(*this);
  game_->Update(dt);
}

// One step is kept per name: a second call with the same name replaces the first, and an empty
// function removes it.
void Console::BeforeEachFrame(const std::string& name, std::function<void(Console&)> step) {
  if (step)
    beforeFrame_[name] = std::move(step);
  else
    beforeFrame_.erase(name);
}

namespace {

// Path steps: member names and [index].
struct Step {
  // Empty for an index step. Walk tells the two kinds apart by index, which stays at -1 for a
  // member.
  std::string member;
  long long index = -1;
};

// Save.Resources[0] becomes the member Save, the member Resources and the index 0. Dots only
// separate, so repeated ones are skipped.
std::vector<Step> SplitPath(const std::string& path) {
  std::vector<Step> steps;
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      size_t close = path.find(']', i);
      long long n;
      // The missing bracket is tested first, as the substr length depends on close. Empty,
      // negative and non-numeric indexes are refused here; one past the end is left to Walk.
      if (close == std::string::npos || !ParseInt(path.substr(i + 1, close - i - 1), n) || n < 0)
        throw CommandError("bad index in " + path);
      steps.push_back({"", n});
      i = close + 1;
      continue;
    }
    size_t end = path.find_first_of(".[", i);
    if (end == std::string::npos) end = path.size();
    steps.push_back({path.substr(i, end - i), -1});
    i = end;
  }
  return steps;
}

// Returns a pointer into root, good for as long as root lives and is not reshaped. With no steps
// it is root itself.
Json* Walk(Json& root, const std::vector<Step>& steps, const std::string& path) {
  Json* at = &root;
  for (const auto& s : steps) {
    if (s.index >= 0) {
      if (!at->is_array() || static_cast<size_t>(s.index) >= at->size())
        throw CommandError("no entry at " + path);
      at = &(*at)[static_cast<size_t>(s.index)];
    } else {
      // The contains test must come first: operator[] on a JSON object would add a missing member
      // as null instead of failing.
      if (!at->is_object() || !at->contains(s.member)) throw CommandError("no value " + path);
      at = &(*at)[s.member];
    }
  }
  return at;
}

}  // namespace

// The leading Save only names the record and is dropped before the walk, so 'get Save' has no
// steps left and gives the whole record.
Json GetSavePath(const Save& save, const std::string& path) {
  Json root = SaveToJson(save);
  auto steps = SplitPath(path);
  if (steps.empty() || steps[0].member != "Save") throw CommandError("no value " + path);
  steps.erase(steps.begin());
  return *Walk(root, steps, path);
}

// Edits a JSON copy and rebuilds the record from it, so the value passes through the same reading
// as a stored record. Walk finds existing entries only, so a set cannot add a member or lengthen a
// list.
void SetSavePath(Save& save, const std::string& path, const Json& value) {
  Json root = SaveToJson(save);
  auto steps = SplitPath(path);
  if (steps.empty() || steps[0].member != "Save") throw CommandError("no value " + path);
  steps.erase(steps.begin());
  *Walk(root, steps, path) = value;
  Save updated;
  try {
    // Goes through text because SaveFromJson is handed a plain nlohmann::json.
    updated = SaveFromJson(nlohmann::json::parse(root.dump()));
  } catch (const SaveFormatError& e) {
    throw CommandError(e.what());
  }
  // These two carry over from the current record, whatever the JSON held for them.
  updated.Enemies = save.Enemies;
  updated.InitiateTime = save.InitiateTime;
  // The record is replaced only here, so a bad path or a value of the wrong form leaves it as it
  // was.
  save = std::move(updated);
}

// Handlers get the split words, with the command itself as w[0], and the whole trimmed line as
// rest. Those that need a running game call needStarted first; get, set and wait also work before
// 'start'.
void Console::RegisterBuiltins() {
  auto needStarted = [](Console& c) {
    if (!c.Game().Started()) throw CommandError("the game is not started (use 'start')");
  };
  AddCommand(
      "start",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        if (c.Game().Started()) throw CommandError("already started");
        try {
          c.Game().Start();
        } catch (const std::runtime_error& e) {
          throw CommandError(std::string("start-up failed: ") + e.what());
        }
        // Reached only when Start returned, so a failed start-up is not followed by a resume.
        c.Game().OnApplicationPause(false);
      },
      "boot: the start-up sequence, then the resume the engine reports after it");
  AddCommand(
      "frames",
      [needStarted](Console& c, const std::vector<std::string>& w, const std::string&) {
        needStarted(c);
        long long n;
        float dt;
        // dt may be 0, which runs updates without moving time. 'frames 60 0.5' runs 60 updates and
        // moves the clock 30 seconds.
        if (w.size() != 3 || !ParseInt(w[1], n) || n < 0 || !ParseFloat(w[2], dt) || dt < 0)
          throw CommandError("usage: frames N DT");
        for (long long i = 0; i < n; ++i) c.Frame(dt);
      },
      "frames N DT: N frames of DT seconds");
  AddCommand(
      "wait",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        float s;
        if (w.size() != 2 || !ParseFloat(w[1], s) || s < 0) throw CommandError("usage: wait S");
        // Moves the clock alone: neither the before-frame steps nor the game's Update run, so the
        // game meets the whole gap at its next frame or resume.
        c.Clock().Advance(s);
      },
      "wait S: S seconds pass with no frames (time away)");
  AddCommand(
      "pause",
      [needStarted](Console& c, const std::vector<std::string>&, const std::string&) {
        needStarted(c);
        c.Game().OnApplicationPause(true);
      },
      "the application is paused");
  AddCommand(
      "resume",
      [needStarted](Console& c, const std::vector<std::string>&, const std::string&) {
        needStarted(c);
        c.Game().OnApplicationPause(false);
      },
      "the application is resumed");
  AddCommand(
      "call",
      [needStarted](Console& c, const std::vector<std::string>& w, const std::string& rest) {
        needStarted(c);
        if (w.size() < 2) throw CommandError("usage: call Class.Operation ARGS...");
        const auto* op = GameRegistry().FindOperation(w[1]);
        if (!op) throw CommandError("unknown operation " + w[1]);
        // Cut from the raw line rather than joined from w, because w was split at blanks inside
        // quotes and lists too. 'call AlchemyStatic.CraftPotion 2' leaves "2".
        std::string argText = Trim(rest.substr(rest.find(w[1]) + w[1].size()));
        auto result = (*op)(c.Game(), ParseCommandArgs(argText));
        // An operation that returns void gives no result and prints nothing, not even null.
        if (result) c.Out() << result->dump() << "\n";
      },
      "call Class.Operation ARGS...: a game operation; prints its result as JSON");
  AddCommand(
      "get",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 2) throw CommandError("usage: get NAME");
        // Save must end there or be followed by a dot or bracket, so a registered name that merely
        // begins with those letters still goes to the registry.
        if (w[1].rfind("Save", 0) == 0 && (w[1].size() == 4 || w[1][4] == '.' || w[1][4] == '[')) {
          c.Out() << GetSavePath(c.Game().Data.Record(), w[1]).dump() << "\n";
          return;
        }
        const auto* g = GameRegistry().FindGetter(w[1]);
        if (!g) throw CommandError("unknown value " + w[1]);
        c.Out() << (*g)(c.Game()).dump() << "\n";
      },
      "get NAME: a value as JSON (Save.Resources[0], TicksStatic.tickProgress, ...)");
  AddCommand(
      "set",
      [](Console& c, const std::vector<std::string>& w, const std::string& rest) {
        if (w.size() < 3) throw CommandError("usage: set NAME VALUE");
        std::string valueText = Trim(rest.substr(rest.find(w[1]) + w[1].size()));
        auto values = ParseCommandArgs(valueText);
        // A list counts as one value: [1, 2] is accepted where 1 2 is refused.
        if (values.size() != 1) throw CommandError("usage: set NAME VALUE");
        // Unlike get, the bare name Save is not taken as the record here, so the record can be set
        // only piece by piece.
        if (w[1].rfind("Save", 0) == 0 && (w[1].size() > 4 && (w[1][4] == '.' || w[1][4] == '['))) {
          SetSavePath(c.Game().Data.EditRecord(), w[1], values[0]);
          return;
        }
        const auto* s = GameRegistry().FindSetter(w[1]);
        if (!s) throw CommandError("cannot set " + w[1]);
        (*s)(c.Game(), values[0]);
      },
      "set NAME VALUE: sets a value (test set-up)");
  AddCommand(
      "json",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        c.Out() << c.Game().Data.ToText() << "\n";
      },
      "the record's stored JSON, without saving");
  AddCommand(
      "pref",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 2) throw CommandError("usage: pref KEY");
        // A stored preference is an int or a string. Strings are printed as JSON, so the text "5"
        // keeps its quotes and differs from the number 5, and the text "null" from a missing key.
        auto v = c.Prefs().Get(w[1]);
        if (!v)
          c.Out() << "null\n";
        else if (auto* i = std::get_if<int>(&*v))
          c.Out() << *i << "\n";
        else
          c.Out() << Json(std::get<std::string>(*v)).dump() << "\n";
      },
      "pref KEY: the stored preference, or null");
  AddCommand(
      "log",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        for (auto& l : c.LogLines().Take())
          c.Out() << LogLevelName(l.Level) << ": " << l.Text << "\n";
      },
      "the developer log lines since the last 'log'");
  AddCommand(
      "help",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        for (auto& [name, e] : c.commands_) c.Out() << name << "  " << e.help << "\n";
        c.Out() << "operations:";
        for (auto& n : GameRegistry().OperationNames()) c.Out() << " " << n;
        c.Out() << "\nvalues:";
        for (auto& n : GameRegistry().ValueNames()) c.Out() << " " << n;
        c.Out() << "\n";
      },
      "this list");
}

// Returns false only when the command failed; blank lines and comments count as success. A '#'
// starts a comment only as the first character, so one later in the line is passed to the command.
bool Console::RunLine(const std::string& raw) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  // Comes after the skip above, so comments and blank lines are not echoed.
  if (options_.echo) out_ << "> " << line << "\n";
  std::vector<std::string> words;
  {
    // Splits at whitespace with no regard for quotes, which is why the line is passed along as
    // well.
    std::istringstream s(line);
    for (std::string w; s >> w;) words.push_back(w);
  }
  auto it = commands_.find(words[0]);
  try {
    if (it == commands_.end()) throw CommandError("unknown command '" + words[0] + "' (see help)");
    it->second.run(*this, words, line);
    return true;
  } catch (const CommandError& e) {
    // Errors go to the same stream as results, so they keep their place among the output of the
    // other commands.
    out_ << "error: " << e.what() << "\n";
  } catch (const std::exception& e) {
    // Catches what the game or a library throws as well, so one failing command does not end the
    // session.
    out_ << "error: " << e.what() << "\n";
  }
  return false;
}

// Carries on after a failed line and returns 1 if at least one failed, otherwise 0.
int Console::Run(std::istream& in) {
  bool failed = false;
  for (std::string line; std::getline(in, line);)
    if (!RunLine(line)) failed = true;
  out_.flush();
  return failed ? 1 : 0;
}

}  // namespace korvanne
