#pragma once
// One leaderboard of the game-services platform: a page of entries with their decoded
// metadata, and score reports carrying the encrypted metadata string.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/MetadataCodec.h"

namespace korvanne {

class GameManager;
class Log;
struct ScoreEntry;

namespace Leaderboards {

// One decoded entry of a loaded page.
struct Place {
  std::string UserId;
  std::string Name;
  int32_t Value = 0;  // rank, 1 = best
  int64_t Score = 0;
  std::string Icon;
  bool IsPlayer = false;
  friend bool operator==(const Place&, const Place&) = default;
};

class Leaderboard {
 public:
  // Carried, encrypted, with every reported score.
  struct Metadata {
    std::string UserName;
    std::string Icon;  // the game always submits it empty
    int64_t Score = 0;
    Metadata() = default;
    Metadata(std::string userName, std::string icon, int64_t score)
        : UserName(std::move(userName)), Icon(std::move(icon)), Score(score) {}
    friend bool operator==(const Metadata&, const Metadata&) = default;
  };

  // The codec. Any failure logs "Error: ..." and gives the empty string or nothing.
  static std::string ToString(const Metadata& metadata, const Param0& param, Log& log);
  static std::optional<Metadata> FromString(std::string_view metadata, const Param0& param,
                                            Log& log);
  // The same with this board's values and the game's log.
  std::string ToString(const Metadata& metadata) const;
  std::optional<Metadata> FromString(std::string_view metadata) const;

  Leaderboard(GameManager& gm, std::string boardId);

  // False while a load of this board is in progress; otherwise asks for the daily public page
  // of 10 entries centred on the player, and `loaded` runs when it completes.
  bool Load(std::function<void()> loaded);
  bool IsLoaded() const { return _places.has_value(); }
  // Empty after any failed load, for as long as the object lives.
  std::vector<Place> Places() const;
  void SetPoints(const std::string& userName, const std::string& icon, int64_t score);

  const std::string& BoardId() const { return boardId_; }
  bool Loading() const { return loading_; }
  bool LoadFailed() const { return _loadFailed; }
  bool IsScoresReporting() const { return _isScoresReporting; }
  const std::optional<Metadata>& ToReport() const { return _toReport; }
  // The best score the platform took from this game on the UTC day `day` (YYYY-MM-DD), counting
  // the report in flight and the one waiting; nothing when none.
  std::optional<int64_t> BestOfDay(const std::string& day) const;

  static constexpr int PageSize = 10;

 private:
  void Loaded(bool success, const std::vector<ScoreEntry>& entries);
  void Report(const Metadata& metadata);

  GameManager& gm;
  std::string boardId_;
  Param0 param_;
  bool loading_ = false;
  std::function<void()> _loaded;
  std::optional<std::vector<Place>> _places;
  bool _loadFailed = false;
  bool _isScoresReporting = false;
  std::optional<Metadata> _toReport;
  std::optional<Metadata> _inFlight;
  std::string _acceptedDay;  // of _accepted
  std::optional<int64_t> _accepted;
};

}  // namespace Leaderboards
}  // namespace korvanne
