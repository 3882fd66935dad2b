/*
 * Keeps one page of decoded leaderboard entries and sends score reports one at a time. Load asks
 * the platform for the page, and Loaded decodes, filters and sorts the answer before running the
 * caller's callback. SetPoints either starts a Report or parks the score, and a finished report
 * sends the parked one. BestOfDay reads the state these reports leave, so callers can skip a
 * covered score.
 */
#include "online/Leaderboard.h"

#include <algorithm>

#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/Clock.h"
#include "platform/GameServices.h"

namespace korvanne::Leaderboards {

Leaderboard::Leaderboard(GameManager& gm, std::string boardId)
    : gm(gm), boardId_(std::move(boardId)), param_(Param0::FromSettings(gm)) {}

std::string Leaderboard::ToString(const Metadata& metadata) const {
  return ToString(metadata, param_, gm.Log());
}

std::optional<Leaderboard::Metadata> Leaderboard::FromString(std::string_view metadata) const {
  return FromString(metadata, param_, gm.Log());
}

bool Leaderboard::Load(std::function<void()> loaded) {
  if (loading_) return false;
  loading_ = true;
  _loaded = std::move(loaded);
  ScorePageRequest request;
  request.BoardId = boardId_;
  request.Start = LeaderboardStart::PlayerCentered;
  request.RowCount = PageSize;
  request.Collection = LeaderboardCollection::Public;
  request.TimeSpan = LeaderboardTimeSpan::Daily;
  // The token belongs to GameServicesManager; once it has expired, the answer is dropped before
  // this object is touched.
  LifeWatch alive = gm.GameServicesManager.Life();
  gm.GameServicesManager.Services().LoadScores(
      request, [this, alive](bool success, std::vector<ScoreEntry> entries) {
        if (alive.expired()) return;
        loading_ = false;
        Loaded(success, entries);
      });
  return true;
}

std::vector<Place> Leaderboard::Places() const {
  if (_loadFailed || !_places) return {};
  return *_places;
}

void Leaderboard::Loaded(bool success, const std::vector<ScoreEntry>& entries) {
  // Taken out first, because a callback that calls Load again stores its own in _loaded.
  auto loaded = std::exchange(_loaded, nullptr);
  if (!success) {
    _loadFailed = true;
    if (loaded) loaded();
    return;
  }
  std::string me = gm.GameServicesManager.Services().PlayerId();
  std::vector<Place> places;
  for (const auto& e : entries) {
    if (!e.Metadata || e.Metadata->empty()) continue;
    auto m = FromString(*e.Metadata);
    if (!m) continue;
    // Metadata written for another score belongs to an older report.
    if (m->Score != e.Value) continue;
    // The names cross here: the platform's Rank becomes Place::Value and its Value becomes
    // Place::Score.
    places.push_back({e.UserId, m->UserName, e.Rank, e.Value, m->Icon, e.UserId == me});
  }
  // Rank 1 comes first; Enemies::FillFreeSlots takes from the back and relies on this order.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.Value < b.Value; });
  _places = std::move(places);
  if (loaded) loaded();
}

void Leaderboard::SetPoints(const std::string& userName, const std::string& icon, int64_t score) {
  Metadata m(userName, icon, score);
  if (_isScoresReporting) {
    // Only the newest waiting report survives.
    _toReport = std::move(m);
    return;
  }
  Report(m);
}

std::optional<int64_t> Leaderboard::BestOfDay(const std::string& day) const {
  std::optional<int64_t> best;
  // The accepted score counts only for its own day. With 300 accepted, 500 in flight and 400
  // waiting, the answer is 500.
  if (_accepted && _acceptedDay == day) best = _accepted;
  for (const auto* m : {&_inFlight, &_toReport})
    if (*m && (!best || (*m)->Score > *best)) best = (*m)->Score;
  return best;
}

void Leaderboard::Report(const Metadata& metadata) {
  _isScoresReporting = true;
  _inFlight = metadata;
  std::string text = ToString(metadata);
  LifeWatch alive = gm.GameServicesManager.Life();
  // Fixed at sending, so a report answered after midnight counts for the day it was sent.
  const std::string day = gm.Clock().UtcNow().ToIso().substr(0, 10);
  gm.GameServicesManager.Services().ReportScore(
      metadata.Score, boardId_, text, [this, alive, day](bool ok) {
        if (alive.expired()) return;
        _isScoresReporting = false;
        if (ok) {
          // The day keeps its best.
          if (_acceptedDay != day || !_accepted || _inFlight->Score > *_accepted)
            _accepted = _inFlight->Score;
          _acceptedDay = day;
        }
        _inFlight.reset();
        if (_toReport) {
          // Copied out and cleared before sending, or the next completion would find the same
          // report waiting and send it again.
          Metadata next = *_toReport;
          _toReport.reset();
          Report(next);
        }
      });
}

}  // namespace korvanne::Leaderboards
