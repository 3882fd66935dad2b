/*
 * Turns events and exception reports into one-line JSON records, passes each to the subclass's
 * Write and then keeps a copy for TakeDelivered. Write either appends to a file that is rotated by
 * size or adds to a list in memory. Since storing comes before keeping, a record whose Write
 * throws is not listed as delivered. The dependency check runs at once, but its answer waits in
 * due_ until Poll.
 */
#include "platform/AnalyticsService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace korvanne {

namespace {
using ojson = nlohmann::ordered_json;

// The console reads what was delivered; a game that never asks keeps only the newest.
constexpr size_t MaxKept = 1000;

void Keep(std::vector<std::string>& list, std::string line) {
  // At the limit the oldest half goes in one step, so the erase cost falls on one call in about
  // five hundred: a list of 1000 drops to 500, then the new line makes 501.
  if (list.size() >= MaxKept) list.erase(list.begin(), list.begin() + MaxKept / 2);
  list.push_back(std::move(line));
}

std::string Dump(const ojson& j) {
  // A name with a broken UTF-8 byte still makes a readable line.
  return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

void AnalyticsServiceBase::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) {
  // The check itself is quick here; its answer still arrives in a later frame, as a real
  // service's would.
  DependencyStatus status = CheckDependencies();
  // The status is captured by value because this function has returned by the time Poll runs the
  // completion.
  due_.push_back([done = std::move(done), status] {
    if (done) done(status);
  });
}

void AnalyticsServiceBase::Poll() {
  // Only what was due before this frame: a completion that asks for more waits for the next.
  std::deque<std::function<void()>> now;
  // Swapping leaves due_ empty, so a handler can push to it without disturbing the loop over now.
  now.swap(due_);
  for (auto& f : now) f();
}

void AnalyticsServiceBase::LogEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& params) {
  // With collection off the event is dropped before its name is checked, so even an empty name
  // does not throw.
  if (!collection_) return;
  if (name.empty()) throw std::runtime_error("an event needs a name");
  ojson j;
  // Without a clock the record has no time field at all. The ordered JSON type keeps the fields in
  // the order they are set here.
  if (clock_) j["time"] = clock_->UtcNow().ToIso();
  j["user"] = userId_;
  j["event"] = name;
  ojson p = ojson::object();
  // Visiting the variant stores a number as a JSON number and text as a string. A repeated
  // parameter name keeps its last value.
  for (const auto& param : params)
    std::visit([&](const auto& v) { p[param.Name] = v; }, param.Value);
  j["params"] = std::move(p);
  std::string line = Dump(j);
  Write(line);
  Keep(delivered_, std::move(line));
}

// Unlike LogEvent this ignores the collection switch, and it carries the crash-report user id,
// which is set separately from the analytics one.
void AnalyticsServiceBase::LogException(const std::string& type, const std::string& message) {
  ojson j;
  if (clock_) j["time"] = clock_->UtcNow().ToIso();
  j["user"] = crashUserId_;
  j["exception"] = {{"type", type}, {"message", message}};
  j["fatal"] = false;
  std::string line = Dump(j);
  Write(line);
  Keep(delivered_, std::move(line));
}

std::vector<std::string> AnalyticsServiceBase::TakeDelivered() {
  std::vector<std::string> out;
  out.swap(delivered_);
  return out;
}

JsonlAnalyticsService::JsonlAnalyticsService(std::string path, IClock& clock, size_t rotateBytes,
                                             int keep)
    : AnalyticsServiceBase(&clock),
      path_(std::move(path)),
      rotateBytes_(rotateBytes),
      keep_(keep) {}

DependencyStatus JsonlAnalyticsService::CheckDependencies() {
  std::error_code ec;
  auto dir = std::filesystem::path(path_).parent_path();
  // A failure to create the directory is left in ec unread; the open that follows decides the
  // status. A bare file name has no parent, so nothing is created for it.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string error;
  int fd = OpenForAppend(path_, error);
  if (fd < 0)
    return errno == EACCES ? DependencyStatus::UnavailablePermission
                           : DependencyStatus::UnavailableOther;
  ::close(fd);
  return DependencyStatus::Available;
}

void JsonlAnalyticsService::Write(const std::string& line) {
  std::string error;
  int fd = OpenForAppend(path_, error);
  if (fd < 0) throw std::runtime_error(error);
  const std::string text = line + '\n';
  const bool written = WriteAll(fd, text.data(), text.size());
  // Saved at once because fstat and close can change errno before the message is built.
  const int writeErrno = errno;
  struct stat st;
  // The size is taken after the write, so the record that reaches the limit stays in the old file
  // and the next one starts afresh.
  const bool full = ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= rotateBytes_;
  ::close(fd);
  if (!written)
    throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(writeErrno));
  if (full) RotateFiles(path_, keep_);
}

void MemoryAnalyticsService::Write(const std::string& line) {
  if (FailWrites) throw std::runtime_error("the analytics store refused the record");
  Keep(records_, line);
}

std::vector<std::string> MemoryAnalyticsService::EventNames() const {
  std::vector<std::string> names;
  for (const auto& r : records_) {
    // With exceptions off, unparsable text gives a discarded value that is not an object, so it is
    // skipped. Exception reports have no event key and are passed over too.
    auto j = nlohmann::json::parse(r, nullptr, false);
    if (j.is_object() && j.contains("event")) names.push_back(j["event"].get<std::string>());
  }
  return names;
}

}  // namespace korvanne
