/*
 * Passes game events to the platform's analytics service, or to an in-memory one owned by the
 * object when the platform has none. Events asked for before the dependency check has finished
 * wait in a queue, which Initialize must set in motion and OnDependencies empties. Some events
 * depend on counters in the save record and go out when a count reaches three within the first
 * day. Once dependencies are available, the service also joins a process-wide list that the
 * terminate handler uses to report an uncaught exception.
 */
#include "services/Analytics.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

#include "game/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "record/Data.h"

namespace korvanne {

namespace {

// "std::runtime_error" rather than the mangled name.
std::string TypeName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates the result with malloc, hence std::free below. On failure the raw name
  // is used, and freeing a null pointer does nothing.
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : t.name();
  std::free(name);
  return out;
}

// Unhandled exceptions end the process through std::terminate; the newest game that set up its
// services reports them first. Several games may live in one process (tests, simulations).
std::mutex crashMutex;
// Guarded by crashMutex, newest last. The pointers are not owned: the Analytics destructor takes
// its entry out before its own service is destroyed.
std::vector<IAnalyticsService*> crashServices;
std::terminate_handler previousTerminate = nullptr;

// Rethrows the current exception to learn its type and message, then hands over to the handler
// that was there before. Only exceptions derived from std::exception are reported.
[[noreturn]] void OnTerminate() {
  {
    std::lock_guard lock(crashMutex);
    if (auto current = std::current_exception(); current && !crashServices.empty()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        // A failure while reporting is swallowed here, so that the previous handler still gets its
        // turn.
        try {
          crashServices.back()->LogException(TypeName(typeid(e)), e.what());
        } catch (...) {
        }
      } catch (...) {
        // Not an exception object: nothing to report.
      }
    }
  }
  if (previousTerminate) previousTerminate();
  // A terminate handler must not return, so this ends the process when there is no previous
  // handler or it comes back.
  std::abort();
}

void AddCrashService(IAnalyticsService* service) {
  std::lock_guard lock(crashMutex);
  // Installed for the first service only. A second installation would record OnTerminate as its
  // own predecessor, and it would then call itself without end.
  if (crashServices.empty()) previousTerminate = std::set_terminate(OnTerminate);
  crashServices.push_back(service);
}

void RemoveCrashService(IAnalyticsService* service) {
  std::lock_guard lock(crashMutex);
  // Searched from the newest end, so when two games share one service, a single entry goes and the
  // other game stays covered.
  auto it = std::find(crashServices.rbegin(), crashServices.rend(), service);
  if (it == crashServices.rend()) return;
  // The base of a reverse iterator lies one past its element, so stepping on once first gives the
  // forward iterator to the entry found.
  crashServices.erase(std::next(it).base());
  if (crashServices.empty()) std::set_terminate(previousTerminate);
}

constexpr const char* kEventFailed = "Analytics event failed: ";

}  // namespace

Analytics::Analytics(GameManager& gm) : gm(gm) {
  service_ = gm.PlatformServices().analytics;
  if (!service_) {
    own_ = std::make_unique<MemoryAnalyticsService>(&gm.Clock());
    service_ = own_.get();
  }
}

Analytics::~Analytics() {
  if (crashHandler_) RemoveCrashService(service_);
}

void Analytics::Initialize() {
  // A repeated call does nothing, whether the first check is still running or done.
  if (_initializeTask.started) return;
  _initializeTask.started = true;
  try {
    service_->CheckAndFixDependenciesAsync([this](DependencyStatus s) { OnDependencies(s); });
  } catch (const std::exception& e) {
    gm.Log().Error(std::string(kEventFailed) + e.what());
    // A check that throws counts as a failed one; without this call the queued events would wait
    // forever.
    OnDependencies(DependencyStatus::UnavailableOther);
  }
}

void Analytics::OnDependencies(DependencyStatus status) {
  _status = status;
  if (status != DependencyStatus::Available) {
    gm.Log().Error(std::string("Could not resolve all analytics dependencies: ") +
                   DependencyStatusName(status));
  } else {
    try {
      service_->SetAnalyticsCollectionEnabled(true);
    } catch (const std::exception& e) {
      gm.Log().Error(std::string(kEventFailed) + e.what());
    }
    // Keeps the service from being listed twice for this object, and tells the destructor whether
    // there is an entry to remove.
    if (!crashHandler_) {
      AddCrashService(service_);
      crashHandler_ = true;
    }
  }
  // The task has finished either way: what waited on it runs now, in the order it was asked.
  _initializeTask.finished = true;
  // The queue is moved out before it runs, so no step can alter the list being walked. The task is
  // already marked finished, so Do runs each step at once instead of queueing it again.
  auto waiting = std::move(_initializeTask.continuations);
  _initializeTask.continuations.clear();
  for (auto& step : waiting) Do(std::move(step));
}

void Analytics::Poll() {
  service_->Poll();
}

// Runs the action now, or queues it until the dependency check has finished. Exceptions from the
// action are logged and go no further, so a failing service does not interrupt the game or the
// steps queued behind it.
void Analytics::Do(std::function<void()> action) {
  if (!_initializeTask.finished) {
    _initializeTask.continuations.push_back(std::move(action));
    return;
  }
  try {
    action();
  } catch (const std::exception& e) {
    gm.Log().Error(std::string(kEventFailed) + e.what());
  } catch (...) {
    gm.Log().Error(std::string(kEventFailed) + "unknown failure");
  }
}

void Analytics::Send(const std::string& name, std::vector<AnalyticsParameter> params) {
  // Name and parameters are held by value because the action may run long after the caller has
  // returned.
  Do([this, name, params = std::move(params)] { service_->LogEvent(name, params); });
}

void Analytics::SetUserId(const std::string& userId) {
  Do<std::string>(userId, [this](const std::string& id) {
    service_->SetUserId(id);
    service_->SetCrashReportUserId(id);
  });
}

void Analytics::Exception(const std::exception& ex) {
  Exception(TypeName(typeid(ex)), ex.what());
}

void Analytics::Exception(const std::string& type, const std::string& message) {
  Do<std::string, std::string>(type, message, [this](const std::string& t, const std::string& m) {
    service_->LogException(t, m);
  });
}

bool Analytics::isFirstDay() {
  // The limit is inclusive: exactly 24 hours after InitiateTime is still the first day, one second
  // later is not.
  return gm.Clock().UtcNow() <= gm.Data.Record().InitiateTime.AddSeconds(24 * 60 * 60);
}

void Analytics::Level(int value) {
  Send(AnalyticsNames::EventLevelUp, {{AnalyticsNames::ParameterLevel, int64_t{value}}});
}

void Analytics::LevelStart(const std::string& levelName) {
  Send(AnalyticsNames::EventLevelStart, {{AnalyticsNames::ParameterLevelName, levelName}});
}

void Analytics::LevelEnd(const std::string& levelName, bool success) {
  // Success travels as the text "True" or "False", not as a number.
  Send(AnalyticsNames::EventLevelEnd,
       {{AnalyticsNames::ParameterLevelName, levelName},
        {AnalyticsNames::ParameterSuccess, std::string(success ? "True" : "False")}});
}

void Analytics::LevelEndX2Clicked() {
  Send("LevelEndX2Clicked");
}

void Analytics::AlchemicBoostClicked() {
  Send("AlchemicBoostClicked");
}

void Analytics::BuildingUpgraded(Building building, int level) {
  Send("BuildingUpgraded",
       {{"Type", int64_t{static_cast<int>(building)}}, {"Level", int64_t{level}}});
}

// Raises a counter of the save record in place and sends the matching event when it arrives at
// three. Nothing is saved here; the new count is stored with the next save.
void Analytics::Count(int32_t& counter, void (Analytics::*firstDayEvent)()) {
  // The counter may be far past 3 in an old record; it never wraps.
  if (counter < INT32_MAX) ++counter;
  // Equality makes the event go out once: a step from 2 to 3 sends it, from 3 to 4 does not. If
  // the third time comes after the first day, it is not sent later either.
  if (isFirstDay() && counter == 3) (this->*firstDayEvent)();
}

void Analytics::SessionStart() {
  Count(gm.Data.EditRecord().Sessions, &Analytics::Sessions_ThreeInFirstDay);
}
void Analytics::RunStart() {
  Count(gm.Data.EditRecord().Runs, &Analytics::Runs_ThreeInFirstDay);
}
void Analytics::ChestsGetted() {
  Count(gm.Data.EditRecord().ChestsGetted, &Analytics::ChestsGetted_ThreeInFirstDay);
}
void Analytics::OpenChest() {
  Count(gm.Data.EditRecord().OpenChest, &Analytics::OpenChest_ThreeInFirstDay);
}
void Analytics::OpenAllChests() {
  Count(gm.Data.EditRecord().OpenAllChests, &Analytics::OpenAllChests_ThreeInFirstDay);
}
void Analytics::RaidSended() {
  Count(gm.Data.EditRecord().RaidSended, &Analytics::RaidSended_ThreeInFirstDay);
}
void Analytics::WorkersFeeded() {
  Count(gm.Data.EditRecord().WorkersFeeded, &Analytics::WorkersFeeded_ThreeInFirstDay);
}
void Analytics::PotionUsed() {
  Count(gm.Data.EditRecord().PotionUsed, &Analytics::PotionUsed_ThreeInFirstDay);
}
void Analytics::BuildingUpgraded() {
  // Only counts the upgrade; the building and its level go out through the overload that takes
  // them.
  Count(gm.Data.EditRecord().BuildingUpgraded, &Analytics::Building_ThreeInFirstDay);
}

void Analytics::Sessions_ThreeInFirstDay() {
  Send("Sessions_ThreeInFirstDay");
}
void Analytics::Runs_ThreeInFirstDay() {
  Send("Runs_ThreeInFirstDay");
}
void Analytics::ChestsGetted_ThreeInFirstDay() {
  Send("ChestsGetted_ThreeInFirstDay");
}
void Analytics::OpenChest_ThreeInFirstDay() {
  Send("OpenChest_ThreeInFirstDay");
}
void Analytics::OpenAllChests_ThreeInFirstDay() {
  Send("OpenAllChests_ThreeInFirstDay");
}
void Analytics::RaidSended_ThreeInFirstDay() {
  Send("RaidSended_ThreeInFirstDay");
}
void Analytics::WorkersFeeded_ThreeInFirstDay() {
  Send("WorkersFeeded_ThreeInFirstDay");
}
void Analytics::PotionUsed_ThreeInFirstDay() {
  Send("PotionUsed_ThreeInFirstDay");
}
// Same name as the building event, without its parameters.
void Analytics::Building_ThreeInFirstDay() {
  Send("BuildingUpgraded");
}

}  // namespace korvanne
