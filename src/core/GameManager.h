#pragma once
// The game: one object that owns every subsystem and the record. Tests, benchmarks and
// simulations create as many as they like.
#include <memory>
#include <string>

#include "alchemy/Alchemy.h"
#include "core/Data.h"
#include "core/GameControll.h"
#include "core/Globals.h"
#include "core/ResourcesS.h"
#include "core/Scheduler.h"
#include "core/TicksStatic.h"
#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "data/StaticDataContext.h"
#include "farming/Farming.h"
#include "market/Market.h"
#include "online/Online.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "services/Services.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {

class IGameServices;
class IAnalyticsService;
class IAdvertService;
class IStoreService;
class INotificationService;
class IUrlOpener;

// What the game reaches of the outside world. Not owned by the game. The services may be null:
// each subsystem then uses its offline or test stand-in.
struct Platform {
  IClock* clock = nullptr;
  IPreferences* prefs = nullptr;
  korvanne::Log* log = nullptr;
  IRandom* random = nullptr;                          // every draw a rule makes
  IRandom* cosmetic = nullptr;                        // looks only
  std::string assetsDir;                              // holds data/ and scene/
  const korvanne::BuildSettings* settings = nullptr;  // build settings; defaults when null
  IGameServices* gameServices = nullptr;
  IAnalyticsService* analytics = nullptr;
  IAdvertService* adverts = nullptr;
  IStoreService* store = nullptr;
  INotificationService* notifications = nullptr;
  IUrlOpener* urlOpener = nullptr;  // the store page; nothing opens without one
  std::string systemLanguage;       // the system's locale name ("ru_RU.UTF-8"); empty: unknown
};

class GameManager : private StaticDataContext {
 public:
  explicit GameManager(const Platform& platform);
  ~GameManager() override;
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The engine's calls: creation (the start-up sequence), one call per frame, pause and resume.
  void Start();
  void Update(float frameTime);
  void OnApplicationPause(bool paused);

  // Re-evaluates unlocks; bound to controls and animation events.
  void Setup();

  IClock& Clock() { return *platform_.clock; }
  IPreferences& Prefs() { return *platform_.prefs; }
  const IPreferences& Prefs() const { return *platform_.prefs; }
  korvanne::Log& Log() { return *platform_.log; }
  IRandom& Random() { return *platform_.random; }
  IRandom& Cosmetic() { return *platform_.cosmetic; }
  const std::string& AssetsDir() const { return platform_.assetsDir; }
  const Platform& PlatformServices() const { return platform_; }
  // A build setting: the settings file's value, else the compiled-in default.
  std::string Setting(const std::string& key, const std::string& def) const {
    return platform_.settings ? platform_.settings->Get(key, def) : def;
  }
  korvanne::Scheduler& Scheduler() { return scheduler_; }
  bool Started() const { return started_; }
  // Why start-up stopped (a broken static data document); empty when it did not.
  const std::string& StartupError() const { return startupError_; }

 private:
  Platform platform_;
  korvanne::Scheduler scheduler_;
  bool started_ = false;
  std::string startupError_;

  int Prestige() const override;
  int PlayerLevel() const override;
  int BuildingLevel(int building) const override;
  int LanguageSetting() const override;
  float RandomRange(float min, float max) override;

 public:
  // Small globals.
  korvanne::GameTime GameTime;
  korvanne::Constants Constants;
  korvanne::Parameters Parameters;
  // The engine stand-in: the scene objects, and the pointer and touches of this frame.
  korvanne::Scene Scene;
  korvanne::Input Input;

  // Logic, by the names the rules use.
  korvanne::Data Data{*this};
  korvanne::ResourcesS ResourcesS{*this};
  korvanne::TicksStatic TicksStatic{*this};
  korvanne::GameControll GameControll{*this};
  korvanne::ItemMapper ItemMapper;
  korvanne::Localization Localization;
  korvanne::ExpirienceController ExpirienceController{*this};
  korvanne::UnlockProgress UnlockProgress{*this};
  korvanne::LevelLimits LevelLimits{*this};
  korvanne::Energy Energy{*this};
  korvanne::MiningControll MiningControll{*this};
  korvanne::RageStatic RageStatic{*this};
  // Asset tables: the element registry (with the unlock state) and the location templates.
  korvanne::ElementsMapper ElementsMapper{*this};
  korvanne::LocationHolder LocationHolder;
  korvanne::VillageStatic VillageStatic{*this};
  korvanne::VillageBuildings VillageBuildings{*this};
  korvanne::IdleMiningStatic IdleMiningStatic{*this};
  korvanne::HuntsmansStatic HuntsmansStatic{*this};
  korvanne::RaidsStatic RaidsStatic{*this};
  korvanne::AlchemyStatic AlchemyStatic{*this};
  korvanne::AlchemyBoostStatic AlchemyBoostStatic{*this};
  korvanne::BoostStatic BoostStatic{*this};
  korvanne::RewardedAds RewardedAds{*this};
  korvanne::AdsManager AdsManager{*this};
  korvanne::MarketStatic MarketStatic{*this};
  korvanne::GameServicesManager GameServicesManager{*this};
  korvanne::NotificationsControll NotificationsControll{*this};
  korvanne::AndroidNotifications AndroidNotifications{*this};

  // Scene objects, published by the start-up sequence.
  korvanne::MaxFPS MaxFPS_;
  korvanne::LocationControll LocationControll_{*this};
  korvanne::Navigation Navigation_{*this};
  korvanne::SoundController SoundController_{*this};
  korvanne::UI UI_{*this};
  korvanne::ClickController ClickController_{*this};
  korvanne::Boosts Boosts_{*this};
  korvanne::AudioController AudioController_{*this};
  korvanne::Analytics Analytics_{*this};
  korvanne::Enemies Enemies_{*this};
  korvanne::InAppManager InAppManager_{*this};
};

}  // namespace korvanne
