#pragma once
// The analytics and crash-report service. Knows no game rule: it takes events, a user id and
// non-fatal exception reports. Completions (the dependency check) arrive through Poll(), which
// the game calls once at the start of every frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace korvanne {

class IClock;
class Log;

// Availability reported by the dependency check.
enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus status);

using AnalyticsValue = std::variant<int64_t, double, std::string>;
struct AnalyticsParameter {
  std::string Name;
  AnalyticsValue Value;
};

// The service's predefined event and parameter names.
namespace AnalyticsNames {
inline constexpr const char* EventLevelUp = "level_up";
inline constexpr const char* EventLevelStart = "level_start";
inline constexpr const char* EventLevelEnd = "level_end";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* ParameterLevelName = "level_name";
inline constexpr const char* ParameterSuccess = "success";
}  // namespace AnalyticsNames

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  // Checks (and where it can repairs) what the service needs; the answer arrives in a later Poll.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetCrashReportUserId(const std::string& userId) = 0;
  // Throw std::runtime_error when the event cannot be recorded.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
  virtual void LogException(const std::string& type, const std::string& message) = 0;
  // Runs the completions that became due before this call.
  virtual void Poll() = 0;
  // The records delivered since the last call, one JSON object each (the console shows them).
  virtual std::vector<std::string> TakeDelivered() = 0;
};

// Common part of the desktop service and the in-memory stand-in: the check's answer waits for
// the next Poll, and every delivered record is kept for TakeDelivered.
class AnalyticsServiceBase : public IAnalyticsService {
 public:
  explicit AnalyticsServiceBase(IClock* clock) : clock_(clock) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  void SetCrashReportUserId(const std::string& userId) override { crashUserId_ = userId; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
  void LogException(const std::string& type, const std::string& message) override;
  void Poll() override;
  std::vector<std::string> TakeDelivered() override;

  bool CollectionEnabled() const { return collection_; }
  const std::string& UserId() const { return userId_; }
  const std::string& CrashReportUserId() const { return crashUserId_; }

 protected:
  // What the check reports; the desktop service tests its file.
  virtual DependencyStatus CheckDependencies() = 0;
  // Stores one record; throws std::runtime_error on failure.
  virtual void Write(const std::string& line) = 0;

 private:
  IClock* clock_;
  bool collection_ = true;
  std::string userId_;
  std::string crashUserId_;
  std::deque<std::function<void()>> due_;
  std::vector<std::string> delivered_;
};

// Desktop: one JSON object per line appended to a file (analytics.jsonl in the data directory).
// Events and exception reports are written and flushed at once; nothing is uploaded.
class JsonlAnalyticsService final : public AnalyticsServiceBase {
 public:
  // Past rotateBytes the file becomes path.1 (path.1 path.2, ...), keep files in all, as the
  // log does.
  JsonlAnalyticsService(std::string path, IClock& clock, size_t rotateBytes = 1024 * 1024,
                        int keep = 3);
  const std::string& Path() const { return path_; }

 protected:
  DependencyStatus CheckDependencies() override;
  void Write(const std::string& line) override;

 private:
  std::string path_;
  size_t rotateBytes_;
  int keep_;
};

// In memory: the stand-in when no service is given, and the test double. The check's answer
// and a write failure can be set.
class MemoryAnalyticsService final : public AnalyticsServiceBase {
 public:
  explicit MemoryAnalyticsService(IClock* clock = nullptr) : AnalyticsServiceBase(clock) {}
  DependencyStatus Status = DependencyStatus::Available;
  bool FailWrites = false;
  // The records kept (the newest thousand or so), in order; not cleared by TakeDelivered.
  const std::vector<std::string>& Records() const { return records_; }
  // Names of the events recorded, in order.
  std::vector<std::string> EventNames() const;

 protected:
  DependencyStatus CheckDependencies() override { return Status; }
  void Write(const std::string& line) override;

 private:
  std::vector<std::string> records_;
};

}  // namespace korvanne
