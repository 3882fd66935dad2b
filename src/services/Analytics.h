#pragma once
// What the player does, reported to the analytics service, and failures to the crash reports.
// Every other subsystem calls these operations, never the service.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "platform/AnalyticsService.h"

namespace korvanne {

class GameManager;

class Analytics {
 public:
  explicit Analytics(GameManager& gm);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Start-up and identity.
  void Initialize();
  void SetUserId(const std::string& userId);
  void Exception(const std::exception& ex);
  void Exception(const std::string& type, const std::string& message);
  bool isFirstDay();

  // Plain events.
  void Level(int value);
  void LevelStart(const std::string& levelName);
  void LevelEnd(const std::string& levelName, bool success);
  void LevelEndX2Clicked();
  void AlchemicBoostClicked();
  void BuildingUpgraded(Building building, int level);

  // Counters in the record; each sends its first-day event when it reaches 3 on the first day.
  void SessionStart();
  void RunStart();
  void ChestsGetted();
  void OpenChest();
  void OpenAllChests();
  void RaidSended();
  void WorkersFeeded();
  void PotionUsed();
  void BuildingUpgraded();

  void Sessions_ThreeInFirstDay();
  void Runs_ThreeInFirstDay();
  void ChestsGetted_ThreeInFirstDay();
  void OpenChest_ThreeInFirstDay();
  void OpenAllChests_ThreeInFirstDay();
  void RaidSended_ThreeInFirstDay();
  void WorkersFeeded_ThreeInFirstDay();
  void PotionUsed_ThreeInFirstDay();
  void Building_ThreeInFirstDay();

  // Delivery: now when the dependency check has finished, else when it does. Failures are
  // logged, never raised.
  void Do(std::function<void()> action);
  template <typename P>
  void Do(P param, std::function<void(const P&)> action) {
    Do([param = std::move(param), action = std::move(action)] { action(param); });
  }
  template <typename P1, typename P2>
  void Do(P1 param1, P2 param2, std::function<void(const P1&, const P2&)> action) {
    Do([param1 = std::move(param1), param2 = std::move(param2), action = std::move(action)] {
      action(param1, param2);
    });
  }

  // Once per frame, before anything else: the service's completions.
  void Poll();

  IAnalyticsService& Service() { return *service_; }
  // The in-memory stand-in when the platform gave no service; null otherwise.
  MemoryAnalyticsService* Memory() { return own_.get(); }
  bool InitializeFinished() const { return _initializeTask.finished; }
  std::optional<DependencyStatus> Status() const { return _status; }

 private:
  struct InitializeTask {
    bool started = false;
    bool finished = false;
    std::vector<std::function<void()>> continuations;
  };

  void Send(const std::string& name, std::vector<AnalyticsParameter> params = {});
  void Count(int32_t& counter, void (Analytics::*firstDayEvent)());
  void OnDependencies(DependencyStatus status);

  GameManager& gm;
  std::unique_ptr<MemoryAnalyticsService> own_;
  IAnalyticsService* service_;
  InitializeTask _initializeTask;
  std::optional<DependencyStatus> _status;
  bool crashHandler_ = false;
};

}  // namespace korvanne
