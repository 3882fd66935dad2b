#pragma once
// Online: sign-in and the cloud saved game, the leaderboard and the rival list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Save.h"
#include "online/Leaderboard.h"
#include "platform/GameServices.h"

namespace korvanne {

class GameManager;

// Set while its owner lives; completions that outlive the game check it and do nothing.
using LifeToken = std::shared_ptr<int>;
using LifeWatch = std::weak_ptr<int>;

// Signs the player in and moves the cloud saved game's bytes; knows nothing of the record.
class GameServicesManager {
 public:
  static constexpr const char* DEFAULT_SAVE_NAME = "Save";
  // A cloud saved game larger than this is refused, read or write.
  static constexpr size_t MaxSaveBytes = 1024 * 1024;

  using Status = SavedGameRequestStatus;
  using OnDataOpen = std::function<void(Status, std::optional<SavedGameMetadata>)>;
  // No data (a null pointer) when the read brought no bytes at all.
  using OnDataRead = std::function<void(Status, const std::vector<uint8_t>*)>;

  explicit GameServicesManager(GameManager& gm);

  void Initialize(bool debug);
  bool IsAuthenticated() const;
  void Auth(std::function<void(bool)> onAuth);
  void OpenSaveData(const std::string& fileName, OnDataOpen onDataOpen);
  void ReadSaveData(const std::string& fileName, OnDataRead onDataRead);
  void WriteSaveData(const std::vector<uint8_t>& data);
  // The name rivals see, where the platform lets the player choose it; the day's score goes
  // out again with it. False (nothing changed) when the platform refuses the name.
  bool SetDisplayName(const std::string& name);

  // Once per frame, before anything else: the platform's completions.
  void Poll();
  IGameServices& Services() { return *services_; }
  const IGameServices& Services() const { return *services_; }
  bool Initialized() const { return initialized_; }
  LifeWatch Life() const { return life_; }

  // Checks a cloud record by the record's strict reading before it reaches the merge. Empty
  // when the text is acceptable, else the reason.
  static std::string CheckCloudRecord(const std::string& text);

  IGameServices* savedGameClient = nullptr;
  std::optional<SavedGameMetadata> currentMetadata;

 private:
  void Commit(const std::vector<uint8_t>& data);
  void ResolveConflict();
  void ReadOpened(const SavedGameMetadata& descriptor, OnDataRead onDataRead);
  bool resolving_ = false;

  GameManager& gm;
  std::unique_ptr<OfflineGameServices> own_;
  IGameServices* services_;
  bool initialized_ = false;
  LifeToken life_ = std::make_shared<int>(0);
};

// The nine rivals in the record, kept up to date from the leaderboard.
class Enemies {
 public:
  static constexpr int Count = 9;
  static constexpr const char* BoardSetting = "GameServicesIds.leaderboard_influence";
  static constexpr const char* DefaultBoardId = "leaderboard_influence";

  explicit Enemies(GameManager& gm);

  // The built-in rivals around the current score; the static form takes the score.
  std::vector<Enemy> BuildEmpty() const;
  static std::vector<Enemy> BuildEmpty(int64_t score);
  bool IsDefaultExist() const;
  void Load();
  void RefreshEnemies(bool withScore);
  void SetPlayerPoints(const std::string& icon, int64_t score);
  // The record's score setter: reports the score unless, signed in, today's board already has
  // it (or more) from this game.
  void SubmitScore(int64_t score);
  // Signed in and past the start's cloud read: puts the record's score on today's board unless
  // the board already has it (or more) from this game today. Runs at every save, so a lone
  // device's score reaches the board after a run, a claimed raid or a new day.
  void SubmitBest();
  // The start's cloud read is over (whichever record won): the score may go out from now on.
  void CloudRead();

  Leaderboards::Leaderboard _leaderboard;

 private:
  void FillFreeSlots();
  void Refresh(bool withScore);
  bool Covered(int64_t score) const;
  bool cloudRead_ = false;

  GameManager& gm;
};

}  // namespace korvanne
