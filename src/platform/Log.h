#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvanne {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// The developer log. Lines go to every attached sink; a game owns one. A line that is not
// valid UTF-8 (a parser's message about a damaged byte) has each bad byte written as \xNN.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Write(LogLevel level, std::string_view line);
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

 private:
  std::vector<Sink> sinks_;
};

struct LogLine {
  LogLevel Level;
  std::string Text;
};

// Keeps every line for tests and the console's `log` command.
class LogCapture {
 public:
  void Attach(Log& log);
  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<LogLine> Take();
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

Log::Sink StderrSink();

struct FileSinkOptions {
  // Past this size the file is renamed to path.1 (path.1 to path.2, ...) and a new one begun.
  size_t rotateBytes = 1024 * 1024;
  int keep = 3;  // rotated files kept
  // The time each line is stamped with; the system's UTC clock when empty.
  std::function<std::string()> utcStamp;
};
// Appends to a file (directories created), each line after its UTC time; nullptr when it
// cannot be opened or is not a regular file (a link, a pipe), with the reason in error.
Log::Sink FileSink(const std::string& path, FileSinkOptions options = {},
                   std::string* error = nullptr);
// "2026-12-23T22:55:41.123Z", the system's UTC time to the millisecond.
std::string UtcStampNow();

}  // namespace korvanne
