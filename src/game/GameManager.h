#pragma once
// The game: one object that owns every subsystem and the record. Tests, benchmarks and
// simulations create as many as they like.
//
// This header only names the subsystems. They are built in GameManager.cpp (its `Parts`), and the
// references below reach them by the names the rules use; a file includes the headers of the
// subsystems it uses, so editing one subsystem's header rebuilds only its users.
#include <memory>
#include <set>
#include <string>

#include "data/StaticDataContext.h"
#include "game/GameEvents.h"
#include "kit/Globals.h"
#include "kit/Scheduler.h"
#include "platform/Platform.h"

namespace korvanne {

// Logic, by the names the rules use.
class Data;
class ResourcesS;
class TicksStatic;
class GameControll;
class ItemMapper;
class Localization;
class ExpirienceController;
class UnlockProgress;
class LevelLimits;
class Energy;
class MiningControll;
class RageStatic;
class ElementsMapper;
struct LocationHolder;
class VillageStatic;
class VillageBuildings;
class IdleMiningStatic;
class HuntsmansStatic;
class RaidsStatic;
class AlchemyStatic;
class AlchemyBoostStatic;
class BoostStatic;
class RewardedAds;
class AdsManager;
class MarketStatic;
class GameServicesManager;
class NotificationsControll;
class AndroidNotifications;
class Presentation;
class Achievements;
class History;
// Scene objects.
class MaxFPS;
class LocationControll;
class Navigation;
class SoundController;
class UI;
class ClickController;
class Boosts;
class AudioController;
class Analytics;
class Enemies;
class InAppManager;
// The engine stand-in.
class Scene;
class Input;
struct SceneData;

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

  // Stages of the start-up sequence that a test or benchmark may run on their own, in this
  // order, instead of the whole of Start.
  void NewRecord();         // the constants and a fresh record, with nothing stored merged in
  void LoadAssets();        // the static data and the scene tables; throws on a broken one
  void EvaluateProgress();  // unlocks and energy from the record and the tables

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
  std::string Setting(const std::string& key, const std::string& def) const;
  korvanne::Scheduler& Scheduler() { return scheduler_; }
  // What happened, for the listeners connected where the game is assembled.
  GameEvents& Events() { return events_; }
  bool Started() const { return started_; }
  // Why start-up stopped (a broken static data document); empty when it did not.
  const std::string& StartupError() const { return startupError_; }

 private:
  struct Parts;
  Platform platform_;
  korvanne::Scheduler scheduler_;
  GameEvents events_;
  bool started_ = false;
  std::string startupError_;

  void SignIn();
  void BuildViews();
  void StartSystems();

  int Prestige() const override;
  int PlayerLevel() const override;
  int BuildingLevel(int building) const override;
  int LanguageSetting() const override;
  float RandomRange(float min, float max) override;
  void MissingRow(const std::string& what) override;
  std::set<std::string> missingRowsTold_;  // each missing static-data row is logged once

 public:
  // Small globals.
  korvanne::GameTime GameTime;
  korvanne::Constants Constants;
  korvanne::Parameters Parameters;

 private:
  // Built before the parts, whose constructors create scene objects.
  std::unique_ptr<korvanne::Scene> scene_;
  std::unique_ptr<korvanne::Input> input_;

 public:
  // The engine stand-in: the scene objects, and the pointer and touches of this frame.
  korvanne::Scene& Scene;
  korvanne::Input& Input;

 private:
  std::unique_ptr<Parts> parts_;

 public:
  // Logic, by the names the rules use.
  korvanne::Data& Data;
  korvanne::ResourcesS& ResourcesS;
  korvanne::TicksStatic& TicksStatic;
  korvanne::GameControll& GameControll;
  korvanne::ItemMapper& ItemMapper;
  korvanne::Localization& Localization;
  korvanne::ExpirienceController& ExpirienceController;
  korvanne::UnlockProgress& UnlockProgress;
  korvanne::LevelLimits& LevelLimits;
  korvanne::Energy& Energy;
  korvanne::MiningControll& MiningControll;
  korvanne::RageStatic& RageStatic;
  // Asset tables: the element registry (with the unlock state) and the location templates.
  korvanne::ElementsMapper& ElementsMapper;
  korvanne::LocationHolder& LocationHolder;
  korvanne::VillageStatic& VillageStatic;
  korvanne::VillageBuildings& VillageBuildings;
  korvanne::IdleMiningStatic& IdleMiningStatic;
  korvanne::HuntsmansStatic& HuntsmansStatic;
  korvanne::RaidsStatic& RaidsStatic;
  korvanne::AlchemyStatic& AlchemyStatic;
  korvanne::AlchemyBoostStatic& AlchemyBoostStatic;
  korvanne::BoostStatic& BoostStatic;
  korvanne::RewardedAds& RewardedAds;
  korvanne::AdsManager& AdsManager;
  korvanne::MarketStatic& MarketStatic;
  korvanne::GameServicesManager& GameServicesManager;
  korvanne::NotificationsControll& NotificationsControll;
  korvanne::AndroidNotifications& AndroidNotifications;
  // What the rules tell the views and the camera (core/Presentation.h).
  korvanne::Presentation& Presentation;
  // Unlock times of the achievements, which the record decides.
  korvanne::Achievements& Achievements;
  // What was gained and spent by hour and day, and the last runs; fed by the events.
  korvanne::History& History;

  // Scene objects, published by the start-up sequence.
  korvanne::MaxFPS& MaxFPS_;
  korvanne::LocationControll& LocationControll_;
  korvanne::Navigation& Navigation_;
  korvanne::SoundController& SoundController_;
  korvanne::UI& UI_;
  korvanne::ClickController& ClickController_;
  korvanne::Boosts& Boosts_;
  korvanne::AudioController& AudioController_;
  korvanne::Analytics& Analytics_;
  korvanne::Enemies& Enemies_;
  korvanne::InAppManager& InAppManager_;
};

// Hands the scene's asset tables to their owners: element templates, location templates, the
// camera's placements and curves, the environment.
void ApplySceneData(GameManager& gm, const SceneData& scene);

}  // namespace korvanne
