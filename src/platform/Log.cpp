/*
 * Takes log lines, makes them printable and hands them to the attached sinks. Log::Write first
 * repairs invalid UTF-8 and then escapes control characters, so a sink gets text that is already
 * mended. The sinks built here print to stderr, keep lines in memory, or append to a file that
 * rotates by size. They run one after another inside the call to Write, and nothing here takes a
 * lock. The view a sink receives may point into a local buffer of Write, so a sink that keeps a
 * line must copy it.
 */
#include "platform/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/Files.h"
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
  // Reached only by a value outside the enum, such as a cast integer.
  return "info";
}

namespace {

// One line stays one line: control characters (C0, DEL and C1) are written as escapes, so a
// name or key from a file can neither start a forged line nor send the terminal commands.
std::string EscapeControls(std::string_view line) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // The two halves of the byte become two digits: 0x1b is written as \x1b.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (c == 0xc2 && i + 1 < line.size() &&
               static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(line[i + 1]) <= 0x9f) {
      const unsigned char d = static_cast<unsigned char>(line[++i]);
      out += "\\u00";
      out += hex[d >> 4];
      out += hex[d & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Tests the same conditions as EscapeControls, so an ordinary line is passed on without a copy. A
// change to one needs the same change in the other.
bool NeedsEscapes(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(line[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  std::string mended;
  if (!IsValidUtf8(line)) {
    mended = EscapeInvalidUtf8(line);
    line = mended;
  }
  if (NeedsEscapes(line)) {
    // Here line may already view mended. The escaped text is built in full before it replaces
    // mended, and line must then be pointed at the new contents.
    mended = EscapeControls(line);
    line = mended;
  }
  for (auto& sink : sinks_) sink(level, line);
}

void LogCapture::Attach(Log& log) {
  // The sink holds a plain pointer to this capture, which must therefore outlive the last write to
  // the log.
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
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                 line.data());
  };
}

std::string UtcStampNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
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
  int fd = -1;
  size_t size = 0;

  bool Open(std::string& error) {
    fd = OpenForAppend(path, error);
    if (fd < 0) return false;
    struct stat st;
    // Starts from the length already on disk, so the rotation limit also counts lines of earlier
    // runs.
    size = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
  }
  // path.(keep-1) -> path.keep, ..., path -> path.1; the oldest falls off.
  void Rotate() {
    ::close(fd);
    fd = -1;
    RotateFiles(path, options.keep);
    std::string error;
    // Sets size anew from the file it opens. If that fails, fd stays negative and Write drops the
    // lines that follow.
    Open(error);
  }
  void Write(LogLevel level, std::string_view line) {
    if (fd < 0) return;
    std::string stamp = options.utcStamp ? options.utcStamp() : UtcStampNow();
    std::string text = stamp + " " + LogLevelName(level) + ": ";
    text.append(line.data(), line.size());
    text += '\n';
    if (WriteAll(fd, text.data(), text.size())) size += text.size();
    // Checked after the write, so the line that crosses the limit stays whole in the old file.
    if (size >= options.rotateBytes) Rotate();
  }
  ~LogFile() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Log::Sink FileSink(const std::string& path, FileSinkOptions options, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // std::function copies its target, while the descriptor must be closed once: copies of the sink
  // share this object, and the last one closes the file.
  auto f = std::make_shared<LogFile>();
  f->path = path;
  f->options = std::move(options);
  std::string why;
  if (!f->Open(why)) {
    if (error) *error = why;
    // This is an empty std::function, which throws when called; test the result before giving it
    // to AddSink.
    return nullptr;
  }
  return [f](LogLevel level, std::string_view line) { f->Write(level, line); };
}

}  // namespace korvanne
