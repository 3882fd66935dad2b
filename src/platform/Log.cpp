/*
 * Passes each log line, in the order sinks were added, to callbacks that store it, print it or
 * append it to a file. Log::Write repairs the text once, so the sinks receive valid UTF-8 through
 * it. The file sink counts the bytes it has written and renames its files when the count reaches
 * the limit.
 */
#include "platform/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/Utf8.h"

namespace korvanne {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
  if (!IsValidUtf8(line)) {
    std::string escaped = EscapeInvalidUtf8(line);
    // The view points into a local string, so a sink that keeps the line must copy it, as
    // LogCapture does.
    for (auto& sink : sinks_) sink(level, escaped);
    return;
  }
  for (auto& sink : sinks_) sink(level, line);
}

void LogCapture::Attach(Log& log) {
  // The sink holds a bare pointer to this capture, which must therefore stay in place for as long
  // as the log is written to.
  log.AddSink([this](LogLevel level, std::string_view line) {
    lines_.push_back({level, std::string(line)});
  });
}

std::vector<LogLine> LogCapture::Take() {
  std::vector<LogLine> out;
  out.swap(lines_);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.Text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (auto& l : lines_)
    if (l.Level == level && l.Text.find(text) != std::string::npos) return true;
  return false;
}

Log::Sink StderrSink() {
  return [](LogLevel level, std::string_view line) {
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                 line.data());
  };
}

std::string UtcStampNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Splits the count into whole seconds and a remainder: 1500 ms gives second 1 and ".500".
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms % 1000));
  return buf;
}

namespace {

struct LogFile {
  std::string path;
  FileSinkOptions options;
  std::FILE* file = nullptr;
  size_t size = 0;

  bool Open() {
    file = std::fopen(path.c_str(), "a");
    if (!file) return false;
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    // Counting what an earlier run left in the file lets the size limit hold across restarts.
    size = ec ? 0 : static_cast<size_t>(n);
    return true;
  }
  // path.(keep-1) -> path.keep, ..., path -> path.1; the oldest falls off.
  void Rotate() {
    std::fclose(file);
    file = nullptr;
    std::error_code ec;
    // At least one old file is kept, even when keep is 0 or negative.
    const int keep = std::max(options.keep, 1);
    std::filesystem::remove(path + "." + std::to_string(keep), ec);
    // Going from the highest number down frees each target name before it is needed. Missing files
    // only set ec, which is ignored, so a short history is fine.
    for (int i = keep - 1; i >= 1; --i)
      std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1),
                              ec);
    std::filesystem::rename(path, path + ".1", ec);
    // If this fails, file stays null and Write drops later lines.
    Open();
  }
  void Write(LogLevel level, std::string_view line) {
    if (!file) return;
    std::string stamp = options.utcStamp ? options.utcStamp() : UtcStampNow();
    int n = std::fprintf(file, "%s %s: %.*s\n", stamp.c_str(), LogLevelName(level),
                         static_cast<int>(line.size()), line.data());
    std::fflush(file);
    if (n > 0) size += static_cast<size_t>(n);
    // Checked after writing, so a line is never split between files: with a limit of 100, a
    // 20-byte line added to 90 bytes stays, and then the file rotates.
    if (size >= options.rotateBytes) Rotate();
  }
  ~LogFile() {
    if (file) std::fclose(file);
  }
};

}  // namespace

Log::Sink FileSink(const std::string& path, FileSinkOptions options) {
  std::error_code ec;
  // Errors are ignored here because Open decides whether the file is usable.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // std::function needs a copyable callable, so copies of the sink share one LogFile, and the last
  // one to go closes the file.
  auto f = std::make_shared<LogFile>();
  f->path = path;
  f->options = std::move(options);
  // Test the result before adding it to a Log, since calling an empty sink throws.
  if (!f->Open()) return nullptr;
  return [f](LogLevel level, std::string_view line) { f->Write(level, line); };
}

}  // namespace korvanne
