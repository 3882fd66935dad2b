#include "platform/Log.h"

#include <cstdio>
#include <filesystem>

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
  for (auto& sink : sinks_) sink(level, line);
}

void LogCapture::Attach(Log& log) {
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
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                 line.data());
  };
}

Log::Sink FileSink(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return nullptr;
  std::shared_ptr<std::FILE> file(f, [](std::FILE* p) { std::fclose(p); });
  return [file](LogLevel level, std::string_view line) {
    std::fprintf(file.get(), "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                 line.data());
    std::fflush(file.get());
  };
}

}  // namespace korvanne
