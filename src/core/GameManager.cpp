#include "core/GameManager.h"

#include <stdexcept>

namespace korvanne {

GameManager::GameManager(const Platform& platform)
    : platform_(platform),
      ItemMapper(platform.assetsDir + "/data/ItemsStaticData.xml", *platform.log,
                 static_cast<StaticDataContext&>(*this)),
      Localization(ItemMapper) {
  if (!platform_.clock || !platform_.prefs || !platform_.log || !platform_.random ||
      !platform_.cosmetic)
    throw std::invalid_argument("GameManager needs a clock, preferences, a log and random sources");
}

// Defaulted here because destroying parts_ needs the complete Parts type, which is defined in this
// file.
GameManager::~GameManager() = default;

void GameManager::Start() {
  if (started_) return;
  // 1-4: the scene objects are members; publishing them is having them.
  // 5-6
  Analytics_.Initialize();
  Constants.Setup();
  // 7-8: a fresh record, then the stored one merged in.
  Data.Initialize();
  Data.LoadData();
  // 9-10: sign-in runs in the background; its answer arrives in a later frame.
  GameServicesManager.Initialize(false);
  GameServicesManager.Auth([this](bool success) {
    if (!success) return;
    GameServicesManager.ReadSaveData(Data::SaveKey,
                                     [this](auto /*status*/, const std::vector<uint8_t>* bytes) {
                                       if (!bytes) return;
                                       Data.LoadData(*bytes);
                                       UnlockProgress.UpdateUnlock();
                                       if (Enemies_.IsDefaultExist()) Enemies_.Load();
                                       Enemies_.RefreshEnemies(false);
                                     });
  });
  // 11
  ResourcesS.UpdateLastResources();
  // 12: a broken document stops here with one clear message, never later in play.
  std::string error;
  if (!ItemMapper.load(error)) {
    startupError_ = error;
    Log().Error(error);
    throw std::runtime_error(error);
  }
  // 13: the scene's asset tables (element templates, locations, camera placements).
  auto scene = LoadSceneData(AssetsDir() + "/scene", error);
  if (!scene) {
    startupError_ = error;
    Log().Error(error);
    throw std::runtime_error(error);
  }
  ApplySceneData(*this, *scene);
  // 14-17
  NotificationsControll.Setup();
  UI_.Initiate();
  UI_.Settings.SetAutoLanguage();
  UI_.Settings.UpdateSettings();
  if (!UI_.Preloader.active) UI_.Preloader.active = true;
  UI_.Preloader.ShowScreen(0);
  // 18-20: the switch to the village is the run's first save.
  UnlockProgress.UpdateUnlock();
  Energy.Setup();
  GameControll.ToVillage();
  // 21-27
  IdleMiningStatic.Setup();
  MiningControll.Setup();
  Boosts_.CheckBoost(false);
  AlchemyBoostStatic.Start();
  RewardedAds.Start();
  InAppManager_.Initialize();
  Analytics_.SessionStart();
  started_ = true;
}

void GameManager::Update(float frameTime) {
  // Completions of the advert and store services arrive at the start of a frame.
  RewardedAds.Poll(frameTime);
  InAppManager_.Poll();
  // Polled before the rules below, so a cloud record that arrives now is merged before they run in
  // this frame.
  GameServicesManager.Poll();
  Analytics_.Poll();
  // Must precede the calls below that read GameTime.DeltaTime, or they would work with the
  // previous frame's value. The advert poll above takes the raw frameTime instead.
  GameTime.Update(frameTime);
  RageStatic.UpdateRage();
  TicksStatic.UpdateTick();
  AlchemyBoostStatic.UpdateTick(1.0f);
  ClickController_.Update();
  Navigation_.Update();
  LocationControll_.Environment.Update(GameTime.DeltaTime);
  scheduler_.Advance(GameTime.DeltaTime);
  UI_.Update(GameTime.DeltaTime);  // the views' own animations, timers and closed panels
  // End of frame: deferred destroys, then this frame's pointer movement is spent.
  Scene.EndFrame();
  Input.EndFrame();
}

void GameManager::OnApplicationPause(bool paused) {
  Log().Info(paused ? "True" : "False");
  if (paused) {
    // Stamped before the save, so the stored record carries the pause time even if the process is
    // ended while paused. UTC keeps a change of time zone from shifting it.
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
  return Data._save.Prestige;
}

int GameManager::PlayerLevel() const {
  return ExpirienceController.GetLVL(ExperienceKind::Player);
}

// The caller passes the integer value of a Building; the cast does not check its range.
int GameManager::BuildingLevel(int building) const {
  return VillageStatic.GetLevel(static_cast<Building>(building));
}

int GameManager::LanguageSetting() const {
  return UI_.Settings.GetSetting(UI_.Settings._localization);
}

float GameManager::RandomRange(float min, float max) {
  return platform_.random->Range(min, max);
}

}  // namespace korvanne
