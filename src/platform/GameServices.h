#pragma once
// The online game-services platform: sign-in, the signed-in player's name and id, saved games
// opened, read and committed by name, and leaderboard pages and score reports with a metadata
// string. Knows no game rule. Every request completes exactly once, on the main thread, in a
// later Poll() (the game polls once at the start of every frame).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvanne {

class BuildSettings;
class IClock;
class Log;

enum class SavedGameRequestStatus : int {
  Success = 1,
  TimeoutError = -1,
  InternalError = -2,
  AuthenticationError = -3,
  BadInputError = -4,
  // A commit refused because the saved game changed elsewhere since it was opened: read it
  // again and decide which record wins before the next commit.
  ConflictError = -5,
};
const char* SavedGameRequestStatusName(SavedGameRequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseMostRecentlySaved, UseLongestPlaytime, UseOriginal };

// The platform's descriptor of an opened saved game.
struct SavedGameMetadata {
  std::string Filename;
  int64_t Version = 0;  // changes with every commit
};

// What a commit changes besides the bytes; empty members change nothing.
struct SavedGameMetadataUpdate {
  std::optional<std::string> Description;
  std::optional<std::vector<uint8_t>> CoverImage;
  std::optional<double> PlayedTimeSeconds;
};

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

struct ScorePageRequest {
  std::string BoardId;
  LeaderboardStart Start = LeaderboardStart::PlayerCentered;
  int RowCount = 10;
  LeaderboardCollection Collection = LeaderboardCollection::Public;
  LeaderboardTimeSpan TimeSpan = LeaderboardTimeSpan::Daily;
};

struct ScoreEntry {
  std::string UserId;
  int64_t Value = 0;
  int Rank = 0;  // 1 = best
  std::optional<std::string> Metadata;
};

struct GameServicesConfiguration {
  bool EnableSavedGames = false;
};

class IGameServices {
 public:
  using AuthDone = std::function<void(bool success)>;
  using OpenDone =
      std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata> descriptor)>;
  using ReadDone = std::function<void(SavedGameRequestStatus, std::vector<uint8_t> bytes)>;
  using CommitDone =
      std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata> descriptor)>;
  using ScoresDone = std::function<void(bool success, std::vector<ScoreEntry> entries)>;
  using ReportDone = std::function<void(bool success)>;

  virtual ~IGameServices() = default;

  virtual void Initialize(const GameServicesConfiguration& config) = 0;
  virtual void SetDebugLog(bool enabled) = 0;
  virtual void Activate() = 0;

  virtual void Authenticate(AuthDone done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Empty when nobody is signed in.
  virtual std::string PlayerName() const = 0;
  virtual std::string PlayerId() const = 0;

  // Saved games. Not signed in: AuthenticationError.
  virtual void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                                   ConflictResolutionStrategy strategy,
                                                   OpenDone done) = 0;
  virtual void ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) = 0;
  virtual void CommitUpdate(const SavedGameMetadata& descriptor,
                            const SavedGameMetadataUpdate& update, std::vector<uint8_t> bytes,
                            CommitDone done) = 0;

  // Leaderboards. Not signed in: the request completes with failure.
  virtual void LoadScores(const ScorePageRequest& request, ScoresDone done) = 0;
  virtual void ReportScore(int64_t score, const std::string& boardId, const std::string& metadata,
                           ReportDone done) = 0;

  // Runs the completions that became due before this call.
  virtual void Poll() = 0;

  // True while the platform cannot be reached (its last request got no answer); the game
  // shows that as offline, never as an error.
  virtual bool Unreachable() const { return false; }
  // The name other players see. False when this platform keeps no name of the player's
  // choosing, or the name is not 1 to 32 characters of valid UTF-8.
  virtual bool SetPlayerName(const std::string& name) {
    (void)name;
    return false;
  }
  // The name kept for the player where this platform lets them choose one (empty until one is
  // given or made); nothing where it does not.
  virtual std::optional<std::string> ChoosableName() const { return std::nullopt; }
  // The longest name the platforms take, in characters.
  static constexpr size_t MaxPlayerNameChars = 32;
};

// Holds completions until the next Poll.
class GameServicesBase : public IGameServices {
 public:
  void Initialize(const GameServicesConfiguration& config) override { config_ = config; }
  void SetDebugLog(bool enabled) override { debug_ = enabled; }
  void Activate() override { active_ = true; }
  void Poll() override;
  bool Active() const { return active_; }
  const GameServicesConfiguration& Configuration() const { return config_; }

 protected:
  void Later(std::function<void()> completion) { due_.push_back(std::move(completion)); }
  bool debug_ = false;

 private:
  GameServicesConfiguration config_;
  bool active_ = false;
  std::deque<std::function<void()>> due_;
};

// No platform at all: sign-in fails, every saved-game request reports AuthenticationError and
// every leaderboard request fails.
class OfflineGameServices final : public GameServicesBase {
 public:
  void Authenticate(AuthDone done) override;
  bool IsAuthenticated() const override { return false; }
  std::string PlayerName() const override { return ""; }
  std::string PlayerId() const override { return ""; }
  void OpenWithAutomaticConflictResolution(const std::string&, DataSource,
                                           ConflictResolutionStrategy, OpenDone done) override;
  void ReadBinaryData(const SavedGameMetadata&, ReadDone done) override;
  void CommitUpdate(const SavedGameMetadata&, const SavedGameMetadataUpdate&, std::vector<uint8_t>,
                    CommitDone done) override;
  void LoadScores(const ScorePageRequest&, ScoresDone done) override;
  void ReportScore(int64_t, const std::string&, const std::string&, ReportDone done) override;
};

// A directory that plays the cloud: each player's saved games by name under saves/<id>/, and one
// file of leaderboards shared by every profile that points at the directory (several players on one
// machine, or a folder synced between machines). Each board keeps, per player and UTC day, the
// best score with its metadata string. Every write goes to a temporary file that is flushed and
// renamed over the old one, under a lock file, so a crash never leaves a torn file.
class LocalGameServices final : public GameServicesBase {
 public:
  // The platform's own limit on a saved game.
  static constexpr size_t MaxSavedGameBytes = 4 * 1024 * 1024;
  static constexpr size_t MaxBoardFileBytes = 8 * 1024 * 1024;
  static constexpr size_t MaxMetadataChars = 4096;
  static constexpr int KeptDays = 31;
  // A board keeps the best of each day; with the days kept and a usual metadata string the
  // file stays well inside MaxBoardFileBytes.
  static constexpr size_t MaxEntriesPerDay = 500;

  LocalGameServices(std::string directory, std::string playerName, std::string playerId,
                    IClock& clock, Log& log);

  void Authenticate(AuthDone done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string PlayerName() const override { return signedIn_ ? playerName_ : ""; }
  std::string PlayerId() const override { return signedIn_ ? playerId_ : ""; }
  void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           OpenDone done) override;
  void ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) override;
  void CommitUpdate(const SavedGameMetadata& descriptor, const SavedGameMetadataUpdate& update,
                    std::vector<uint8_t> bytes, CommitDone done) override;
  void LoadScores(const ScorePageRequest& request, ScoresDone done) override;
  void ReportScore(int64_t score, const std::string& boardId, const std::string& metadata,
                   ReportDone done) override;

  // Every entry of one board for one UTC day ("YYYY-MM-DD", today when empty), best first
  // with ranks; for the console and tests.
  std::optional<std::vector<ScoreEntry>> DayEntries(const std::string& boardId,
                                                    const std::string& day = "");
  const std::string& Directory() const { return dir_; }
  std::string SavedGamePath(const std::string& filename) const;
  std::string BoardFilePath() const;

  struct BoardRow {
    std::string Player;
    std::string Day;
    int64_t Score = 0;
    std::optional<std::string> Metadata;
  };
  using Boards = std::map<std::string, std::vector<BoardRow>>;

 private:
  std::string Today() const;
  // nullopt when the file is there but cannot be read as boards (logged); damaged says it is
  // there and readable but not boards (not for one refused for its size or kind).
  std::optional<Boards> ReadBoards(bool* damaged = nullptr);
  static void KeepBestPerDay(std::vector<BoardRow>& rows);
  // This player's saved games: saves/<player id>.
  std::string PlayerFolder() const;
  bool WriteBoards(const Boards& boards);

  std::string dir_;
  std::string playerName_;
  std::string playerId_;
  IClock& clock_;
  Log& log_;
  bool signedIn_ = false;
};

// The test double: every answer is set by the test; every request is recorded.
class FakeGameServices final : public GameServicesBase {
 public:
  bool SignInSucceeds = true;
  std::string Name = "Tester";
  std::string Id = "player-1";
  SavedGameRequestStatus OpenStatus = SavedGameRequestStatus::Success;
  SavedGameRequestStatus ReadStatus = SavedGameRequestStatus::Success;
  SavedGameRequestStatus CommitStatus = SavedGameRequestStatus::Success;
  std::vector<uint8_t> Stored;  // the saved game's bytes
  bool LoadSucceeds = true;
  std::vector<ScoreEntry> Page;  // what a load returns
  bool ReportSucceeds = true;

  struct Report {
    int64_t Score;
    std::string BoardId;
    std::string Metadata;
    bool SignedIn;  // a report made while nobody is signed in is refused
  };
  int Opens = 0;
  int Reads = 0;
  std::vector<std::vector<uint8_t>> Commits;
  std::vector<Report> Reports;
  std::vector<ScorePageRequest> Loads;
  std::vector<std::string> OpenedNames;

  void Authenticate(AuthDone done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string PlayerName() const override { return signedIn_ ? Name : ""; }
  std::string PlayerId() const override { return signedIn_ ? Id : ""; }
  void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           OpenDone done) override;
  void ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) override;
  void CommitUpdate(const SavedGameMetadata& descriptor, const SavedGameMetadataUpdate& update,
                    std::vector<uint8_t> bytes, CommitDone done) override;
  void LoadScores(const ScorePageRequest& request, ScoresDone done) override;
  void ReportScore(int64_t score, const std::string& boardId, const std::string& metadata,
                   ReportDone done) override;

  DataSource LastSource = DataSource::ReadCacheOrNetwork;
  ConflictResolutionStrategy LastStrategy = ConflictResolutionStrategy::UseOriginal;

 private:
  bool signedIn_ = false;
  int64_t version_ = 0;
};

// Which game services the game runs (in the browser, with no URL given, the page's own
// origin). Flags (--services, --ca-file, --cloud-dir,
// --player-name, --player-id, by name without dashes) win over the settings
// "GameServices.Url", "GameServices.CaFile", "GameServices.CloudDir", "GameServices.PlayerName"
// and "GameServices.PlayerId". With a
// service URL the online services are used, else with a cloud directory the local platform,
// else offline.
struct GameServicesConfig {
  std::string Url;
  std::string CaFile;  // https: the certificates to trust instead of the system's
  std::string CloudDir;
  std::string PlayerName;
  std::string PlayerId;
};
GameServicesConfig GameServicesConfigFrom(const BuildSettings* settings,
                                          const std::map<std::string, std::string>& flags);
class IPreferences;
// The online services keep their sign-in in `prefs`, which must outlive them.
std::unique_ptr<IGameServices> CreateGameServices(const GameServicesConfig& config, IClock& clock,
                                                  Log& log, IPreferences* prefs = nullptr);

}  // namespace korvanne
