#pragma once
// The online game services over HTTP (korvanne-services): a device account whose token lives
// only in the preferences store, the saved game "Save" with the version it was opened at, and
// the daily boards. One request is out at a time, sent from a worker thread over a blocking
// transport (the desktop's) or started by the main thread over an asynchronous one (the
// browser's fetch); its completion waits for the next Poll on the main thread, so a frame never
// waits for the network.
//
// A commit that cannot reach the service stays queued, the newest bytes replacing older ones,
// and is sent again with growing pauses until the service answers; the commits waiting on it
// complete together then. A commit refused because the saved game changed elsewhere completes
// with ConflictError. Reads are tried again a few times before they fail.
#include <chrono>
#include <memory>
#include <string>

#include "platform/GameServices.h"
#include "platform/HttpTransport.h"

namespace korvanne {

class IPreferences;
class Log;

class HttpGameServices final : public GameServicesBase {
 public:
  struct Options {
    std::string Url;     // http://host:port or https://host:port
    std::string CaFile;  // https: trust the certificates in this file instead of the system's
    std::chrono::milliseconds ConnectTimeout{2000};
    std::chrono::milliseconds RequestTimeout{5000};
    int Attempts = 3;  // for requests that can be repeated safely
    std::chrono::milliseconds FirstPause{250};
    std::chrono::milliseconds LongestPause{30000};  // between tries of a queued save
  };
  // The preferences keys; the token is never written anywhere else.
  static constexpr const char* TokenKey = "GameServices.Token";
  static constexpr const char* TokenUrlKey = "GameServices.TokenUrl";
  static constexpr const char* PlayerKey = "GameServices.Player";
  static constexpr const char* NameKey = "GameServices.DisplayName";
  static constexpr size_t MaxSaveBytes = 32 * 1024;  // what the service keeps
  static constexpr size_t MaxNameChars = MaxPlayerNameChars;

  // Without a transport, this build's own (MakeHttpTransport) to options.Url.
  HttpGameServices(Options options, IPreferences& prefs, Log& log,
                   std::unique_ptr<IHttpTransport> transport = nullptr);
  ~HttpGameServices() override;
  HttpGameServices(const HttpGameServices&) = delete;
  HttpGameServices& operator=(const HttpGameServices&) = delete;

  // Registers once per service URL, then keeps the token.
  void Authenticate(AuthDone done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string PlayerName() const override;
  std::string PlayerId() const override;
  void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           OpenDone done) override;
  void ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) override;
  void CommitUpdate(const SavedGameMetadata& descriptor, const SavedGameMetadataUpdate& update,
                    std::vector<uint8_t> bytes, CommitDone done) override;
  void LoadScores(const ScorePageRequest& request, ScoresDone done) override;
  void ReportScore(int64_t score, const std::string& boardId, const std::string& metadata,
                   ReportDone done) override;
  void Poll() override;
  bool Unreachable() const override;
  bool SetPlayerName(const std::string& name) override;
  std::optional<std::string> ChoosableName() const override { return StoredName(); }

  // 1 to 32 characters of valid UTF-8 with no control character.
  static bool ValidPlayerName(const std::string& name);
  // The name kept for the player, whether signed in or not.
  std::string StoredName() const;
  // Requests sent or queued that have not completed yet (for tests and the console).
  int Outstanding() const;

  struct Worker;

 private:
  std::string DisplayName();

  IPreferences& prefs_;
  Log& log_;
  bool signedIn_ = false;
  std::unique_ptr<Worker> worker_;
};

}  // namespace korvanne
