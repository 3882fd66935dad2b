/*
 * Owns the game's subsystems, starts them in a fixed order and drives them frame by frame. The
 * subsystems live together in Parts, and the manager exposes each through a reference, so they
 * reach one another through the manager they were given. Start loads the record, then the static
 * and scene data, then builds the views and enters the village. After that Update advances the
 * clock first and hands its time to the rest, while OnApplicationPause saves on the way out and
 * catches up on the way back. Cloud answers come later, through callbacks, and may replace the
 * record in play.
 */
#include "game/GameManager.h"

#include <stdexcept>

#include "alchemy/Alchemy.h"
#include "alchemy/RewardedAds.h"
#include "data/Enums.h"
#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "farming/ClickController.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "farming/SceneData.h"
#include "game/GameControll.h"
#include "game/Presentation.h"
#include "game/TicksStatic.h"
#include "market/Market.h"
#include "online/Online.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "progression/Achievements.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Analytics.h"
#include "services/Services.h"
#include "services/Sound.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {

// Every subsystem, in construction order: a part may reach the ones above it while it is built.
// The views come last, so they are destroyed first, while what they show still exists.
struct GameManager::Parts {
  explicit Parts(GameManager& game) : gm(game) {}
  GameManager& gm;

  // Members share their type's name, so the type is written with its namespace; inside the struct
  // the bare name would mean the member.
  korvanne::Data Data{gm};
  korvanne::ResourcesS ResourcesS{gm};
  korvanne::TicksStatic TicksStatic{gm};
  korvanne::GameControll GameControll{gm};
  // Only the path, log and context are handed over here; the document is read when LoadAssets
  // calls load. AssetsDir and Log are called on a manager still under construction, so they may
  // use only what is set up before parts_.
  korvanne::ItemMapper ItemMapper{gm.AssetsDir() + "/data/ItemsStaticData.xml", gm.Log(),
                                  static_cast<StaticDataContext&>(gm)};
  // Takes ItemMapper by reference, so it must stay below it, as LocationControll_ must stay below
  // VillageControll.
  korvanne::Localization Localization{ItemMapper};
  korvanne::ExpirienceController ExpirienceController{gm};
  korvanne::UnlockProgress UnlockProgress{gm};
  korvanne::LevelLimits LevelLimits{gm};
  korvanne::Energy Energy{gm};
  korvanne::MiningControll MiningControll{gm};
  korvanne::RageStatic RageStatic{gm};
  korvanne::ElementsMapper ElementsMapper{gm};
  korvanne::LocationHolder LocationHolder;
  korvanne::VillageStatic VillageStatic{gm};
  korvanne::VillageBuildings VillageBuildings{gm};
  korvanne::IdleMiningStatic IdleMiningStatic{gm};
  korvanne::HuntsmansStatic HuntsmansStatic{gm};
  korvanne::RaidsStatic RaidsStatic{gm};
  korvanne::AlchemyStatic AlchemyStatic{gm};
  korvanne::AlchemyBoostStatic AlchemyBoostStatic{gm};
  korvanne::BoostStatic BoostStatic{gm};
  korvanne::RewardedAds RewardedAds{gm};
  korvanne::AdsManager AdsManager{gm};
  korvanne::MarketStatic MarketStatic{gm};
  korvanne::GameServicesManager GameServicesManager{gm};
  korvanne::NotificationsControll NotificationsControll{gm};
  korvanne::AndroidNotifications AndroidNotifications{gm};
  korvanne::Presentation Presentation{gm};
  korvanne::Achievements Achievements{gm};

  korvanne::MaxFPS MaxFPS_;
  korvanne::VillageControll VillageControll;
  korvanne::LocationControll LocationControll_{gm, VillageControll};
  korvanne::Navigation Navigation_{gm};
  korvanne::SoundController SoundController_{gm};
  korvanne::UI UI_{gm};
  korvanne::ClickController ClickController_{gm};
  korvanne::Boosts Boosts_{gm};
  korvanne::AudioController AudioController_{gm};
  korvanne::Analytics Analytics_{gm};
  korvanne::Enemies Enemies_{gm};
  korvanne::InAppManager InAppManager_{gm};
};

namespace {
// Runs in the constructor's platform_ initialiser, so a platform with a null source throws before
// it is stored. The settings source is not required, because Setting falls back to the default
// without it.
const Platform& Checked(const Platform& p) {
  if (!p.clock || !p.prefs || !p.log || !p.random || !p.cosmetic)
    throw std::invalid_argument("GameManager needs a clock, preferences, a log and random sources");
  return p;
}
}  // namespace

// C++ initialises members in the order the class declares them, not in the order of this list. The
// class must therefore declare scene_, input_ and parts_ ahead of the references bound to what
// they own.
GameManager::GameManager(const Platform& platform)
    : platform_(Checked(platform)),
      scene_(std::make_unique<korvanne::Scene>()),
      input_(std::make_unique<korvanne::Input>()),
      Scene(*scene_),
      Input(*input_),
      parts_(std::make_unique<Parts>(*this)),
      Data(parts_->Data),
      ResourcesS(parts_->ResourcesS),
      TicksStatic(parts_->TicksStatic),
      GameControll(parts_->GameControll),
      ItemMapper(parts_->ItemMapper),
      Localization(parts_->Localization),
      ExpirienceController(parts_->ExpirienceController),
      UnlockProgress(parts_->UnlockProgress),
      LevelLimits(parts_->LevelLimits),
      Energy(parts_->Energy),
      MiningControll(parts_->MiningControll),
      RageStatic(parts_->RageStatic),
      ElementsMapper(parts_->ElementsMapper),
      LocationHolder(parts_->LocationHolder),
      VillageStatic(parts_->VillageStatic),
      VillageBuildings(parts_->VillageBuildings),
      IdleMiningStatic(parts_->IdleMiningStatic),
      HuntsmansStatic(parts_->HuntsmansStatic),
      RaidsStatic(parts_->RaidsStatic),
      AlchemyStatic(parts_->AlchemyStatic),
      AlchemyBoostStatic(parts_->AlchemyBoostStatic),
      BoostStatic(parts_->BoostStatic),
      RewardedAds(parts_->RewardedAds),
      AdsManager(parts_->AdsManager),
      MarketStatic(parts_->MarketStatic),
      GameServicesManager(parts_->GameServicesManager),
      NotificationsControll(parts_->NotificationsControll),
      AndroidNotifications(parts_->AndroidNotifications),
      Presentation(parts_->Presentation),
      Achievements(parts_->Achievements),
      MaxFPS_(parts_->MaxFPS_),
      LocationControll_(parts_->LocationControll_),
      Navigation_(parts_->Navigation_),
      SoundController_(parts_->SoundController_),
      UI_(parts_->UI_),
      ClickController_(parts_->ClickController_),
      Boosts_(parts_->Boosts_),
      AudioController_(parts_->AudioController_),
      Analytics_(parts_->Analytics_),
      Enemies_(parts_->Enemies_),
      InAppManager_(parts_->InAppManager_) {}

// Defined here because Parts is complete only in this file, and deleting it through parts_ needs
// the complete type.
GameManager::~GameManager() = default;

std::string GameManager::Setting(const std::string& key, const std::string& def) const {
  return platform_.settings ? platform_.settings->Get(key, def) : def;
}

// Runs once. The flag is set last, so if LoadAssets throws, started_ stays false and another call
// begins again from the first step. The stored record is loaded before sign-in is asked for, so a
// cloud copy meets a filled record rather than a fresh one.
void GameManager::Start() {
  if (started_) return;
  // 1-4: the scene objects are members; publishing them is having them.
  // 5
  Analytics_.Initialize();
  // 6-8: a fresh record, then the stored one merged in.
  NewRecord();
  Data.LoadData();
  Achievements.Load();
  UI_.Transfer.RemoveLeftovers();
  // 9-10
  SignIn();
  // 11
  ResourcesS.UpdateLastResources();
  // 12-13
  LoadAssets();
  // 14-17
  BuildViews();
  // 18-20: the switch to the village is the run's first save.
  EvaluateProgress();
  // Mode starts as Village, so the EndRun inside this call returns at once and no run is
  // announced.
  GameControll.ToVillage();
  // 21-27
  StartSystems();
  started_ = true;
}

void GameManager::NewRecord() {
  Constants.Setup();
  Data.Initialize();
}

void GameManager::SignIn() {
  // Sign-in runs in the background; its answer arrives in a later frame.
  GameServicesManager.Initialize(false);
  // Both callbacks keep a bare this, so the manager must still exist when they fire. A failed
  // sign-in ends here and play goes on with the local record.
  GameServicesManager.Auth([this](bool success) {
    if (!success) return;
    GameServicesManager.ReadSaveData(Data::SaveKey,
                                     [this](auto /*status*/, const std::vector<uint8_t>* bytes) {
                                       // Null bytes mean there is no cloud copy to merge. Unlocks
                                       // were worked out from the earlier record, so they are
                                       // computed again once the cloud one has been offered.
                                       if (bytes) {
                                         Data.LoadData(*bytes);
                                         UnlockProgress.UpdateUnlock();
                                       }
                                       // Whichever record won, and also when the cloud had
                                       // none yet, today's board hears its score.
                                       Enemies_.CloudRead();
                                       if (!bytes) return;
                                       if (Enemies_.IsDefaultExist()) Enemies_.Load();
                                       Enemies_.RefreshEnemies(false);
                                     });
  });
}

// Either failure is kept in startupError_ and logged before the throw, so the message survives the
// exception. Scene data is applied only when the whole set has loaded.
void GameManager::LoadAssets() {
  // A broken document stops here with one clear message, never later in play.
  std::string error;
  if (!ItemMapper.load(error)) {
    startupError_ = error;
    Log().Error(error);
    throw std::runtime_error(error);
  }
  // The scene's asset tables (element templates, locations, camera placements).
  auto scene = LoadSceneData(AssetsDir() + "/scene", error);
  if (!scene) {
    startupError_ = error;
    Log().Error(error);
    throw std::runtime_error(error);
  }
  ApplySceneData(*this, *scene);
}

void GameManager::BuildViews() {
  NotificationsControll.Setup();
  UI_.Initiate();
  UI_.Settings.SetAutoLanguage();
  UI_.Settings.UpdateSettings();
  // The preloader is made active before it is asked to show its first screen.
  if (!UI_.Preloader.active) UI_.Preloader.active = true;
  UI_.Preloader.ShowScreen(0);
}

void GameManager::EvaluateProgress() {
  UnlockProgress.UpdateUnlock();
  Energy.Setup();
}

void GameManager::StartSystems() {
  IdleMiningStatic.Setup();
  MiningControll.Setup();
  Boosts_.CheckBoost(false);
  AlchemyBoostStatic.Start();
  RewardedAds.Start();
  InAppManager_.Initialize();
  Analytics_.SessionStart();
}

// The order within a frame matters. Polled services get the raw frameTime, because GameTime has
// not moved on yet; what follows reads this frame's DeltaTime. Clicks and navigation run before
// Input.EndFrame, which would otherwise have spent the pointer movement they use.
void GameManager::Update(float frameTime) {
  // Completions of the advert and store services arrive at the start of a frame.
  RewardedAds.Poll(frameTime);
  InAppManager_.Poll();
  GameServicesManager.Poll();
  Analytics_.Poll();
  GameTime.Update(frameTime);
  // Reads DeltaTime and GameSpeed from GameTime itself, so it must stay below GameTime.Update or
  // it would use the previous frame's step.
  RageStatic.UpdateRage();
  TicksStatic.UpdateTick();
  AlchemyBoostStatic.UpdateTick(1.0f);
  ClickController_.Update();
  Navigation_.Update();
  LocationControll_.Environment.Update(GameTime.DeltaTime);
  scheduler_.Advance(GameTime.DeltaTime);
  Achievements.Update();
  UI_.Update(GameTime.DeltaTime);  // the views' own animations, timers and closed panels
  // End of frame: deferred destroys, then this frame's pointer movement is spent.
  Scene.EndFrame();
  Input.EndFrame();
}

void GameManager::OnApplicationPause(bool paused) {
  Log().Info(paused ? "True" : "False");
  if (paused) {
    // The pause time is set before the save, so the record is written with it in place; the other
    // way round, a game closed while paused would store an older time.
    Data.SetPauseTime(Clock().UtcNow());
    Data.SaveData();
    AndroidNotifications.CreateNotifications();
  } else {
    TicksStatic.OfflineTicks();
    AndroidNotifications.Setup();
  }
}

void GameManager::Setup() {
  UnlockProgress.UpdateUnlock();
}

int GameManager::Prestige() const {
  return Data.Record().Prestige;
}

int GameManager::PlayerLevel() const {
  return ExpirienceController.GetLVL(ExperienceKind::Player);
}

int GameManager::BuildingLevel(int building) const {
  return VillageStatic.GetLevel(static_cast<Building>(building));
}

int GameManager::LanguageSetting() const {
  return UI_.Settings.GetSetting(UI_.Settings._localization);
}

// Draws from the platform's random source, not from the separate cosmetic one that the constructor
// also demands.
float GameManager::RandomRange(float min, float max) {
  return platform_.random->Range(min, max);
}

// The insert reports true only for a text not yet in the set, so the same missing row asked for in
// 100 frames gives one log line, while a different text gives its own.
void GameManager::MissingRow(const std::string& what) {
  // Once per game, not once per frame.
  if (missingRowsTold_.insert(what).second) Log().Error("Static data has no " + what);
}

// Copies the loaded tables into the subsystems that use them, so the SceneData may be dropped
// afterwards. The fields are overwritten and Elements is cleared first, so a second call replaces
// the earlier data instead of adding to it.
void ApplySceneData(GameManager& gm, const SceneData& d) {
  auto& mapper = gm.ElementsMapper;
  mapper.Elements.clear();
  // The whole template is kept beside its name and id, in the order of the file.
  for (const auto& t : d.elements) mapper.Elements.push_back(ElementObject{t.name, t.id, t});
  auto& holder = gm.LocationHolder;
  holder.Template = d.locations;
  holder.Village = d.village;
  holder.Map = d.map;
  holder.Chest = d.chest;
  auto& nav = gm.Navigation_;
  nav.CameraParameters = d.cameras.CameraParameters;
  nav.StartMoveCurve = d.cameras.StartMoveCurve;
  nav.StartCameraCurve = d.cameras.StartCameraCurve;
  nav.OffsetCurve = d.cameras.OffsetCurve;
  nav.MaxOffset = d.cameras.MaxOffset;
  auto& env = gm.LocationControll_.Environment;
  env.UnderWaterMid = d.environment.UnderWaterMid;
  env.UnderWaterDeep = d.environment.UnderWaterDeep;
  env.Clouds = d.environment.Clouds;
  env.Scale = d.environment.Scale;
  env.Speed = {d.environment.SpeedX, d.environment.SpeedY};
  // Comes last so that it starts with the colours, clouds, scale and speed just assigned.
  env.Start();
}

}  // namespace korvanne
