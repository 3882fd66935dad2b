#include "Console.h"
#include "ConsoleCommands.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "core/Save.h"
#include "online/Online.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "services/Analytics.h"

namespace korvanne {

void AddOnlineCommands(Console& console) {
  console.AddCommand(
      "leaderboard",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() > 2) throw CommandError("usage: leaderboard [YYYY-MM-DD]");
        auto& gm = c.Game();
        auto* local = dynamic_cast<LocalGameServices*>(gm.PlatformServices().gameServices);
        if (!local) throw CommandError("no local leaderboard (start with --cloud-dir DIR)");
        auto& board = gm.Enemies_._leaderboard;
        auto entries = local->DayEntries(board.BoardId(), w.size() == 2 ? w[1] : "");
        if (!entries) throw CommandError("the leaderboard file cannot be read (see 'log')");
        if (entries->empty()) c.Out() << "(no scores)\n";
        for (const auto& e : *entries) {
          c.Out() << e.Rank << ". " << e.Value << " " << Json(e.UserId).dump();
          if (!e.Metadata) {
            c.Out() << " (no metadata)\n";
            continue;
          }
          auto m = board.FromString(*e.Metadata);
          if (!m) {
            c.Out() << " (metadata not readable)\n";
            continue;
          }
          c.Out() << " UserName=" << Json(m->UserName).dump() << " Icon=" << Json(m->Icon).dump()
                  << " Score=" << m->Score << (m->Score == e.Value ? "" : " (stale)") << "\n";
        }
      },
      "leaderboard [DAY]: the local cloud's board for a UTC day (today), best first, with each "
      "entry's decoded metadata");
  console.AddCommand(
      "analytics",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: analytics");
        // Without the user id: it is fresh at every start, and the same on every line.
        for (const auto& line : c.Game().Analytics_.Service().TakeDelivered()) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_object()) j.erase("user");
          c.Out() << (j.is_discarded() ? line : j.dump()) << "\n";
        }
      },
      "the analytics events and exception reports delivered since the last 'analytics' (the "
      "user id left out)");
}

}  // namespace korvanne

namespace korvanne {

namespace {

std::optional<Json> None() {
  return std::nullopt;
}

int64_t ArgInt64(const Args& a, size_t i) {
  if (i >= a.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  if (!a[i].is_number_integer() ||
      (a[i].is_number_unsigned() && a[i].get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
    throw CommandError("argument " + std::to_string(i + 1) + " must be a 64-bit integer, got " +
                       a[i].dump());
  return a[i].get<int64_t>();
}

Json EnemyJson(const Enemy& e) {
  return {{"UserId", e.UserId}, {"Name", e.Name}, {"Score", e.Score}, {"Icon", e.Icon}};
}

Json EnemiesJson(const std::vector<Enemy>& list) {
  Json a = Json::array();
  for (const auto& e : list) a.push_back(EnemyJson(e));
  return a;
}

Json MetadataJson(const Leaderboards::Leaderboard::Metadata& m) {
  return {{"UserName", m.UserName}, {"Icon", m.Icon}, {"Score", m.Score}};
}

Json PlaceJson(const Leaderboards::Place& p) {
  return {{"UserId", p.UserId}, {"Name", p.Name}, {"Value", p.Value},
          {"Score", p.Score},   {"Icon", p.Icon}, {"IsPlayer", p.IsPlayer}};
}

std::string Text(const Json& v, const char* what) {
  if (v.is_null()) return "";
  if (!v.is_string()) throw CommandError(std::string(what) + " must be text");
  return v.get<std::string>();
}

std::vector<Enemy> ParseEnemies(const Json& v) {
  if (!v.is_array() || v.size() != Enemies::Count)
    throw CommandError("the rival list is an array of 9 objects");
  std::vector<Enemy> out;
  for (const auto& e : v) {
    if (!e.is_object()) throw CommandError("a rival is an object");
    Enemy x;
    if (e.contains("UserId")) x.UserId = Text(e["UserId"], "UserId");
    if (e.contains("Name")) x.Name = Text(e["Name"], "Name");
    if (e.contains("Icon")) x.Icon = Text(e["Icon"], "Icon");
    if (e.contains("Score")) x.Score = ArgInt64({e["Score"]}, 0);
    out.push_back(std::move(x));
  }
  return out;
}

Leaderboards::Leaderboard& Board(GameManager& gm) {
  return gm.Enemies_._leaderboard;
}

}  // namespace

void RegisterOnline(Registry& r) {
  // Sign-in and the cloud saved game. Completions arrive in a later frame and are logged.
  r.Operation("GameServicesManager.Initialize", [](GameManager& gm, const Args& a) {
    gm.GameServicesManager.Initialize(a.empty() ? false : ArgBool(a, 0));
    return None();
  });
  r.Operation("GameServicesManager.Auth", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.GameServicesManager.Auth(nullptr);
    return None();
  });
  r.Operation("GameServicesManager.OpenSaveData", [](GameManager& gm, const Args& a) {
    std::string name = a.empty() ? GameServicesManager::DEFAULT_SAVE_NAME : ArgString(a, 0);
    gm.GameServicesManager.OpenSaveData(
        name, [&gm](SavedGameRequestStatus s, std::optional<SavedGameMetadata>) {
          gm.Log().Info(std::string("OpenSaveData: ") + SavedGameRequestStatusName(s));
        });
    return None();
  });
  r.Operation("GameServicesManager.ReadSaveData", [](GameManager& gm, const Args& a) {
    std::string name = a.empty() ? GameServicesManager::DEFAULT_SAVE_NAME : ArgString(a, 0);
    gm.GameServicesManager.ReadSaveData(
        name, [&gm](SavedGameRequestStatus s, const std::vector<uint8_t>* bytes) {
          gm.Log().Info(std::string("ReadSaveData: ") + SavedGameRequestStatusName(s) + ", " +
                        (bytes ? std::to_string(bytes->size()) + " bytes" : "no data"));
        });
    return None();
  });
  r.Operation("GameServicesManager.WriteSaveData", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    std::string text = ArgString(a, 0);
    gm.GameServicesManager.WriteSaveData(std::vector<uint8_t>(text.begin(), text.end()));
    return None();
  });
  r.Value("GameServicesManager.IsAuthenticated",
          [](GameManager& gm) { return Json(gm.GameServicesManager.IsAuthenticated()); });
  r.Value("GameServicesManager.DEFAULT_SAVE_NAME",
          [](GameManager&) { return Json(GameServicesManager::DEFAULT_SAVE_NAME); });
  r.Value("GameServicesManager.savedGameClient",
          [](GameManager& gm) { return Json(gm.GameServicesManager.savedGameClient != nullptr); });
  r.Value("GameServicesManager.currentMetadata", [](GameManager& gm) {
    const auto& m = gm.GameServicesManager.currentMetadata;
    return m ? Json{{"Filename", m->Filename}} : Json();
  });
  r.Value("GameServicesManager.PlayerName",
          [](GameManager& gm) { return Json(gm.GameServicesManager.Services().PlayerName()); });
  r.Value("GameServicesManager.PlayerId",
          [](GameManager& gm) { return Json(gm.GameServicesManager.Services().PlayerId()); });

  // The leaderboard and its metadata codec. The key values are never shown.
  r.Operation("Leaderboard.ToString", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 3);
    return Json(Board(gm).ToString({ArgString(a, 0), ArgString(a, 1), ArgInt64(a, 2)}));
  });
  r.Operation("Leaderboard.FromString", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    auto m = Board(gm).FromString(ArgString(a, 0));
    return m ? MetadataJson(*m) : Json();
  });
  r.Operation("Leaderboard.Load", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(Board(gm).Load([&gm] { gm.Log().Info("Leaderboard loaded"); }));
  });
  r.Operation("Leaderboard.SetPoints", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 3);
    Board(gm).SetPoints(ArgString(a, 0), ArgString(a, 1), ArgInt64(a, 2));
    return None();
  });
  r.Value("Leaderboard.IsLoaded", [](GameManager& gm) { return Json(Board(gm).IsLoaded()); });
  r.Value("Leaderboard.Places", [](GameManager& gm) {
    Json a = Json::array();
    for (const auto& p : Board(gm).Places()) a.push_back(PlaceJson(p));
    return a;
  });
  r.Value("Leaderboard.BoardId", [](GameManager& gm) { return Json(Board(gm).BoardId()); });
  r.Value("Leaderboard._loadFailed", [](GameManager& gm) { return Json(Board(gm).LoadFailed()); });
  r.Value("Leaderboard._isScoresReporting",
          [](GameManager& gm) { return Json(Board(gm).IsScoresReporting()); });
  r.Value("Leaderboard._toReport", [](GameManager& gm) {
    const auto& m = Board(gm).ToReport();
    return m ? MetadataJson(*m) : Json();
  });

  // The rivals.
  r.Operation("Enemies.BuildEmpty", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return EnemiesJson(gm.Enemies_.BuildEmpty());
  });
  r.Operation("Enemies.IsDefaultExist", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.Enemies_.IsDefaultExist());
  });
  r.Operation("Enemies.Load", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Enemies_.Load();
    return None();
  });
  r.Operation("Enemies.RefreshEnemies", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Enemies_.RefreshEnemies(ArgBool(a, 0));
    return None();
  });
  r.Operation("Enemies.SetPlayerPoints", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.Enemies_.SetPlayerPoints(ArgString(a, 0), ArgInt64(a, 1));
    return None();
  });
  r.Value("Enemies.Count", [](GameManager&) { return Json(Enemies::Count); });
  // The rival list lives in the record but not in its stored form, so it has its own name.
  r.Value(
      "Data._save.Enemies", [](GameManager& gm) { return EnemiesJson(gm.Data._save.Enemies); },
      [](GameManager& gm, const Json& v) { gm.Data._save.Enemies = ParseEnemies(v); });
}

}  // namespace korvanne
