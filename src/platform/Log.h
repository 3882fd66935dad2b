#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvanne {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// The developer log. Lines go to every attached sink; a game owns one.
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
// Appends to a file (directories created); nullptr when it cannot be opened.
Log::Sink FileSink(const std::string& path);

}  // namespace korvanne
