#include "game/HistoryFeed.h"

#include <cmath>

#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progression/History.h"
#include "record/Data.h"

namespace korvanne {

namespace {

int64_t Now(GameManager& gm) {
  return static_cast<int64_t>(std::floor(gm.Clock().UtcNow().ToUnixSeconds()));
}

}  // namespace

void ConnectHistory(GameManager& gm) {
  // Stored with every save of the record, in its transaction.
  gm.Data.Committing.Subscribe([&gm](std::vector<PrefChange>& changes) {
    changes.push_back({History::StoreKey, PrefValue{gm.History.ToText()}});
  });
  gm.Events().ResourcesChanged.Subscribe([&gm](const event::ResourcesChanged& e) {
    // A record taken whole (an import, a restore, a cloud merge) or a cheat is not what the
    // village made or paid: an imported record would show as one hour's enormous gain.
    if (e.source == ResourceSource::Other) return;
    const int64_t now = Now(gm);
    // What the absence brought was made over it, hour by hour.
    const float away = gm.TicksStatic.OfflineSpan;
    if (away > 0)
      gm.History.AddSpread(now - static_cast<int64_t>(away), now, e.source, e.gained, e.spent);
    else
      gm.History.Add(now, e.source, e.gained, e.spent);
  });
  gm.Events().RunEnded.Subscribe([&gm](const event::RunEnded& e) {
    RunEntry r;
    const double seconds = std::isfinite(e.seconds) && e.seconds > 0 ? e.seconds : 0.0;
    r.seconds = seconds;
    r.start = Now(gm) - static_cast<int64_t>(seconds);
    r.tally = e.tally;
    r.carts = e.carts;
    r.chests = e.chests;
    r.levels = gm.Data.Record().Levels;
    gm.History.AddRun(std::move(r));
  });
}

void LoadHistory(GameManager& gm) {
  gm.History.Clear();
  const std::string text = gm.Prefs().GetString(History::StoreKey, "");
  if (text.empty()) return;
  std::string why;
  if (!gm.History.FromText(text, why))
    gm.Log().Warning("The village's history could not be read (" + why + "); it starts over");
}

}  // namespace korvanne
