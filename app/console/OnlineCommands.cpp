// Sign-in, the cloud saved game, the leaderboard and its metadata codec, the rivals, and the
// 'leaderboard' command that reads the local cloud's board.
#include <chrono>
#include <thread>
#include "Binder.h"
#include "Console.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "online/Online.h"
#include "record/Data.h"

#include "platform/GameServices.h"
#include "platform/HttpGameServices.h"
#include "platform/Log.h"

namespace korvanne {

namespace {

// The online services' client, when that is what the game plays with.
const HttpGameServices* Online(const IGameServices& s) {
  // A services object of another type gives null here, and callers read null as "no online
  // services".
  return dynamic_cast<const HttpGameServices*>(&s);
}

// Requests the online services have not answered yet.
int Waiting(const IGameServices& s) {
  const HttpGameServices* http = Online(s);
  // Zero for services of another type, so 'services wait' has nothing to wait for there and ends
  // at its first check.
  return http ? http->Outstanding() : 0;
}

// The keys match those ParseEnemies reads, so a rival list that was printed can be edited and set
// again.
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

// JSON null counts as empty text; a value of another type is refused, and 'what' names it in the
// message.
std::string Text(const Json& v, const char* what) {
  if (v.is_null()) return "";
  if (!v.is_string()) throw CommandError(std::string(what) + " must be text");
  return v.get<std::string>();
}

// Checks the whole list before anything is stored: the setter assigns the result only after this
// returns, so one bad rival leaves the record's list as it was. The length must be exact, and a
// key that is absent keeps the Enemy's default value.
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
    // Wrapped as a list of one argument, so that the reader for command arguments can take it at
    // index 0.
    if (e.contains("Score")) x.Score = bind::ArgInt64({e["Score"]}, 0);
    out.push_back(std::move(x));
  }
  return out;
}

}  // namespace

// Fills the registry with functions that find their object through the GameManager given at call
// time, so nothing of a game is held from registration. Operations that need an optional argument
// or the game's log are registered by hand or through a lambda; the others bind the method
// directly.
void RegisterOnline(Registry& r) {
  // Sign-in and the cloud saved game. Completions arrive in a later frame and are logged.
  using G = GameServicesManager;
  Binder<G> cloud(r, "GameServicesManager",
                  [](GameManager& gm) -> G& { return gm.GameServicesManager; });
  // Without an argument Initialize gets false; an argument must be a JSON boolean, since ArgBool
  // refuses 0, 1 and text.
  r.Operation("GameServicesManager.Initialize", [](GameManager& gm, const Args& a) {
    gm.GameServicesManager.Initialize(a.empty() ? false : ArgBool(a, 0));
    return std::optional<Json>();
  });
  cloud.Op("Auth", [](G& g) { g.Auth(nullptr); });
  // The file name is optional.
  auto name = [](const Args& a) { return a.empty() ? G::DEFAULT_SAVE_NAME : ArgString(a, 0); };
  // 'name' is captured by value because the registry keeps this function after RegisterOnline has
  // returned.
  r.Operation("GameServicesManager.OpenSaveData", [name](GameManager& gm, const Args& a) {
    // The operation itself returns nothing; its outcome is only in the log. The callback holds the
    // GameManager by reference, so the game must still exist when the answer comes.
    gm.GameServicesManager.OpenSaveData(
        name(a), [&gm](SavedGameRequestStatus s, std::optional<SavedGameMetadata>) {
          gm.Log().Info(std::string("OpenSaveData: ") + SavedGameRequestStatusName(s));
        });
    return std::optional<Json>();
  });
  r.Operation("GameServicesManager.ReadSaveData", [name](GameManager& gm, const Args& a) {
    // The bytes pointer is null when there is nothing to give, so it is tested before its size is
    // read. An empty save is logged as "0 bytes", a missing one as "no data".
    gm.GameServicesManager.ReadSaveData(
        name(a), [&gm](SavedGameRequestStatus s, const std::vector<uint8_t>* bytes) {
          gm.Log().Info(std::string("ReadSaveData: ") + SavedGameRequestStatusName(s) + ", " +
                        (bytes ? std::to_string(bytes->size()) + " bytes" : "no data"));
        });
    return std::optional<Json>();
  });
  // The text goes in byte by byte as UTF-8, so its size counts bytes and not characters: "é" is
  // stored as two.
  cloud.Op("WriteSaveData", [](G& g, const std::string& text) {
    g.WriteSaveData(std::vector<uint8_t>(text.begin(), text.end()));
  });
  cloud.Value("IsAuthenticated", &G::IsAuthenticated);
  cloud.Value("DEFAULT_SAVE_NAME", [](G&) { return std::string(G::DEFAULT_SAVE_NAME); });
  // Shows only whether a client exists, as a boolean.
  cloud.Value("savedGameClient", [](G& g) { return g.savedGameClient != nullptr; });
  // JSON null while no saved game's metadata is held.
  cloud.Value("currentMetadata", [](G& g) {
    return g.currentMetadata ? Json{{"Filename", g.currentMetadata->Filename}} : Json();
  });
  cloud.Value("PlayerName", [](G& g) { return g.Services().PlayerName(); });
  cloud.Value("PlayerId", [](G& g) { return g.Services().PlayerId(); });

  // The leaderboard and its metadata codec. The key values are never shown.
  using L = Leaderboards::Leaderboard;
  // This is the very board the rivals use, so what is loaded or reported here also shows in the
  // Enemies operations.
  Binder<L> board(r, "Leaderboard", [](GameManager& gm) -> L& { return gm.Enemies_._leaderboard; });
  // Name, icon and score fill the Metadata by position, so they must keep this order.
  board.Op("ToString", [](L& b, const std::string& name, const std::string& icon, int64_t score) {
    return b.ToString({name, icon, score});
  });
  // Text that cannot be decoded gives JSON null, not an error.
  board.Op("FromString", [](L& b, const std::string& text) {
    auto m = b.FromString(text);
    return m ? MetadataJson(*m) : Json();
  });
  // Takes the GameManager instead of the board because the completion needs its log. The callback
  // refers to the game, which must outlive the load.
  board.Op("Load", [](GameManager& gm) {
    return gm.Enemies_._leaderboard.Load([&gm] { gm.Log().Info("Leaderboard loaded"); });
  });
  board.Op("SetPoints", &L::SetPoints);
  board.Value("IsLoaded", &L::IsLoaded).Value("BoardId", &L::BoardId);
  // Builds a new array at each read, in the board's own order; changing it does not change the
  // board.
  board.Value("Places", [](L& b) {
    Json a = Json::array();
    for (const auto& p : b.Places()) a.push_back(PlaceJson(p));
    return a;
  });
  board.Value("_loadFailed", &L::LoadFailed).Value("_isScoresReporting", &L::IsScoresReporting);
  // JSON null when no result is held for reporting.
  board.Value("_toReport",
              [](L& b) { return b.ToReport() ? MetadataJson(*b.ToReport()) : Json(); });

  // The rivals.
  Binder<Enemies> rivals(r, "Enemies", [](GameManager& gm) -> Enemies& { return gm.Enemies_; });
  rivals.Op("BuildEmpty", [](Enemies& e) { return EnemiesJson(e.BuildEmpty()); });
  rivals.Op("IsDefaultExist", &Enemies::IsDefaultExist).Op("Load", &Enemies::Load);
  rivals.Op("RefreshEnemies", &Enemies::RefreshEnemies);
  rivals.Op("SetPlayerPoints", &Enemies::SetPlayerPoints);
  // No setter is given, so the count can be read but not set.
  rivals.Value("Count", [](Enemies&) { return Enemies::Count; });
  // The rival list lives in the record but not in its stored form, so it has its own name.
  Binder<Save>(r, "Data._save", [](GameManager& gm) -> Save& { return gm.Data.EditRecord(); })
      .Value(
          "Enemies", [](Save& s) { return EnemiesJson(s.Enemies); },
          [](Save& s, const Json& v) { s.Enemies = ParseEnemies(v); });
}

// Adds two commands. 'leaderboard' needs the local services, since it lists the entries of their
// board file; 'services' works with either kind and ends by printing the state, whichever of its
// forms was used.
void AddOnlineCommands(Console& console) {
  console.AddCommand(
      "leaderboard",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        // The command word itself is w[0], so one word means no day was given and two words mean
        // w[1] is the day.
        if (w.size() > 2) throw CommandError("usage: leaderboard [YYYY-MM-DD]");
        auto& gm = c.Game();
        // The cast gives null for other services, and for none at all, and the command then stops
        // before it touches the board.
        auto* local = dynamic_cast<LocalGameServices*>(gm.PlatformServices().gameServices);
        if (!local) throw CommandError("no local leaderboard (start with --cloud-dir DIR)");
        auto& board = gm.Enemies_._leaderboard;
        auto entries = local->DayEntries(board.BoardId(), w.size() == 2 ? w[1] : "");
        // No list and an empty list differ: the first means the file could not be read and is an
        // error, the second is a day without scores.
        if (!entries) throw CommandError("the leaderboard file cannot be read (see 'log')");
        if (entries->empty()) c.Out() << "(no scores)\n";
        for (const auto& e : *entries) {
          // Dumping the id as JSON puts it in quotes and escapes line breaks, so each entry stays
          // on one line.
          c.Out() << e.Rank << ". " << e.Value << " " << Json(e.UserId).dump();
          if (!e.Metadata) {
            c.Out() << " (no metadata)\n";
            continue;
          }
          // Decoded by the game's own codec, as in the FromString operation. An entry that fails
          // still shows its rank, value and user, and the listing goes on.
          auto m = board.FromString(*e.Metadata);
          if (!m) {
            c.Out() << " (metadata not readable)\n";
            continue;
          }
          // The entry's value and the score inside its metadata are stored separately. With a
          // value of 500 and a metadata score of 450 the line ends in "(stale)"; when both are 500
          // nothing is added.
          c.Out() << " UserName=" << Json(m->UserName).dump() << " Icon=" << Json(m->Icon).dump()
                  << " Score=" << m->Score << (m->Score == e.Value ? "" : " (stale)") << "\n";
        }
      },
      "leaderboard [DAY]: the local cloud's board for a UTC day (today), best first, with each "
      "entry's decoded metadata");
  // 'wait' runs frames while real time passes, 'name' changes the shown name, and the bare command
  // only reports. A wrong form throws before the state line is printed.
  console.AddCommand(
      "services",
      [](Console& c, const std::vector<std::string>& w, const std::string& line) {
        auto& gm = c.Game();
        IGameServices& s = gm.GameServicesManager.Services();
        const bool online = Online(s) != nullptr;
        if (w.size() >= 2 && w[1] == "wait") {
          // Real time passes here: the answers of the online services arrive on their own.
          double seconds = 10;  // whole seconds
          if (w.size() == 3)
            seconds = static_cast<double>(bind::ArgInt64(ParseCommandArgs(w[2]), 0));
          // Checked after the number is parsed, so both ends, 0 and 600, are allowed.
          if (w.size() > 3 || seconds < 0 || seconds > 600)
            throw CommandError("usage: services wait [SECONDS up to 600]");
          // The steady clock is not moved by changes to the system time, so the wait keeps its
          // length; 3 seconds become 3000 milliseconds.
          const auto until = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
          // The test comes last, so even 'services wait 0' runs a frame. Each round advances the
          // game by 0.02 s and then sleeps 20 ms, so game time stays close to real time; the
          // default 10 s allows at most about 500 rounds.
          do {
            c.Frame(0.02f);
            if (Waiting(s) == 0) {
              c.Frame(0.02f);  // the last answers' completions
              // Counted again because the completions run in that frame may have sent new
              // requests; if so, the wait goes on.
              if (Waiting(s) == 0) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          } while (std::chrono::steady_clock::now() < until);
        } else if (w.size() >= 3 && w[1] == "name") {
          // The rest of the line, so that a quoted name may hold spaces.
          const std::string rest = line.substr(line.find("name") + 4);
          // For the line: services name "Ann Lee", the rest is the quoted text alone, which must
          // parse to exactly one argument.
          const auto args = ParseCommandArgs(rest);
          if (args.size() != 1) throw CommandError("usage: services name \"NAME\"");
          const std::string name = Text(args.at(0), "the name");
          // One message covers both causes of failure, a name of the wrong length and a game
          // without online services.
          if (!gm.GameServicesManager.SetDisplayName(name))
            throw CommandError("the name must be 1 to 32 characters (and online services)");
        } else if (w.size() != 1) {
          // 'services name' without a name also ends here, because the branch above asks for three
          // words.
          throw CommandError("usage: services [wait [SECONDS] | name \"NAME\"]");
        }
        // Read after the wait or the new name, so the line shows the state they led to, for
        // example: online services: signed in as "Ann", 2 requests waiting.
        c.Out() << (online ? "online services" : "no online services") << ": "
                << (s.IsAuthenticated() ? "signed in as " + Json(s.PlayerName()).dump()
                                        : std::string("not signed in"))
                << (s.Unreachable() ? ", offline" : "")
                << (Waiting(s) ? ", " + std::to_string(Waiting(s)) + " requests waiting" : "")
                << "\n";
      },
      "services [wait [SECONDS] | name \"NAME\"]: the online services' state; wait lets real "
      "time pass (10 s at most by default) until every request is answered; name sets the name "
      "rivals see");
}

}  // namespace korvanne
