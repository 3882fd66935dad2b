/*
 * Fills and refreshes the rival list in the saved record from the leaderboard page around the
 * player, and sends the player's own score to that board. Loads are asynchronous: their callbacks
 * edit the record's list and save it. An empty UserId marks a free slot, which is how the built-in
 * rivals are later replaced by real ones. SubmitScore and SubmitBest first ask the board whether
 * the day's best already covers the score.
 */
#include <algorithm>
#include <map>

#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/Clock.h"
#include "record/Data.h"

namespace korvanne {

Enemies::Enemies(GameManager& gm)
    : _leaderboard(gm, gm.Setting(BoardSetting, DefaultBoardId)), gm(gm) {}

// The first three scores stop at zero. For s = 200 they are 0, 0 and 50, and the fourth is 300.
std::vector<Enemy> Enemies::BuildEmpty(int64_t s) {
  auto atLeast0 = [](int64_t v) { return std::max<int64_t>(v, 0); };
  return {
      {"", "TheDestroyer", atLeast0(s - 500), ""},
      {"", "XxXWolfXxX", atLeast0(s - 300), ""},
      {"", "BigLloyd", atLeast0(s - 150), ""},
      {"", "|SPQR|", s + 100, ""},
      {"", "William14", s + 350, ""},
      {"", "User745", s + 500, ""},
      {"", "AngryFish", s + 850, ""},
      {"", "Fasesi", s + 1100, ""},
      {"", "Chor_X", s + 1450, ""},
  };
}

std::vector<Enemy> Enemies::BuildEmpty() const {
  return BuildEmpty(gm.Data.Record().Score);
}

bool Enemies::IsDefaultExist() const {
  const auto& list = gm.Data.Record().Enemies;
  return std::any_of(list.begin(), list.end(), [](const Enemy& e) { return e.UserId.empty(); });
}

void Enemies::Load() {
  if (!gm.GameServicesManager.IsAuthenticated()) return;
  _leaderboard.Load([this] { FillFreeSlots(); });
}

void Enemies::RefreshEnemies(bool withScore) {
  if (!gm.GameServicesManager.IsAuthenticated()) return;
  _leaderboard.Load([this, withScore] { Refresh(withScore); });
}

void Enemies::SetPlayerPoints(const std::string& icon, int64_t score) {
  std::string name = gm.GameServicesManager.IsAuthenticated()
                         ? gm.GameServicesManager.Services().PlayerName()
                         : "";
  _leaderboard.SetPoints(name, icon, score);
}

bool Enemies::Covered(int64_t score) const {
  // The first ten characters are the UTC date, in the form Leaderboard::Report stores, so the two
  // compare as plain text.
  const auto best = _leaderboard.BestOfDay(gm.Clock().UtcNow().ToIso().substr(0, 10));
  return best && *best >= score;
}

void Enemies::SubmitScore(int64_t score) {
  if (gm.GameServicesManager.IsAuthenticated() && Covered(score)) return;
  SetPlayerPoints("", score);
}

void Enemies::SubmitBest() {
  // Nothing goes out until CloudRead has set the flag; it then calls here itself, which makes up
  // for calls that came too early.
  if (!cloudRead_ || !gm.GameServicesManager.IsAuthenticated()) return;
  if (!Covered(gm.Data.Record().Score)) SetPlayerPoints("", gm.Data.Record().Score);
}

void Enemies::CloudRead() {
  cloudRead_ = true;
  SubmitBest();
}

void Enemies::FillFreeSlots() {
  if (!_leaderboard.IsLoaded()) return;
  auto& list = gm.Data.EditRecord().Enemies;
  std::vector<Enemy> candidates;
  for (const auto& p : _leaderboard.Places())
    // An entry without an id could never be told from a free slot again.
    if (!p.IsPlayer && !p.UserId.empty()) candidates.push_back({p.UserId, p.Name, p.Score, p.Icon});
  // Rivals already in the list are dropped so that none takes a second slot.
  std::erase_if(candidates, [&](const Enemy& c) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Enemy& e) { return e.UserId == c.UserId; });
  });
  // Worst-placed first into the free slots; the best-placed are left out when slots run short.
  while (!candidates.empty()) {
    // Places come best rank first, so the back is the worst. With two free slots and ranks 3, 5
    // and 8, rank 8 takes the first slot, 5 the second, and 3 is left out.
    auto slot =
        std::find_if(list.begin(), list.end(), [](const Enemy& e) { return e.UserId.empty(); });
    if (slot == list.end()) break;
    *slot = std::move(candidates.back());
    candidates.pop_back();
  }
  gm.Data.SaveData();
}

void Enemies::Refresh(bool withScore) {
  if (!_leaderboard.IsLoaded()) return;
  std::map<std::string, Enemy> found;
  for (const auto& p : _leaderboard.Places())
    if (!p.IsPlayer) found[p.UserId] = {p.UserId, p.Name, p.Score, p.Icon};
  for (auto& e : gm.Data.EditRecord().Enemies) {
    if (e.UserId.empty()) continue;
    auto it = found.find(e.UserId);
    // A rival who is not on the loaded page keeps the stored values.
    if (it == found.end()) continue;
    e.Name = it->second.Name;
    e.Icon = it->second.Icon;
    if (withScore) e.Score = it->second.Score;
  }
  gm.Data.SaveData();
}

}  // namespace korvanne
