// The game on the online services: real korvanne-services and redis-server processes on
// loopback, games in their own data directories driven through the console.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Console.h"
#include "online/Online.h"
#include "platform/HttpGameServices.h"
#include "platform/Preferences.h"
#include "record/Data.h"
#include "support/ServiceProcesses.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using testing::RedisServer;
using testing::ServiceProcess;
using Status = SavedGameRequestStatus;

struct DataDir {
  std::filesystem::path path = testing::TempDir("data");
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// One run of the game on a data directory: the lines run in order, each must succeed; what
// they printed comes back. `check` sees the console before it closes.
std::string Play(const DataDir& dir, const std::string& url, const std::vector<std::string>& lines,
                 const std::function<void(Console&)>& check = {}) {
  ConsoleOptions o;
  o.assetsDir = KORVANNE_SOURCE_ASSETS;
  o.seed = 7;
  o.utc = DateTime::ParseIso("2026-01-01T08:00:00Z");
  o.dataDir = dir.path.string();
  o.extra["services"] = url;
  std::ostringstream out;
  Console c(o, out);
  for (const auto& line : lines) EXPECT_TRUE(c.RunLine(line)) << line << "\n" << out.str();
  if (check) check(c);
  EXPECT_TRUE(c.RunLine("pause"));
  EXPECT_TRUE(c.RunLine("services wait"));
  return out.str();
}

std::string Rivals(Console& c) {
  std::ostringstream out;
  for (const auto& e : c.Game().Data.Record().Enemies)
    if (!e.UserId.empty()) out << e.UserId << "=" << e.Name << ":" << e.Score << " ";
  return out.str();
}

std::string LogText(Console& c) {
  std::string text;
  for (const auto& l : c.LogLines().Lines()) text += l.Text + "\n";
  return text;
}

std::string Named(Console& c, const std::string& name) {
  for (const auto& e : c.Game().Data.Record().Enemies)
    if (e.Name == name) return e.UserId + ":" + std::to_string(e.Score);
  return "";
}

TEST(OnlineServices, TwoDataDirectoriesSeeEachOtherAsRivalsWithTheirNames) {
  RedisServer redis;
  ServiceProcess service(redis.Address());
  DataDir alice, bob;
  const std::string url = service.Url();
  std::string aliceId, bobId, aliceToken;
  // A new name goes out with the day's score at once.
  auto startAs = [&](const std::string& name, int score) {
    return std::vector<std::string>{"start", "services wait",
                                    "set Save.Score " + std::to_string(score),
                                    "services name \"" + name + "\"", "services wait"};
  };
  Play(alice, url, startAs("Alice", 300), [&](Console& c) {
    aliceId = c.Game().GameServicesManager.Services().PlayerId();
    aliceToken = c.Prefs().GetString(HttpGameServices::TokenKey);
  });
  Play(bob, url, startAs("Bob Stone", 500),  // a name may hold spaces
       [&](Console& c) { bobId = c.Game().GameServicesManager.Services().PlayerId(); });
  ASSERT_FALSE(aliceId.empty());
  ASSERT_NE(aliceId, bobId);
  // The next start fills the rivals from the board.
  Play(bob, url, {"start", "services wait"}, [&](Console& c) {
    EXPECT_EQ(Named(c, "Alice"), aliceId + ":300") << Rivals(c) << LogText(c);
    EXPECT_EQ(Named(c, "Bob Stone"), "") << "the player is never their own rival";
  });
  Play(alice, url, {"start", "services wait"}, [&](Console& c) {
    EXPECT_EQ(Named(c, "Bob Stone"), bobId + ":500") << Rivals(c);
    // The token is kept in the preferences store and nowhere else the game writes.
    for (const auto& line : c.LogLines().Lines())
      EXPECT_EQ(line.Text.find(aliceToken.substr(33)), std::string::npos) << line.Text;
    EXPECT_EQ(c.Prefs().GetString("Save").find(aliceToken.substr(33)), std::string::npos);
  });
  for (const auto& file : std::filesystem::recursive_directory_iterator(alice.path)) {
    if (file.path().filename().string().rfind("preferences.db", 0) == 0) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(aliceToken.substr(33)), std::string::npos) << file.path();
  }
}

// The day's page around the player of `c`, read with its own sign-in: player id -> score and
// the name its metadata carries.
std::map<std::string, std::pair<int64_t, std::string>> PageAround(
    Console& c, const std::string& url, LeaderboardStart start = LeaderboardStart::PlayerCentered) {
  HttpGameServices::Options options;
  options.Url = url;
  HttpGameServices probe(options, c.Prefs(), c.Game().Log());
  probe.Authenticate([](bool) {});
  std::map<std::string, std::pair<int64_t, std::string>> page;
  bool done = false;
  const auto& board = c.Game().Enemies_._leaderboard;
  probe.LoadScores({board.BoardId(), start}, [&](bool ok, std::vector<ScoreEntry> entries) {
    EXPECT_TRUE(ok);
    for (const auto& e : entries) {
      auto m = board.FromString(e.Metadata.value_or(""));
      page[e.UserId] = {e.Value, m ? m->UserName : "?"};
    }
    done = true;
  });
  for (int i = 0; i < 300 && !done; ++i) {
    probe.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(done);
  return page;
}

// One device and nobody else: the score it earned offline reaches the day's board at its first
// sign-in, and a better one with the next save, under the player's name.
TEST(OnlineServices, ALoneDevicesScoreReachesTheDayBoard) {
  RedisServer redis;
  ServiceProcess service(redis.Address());
  DataDir dir;
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort());
  Play(dir, nowhere,
       {"start", "services name \"Loner\"", "set Save.Score 640", "call Data.SaveData"});
  const std::string url = service.Url();
  using Row = std::pair<int64_t, std::string>;
  Play(dir, url, {"start", "services wait"}, [&](Console& c) {
    const std::string me = c.Game().GameServicesManager.Services().PlayerId();
    ASSERT_FALSE(me.empty());
    EXPECT_EQ(PageAround(c, url)[me], (Row{640, "Loner"})) << LogText(c);
    ASSERT_TRUE(c.RunLine("set Save.Score 900"));
    ASSERT_TRUE(c.RunLine("call Data.SaveData"));
    ASSERT_TRUE(c.RunLine("services wait"));
    EXPECT_EQ(PageAround(c, url)[me], (Row{900, "Loner"}));
    EXPECT_EQ(PageAround(c, url, LeaderboardStart::TopScores)[me], (Row{900, "Loner"}));
  });
}

// The settings' name field: pressed, typed in, confirmed; the name goes to the board with the
// day's score, and Escape leaves the kept name alone.
TEST(OnlineServices, ANameTypedInTheSettingsReachesTheDayBoard) {
  RedisServer redis;
  ServiceProcess service(redis.Address());
  DataDir dir;
  const std::string url = service.Url();
  Play(dir, url, {"start", "services wait", "set Save.Score 70", "call Data.SaveData"},
       [&](Console& c) {
         auto& st = c.Game().UI_.Settings;
         st.shown = true;
         const std::string generated = st.NameShown();
         ASSERT_FALSE(generated.empty());
         ASSERT_TRUE(st.Press("Name", -1));
         ASSERT_TRUE(st.Name.Editing());
         for (size_t i = 0; i < 40; ++i) st.NameBackspace();
         st.TypeName("Ёлка Ж");
         st.NameBackspace();
         EXPECT_EQ(st.NameShown(), "Ёлка ");
         ASSERT_TRUE(st.ConfirmName());
         ASSERT_TRUE(c.RunLine("services wait"));
         const std::string me = c.Game().GameServicesManager.Services().PlayerId();
         EXPECT_EQ(PageAround(c, url)[me], (std::pair<int64_t, std::string>{70, "Ёлка"}));
         EXPECT_EQ(c.Game().GameServicesManager.Services().PlayerName(), "Ёлка");
         // Escape, and closing the panel while typing, keep the name as it was.
         ASSERT_TRUE(st.Press("Name", -1));
         st.TypeName("zz");
         st.CancelName();
         ASSERT_TRUE(st.Press("Name", -1));
         st.TypeName("zz");
         st.PushBack();
         EXPECT_EQ(st.NameShown(), "Ёлка");
         EXPECT_FALSE(st.Name.Editing());
       });
}

TEST(OnlineServices, TwoDevicesOfOnePlayerConvergeOnTheHigherRevision) {
  RedisServer redis;
  // The two devices share one token's rate limit (tested on its own): not what this is about.
  ServiceProcess service(redis.Address(), {"--rate-limit", "100"});
  DataDir first, second;
  const std::string url = service.Url();
  std::string token, player;
  Play(first, url, {"start", "services wait"}, [&](Console& c) {
    token = c.Prefs().GetString(HttpGameServices::TokenKey);
    player = c.Prefs().GetString(HttpGameServices::PlayerKey);
  });
  ASSERT_FALSE(token.empty());
  // The second device signs in as the same player.
  {
    SqlitePreferences prefs((second.path / "preferences.db").string(), *std::make_unique<Log>());
    prefs.Apply({{HttpGameServices::TokenKey, PrefValue{token}},
                 {HttpGameServices::TokenUrlKey, PrefValue{url}},
                 {HttpGameServices::PlayerKey, PrefValue{player}}});
  }
  // Both play at once: the first saves far more often, so its record has the higher revision.
  ConsoleOptions o;
  o.assetsDir = KORVANNE_SOURCE_ASSETS;
  o.seed = 7;
  o.utc = DateTime::ParseIso("2026-01-01T08:00:00Z");
  o.extra["services"] = url;
  std::ostringstream out1, out2;
  o.dataDir = first.path.string();
  Console one(o, out1);
  o.dataDir = second.path.string();
  Console two(o, out2);
  for (auto* c : {&one, &two}) ASSERT_TRUE(c->RunLine("start") && c->RunLine("services wait"));
  ASSERT_TRUE(one.RunLine("set Save.Resources[1] 77"));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(one.RunLine("call Data.SaveData"));
  ASSERT_TRUE(one.RunLine("services wait"));
  const int64_t higher = one.Game().Data.Record().revision;
  // The second device's save meets the first one's: it takes the higher revision over and
  // saves that, never its own lower one over it.
  ASSERT_TRUE(two.RunLine("set Save.Resources[1] 5"));
  ASSERT_TRUE(two.RunLine("call Data.SaveData"));
  ASSERT_TRUE(two.RunLine("services wait"));
  EXPECT_EQ(two.Game().Data.Record().Resources[1], 77) << out2.str() << LogText(two);
  EXPECT_GT(two.Game().Data.Record().revision, higher);
  // And what the service now holds is that record.
  ASSERT_TRUE(one.RunLine("services wait"));
  HttpGameServices::Options probeOptions;
  probeOptions.Url = url;
  HttpGameServices probe(probeOptions, two.Prefs(), two.Game().Log());
  bool read = false;
  probe.Authenticate([](bool) {});
  probe.Poll();
  probe.OpenWithAutomaticConflictResolution(
      "Save", DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseMostRecentlySaved,
      [&](Status s, std::optional<SavedGameMetadata> d) {
        ASSERT_EQ(s, Status::Success);
        probe.ReadBinaryData(*d, [&](Status, std::vector<uint8_t> bytes) {
          const std::string text(bytes.begin(), bytes.end());
          auto json = nlohmann::json::parse(text);
          EXPECT_EQ(json["revision"], two.Game().Data.Record().revision)
              << "first:\n"
              << LogText(one) << "second:\n"
              << LogText(two);
          read = true;
        });
      });
  for (int i = 0; i < 300 && !read; ++i) {
    probe.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(read);
}

// The client on its own: the service down, then up.
TEST(OnlineServices, SavesMadeWhileTheServiceIsDownGoOutWhenItIsBack) {
  RedisServer redis;
  const int port = testing::FreeLoopbackPort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  MemoryPreferences prefs;
  Log log;
  LogCapture capture;
  capture.Attach(log);
  HttpGameServices::Options options;
  options.Url = url;
  options.FirstPause = std::chrono::milliseconds(20);
  options.LongestPause = std::chrono::milliseconds(100);
  HttpGameServices s(options, prefs, log);
  auto pump = [&](const std::function<bool()>& until) {
    for (int i = 0; i < 500 && !until(); ++i) {
      s.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // Nobody registered yet and nothing listens: sign-in fails, quietly.
  std::optional<bool> signedIn;
  s.Authenticate([&](bool ok) { signedIn = ok; });
  pump([&] { return signedIn.has_value(); });
  EXPECT_EQ(signedIn, false);
  EXPECT_TRUE(s.Unreachable());

  const std::string listen = "127.0.0.1:" + std::to_string(port);
  {
    ServiceProcess service(redis.Address(), {}, listen);
    s.Authenticate([&](bool ok) { signedIn = ok; });
    signedIn.reset();
    pump([&] { return signedIn.has_value(); });
    ASSERT_EQ(signedIn, true);
    EXPECT_FALSE(s.Unreachable());
  }
  // Down again: the saved game still opens at the version seen last, and saves queue.
  std::optional<SavedGameMetadata> opened;
  s.OpenWithAutomaticConflictResolution("Save", DataSource::ReadNetworkOnly,
                                        ConflictResolutionStrategy::UseMostRecentlySaved,
                                        [&](Status st, std::optional<SavedGameMetadata> d) {
                                          EXPECT_EQ(st, Status::Success);
                                          opened = d;
                                        });
  pump([&] { return opened.has_value(); });
  ASSERT_TRUE(opened);
  std::vector<std::pair<Status, int64_t>> commits;
  for (const char* text : {"first", "second", "newest"})
    s.CommitUpdate(*opened, {}, std::vector<uint8_t>(text, text + strlen(text)),
                   [&](Status st, std::optional<SavedGameMetadata> d) {
                     commits.push_back({st, d ? d->Version : -1});
                   });
  std::optional<bool> loaded;
  s.LoadScores({"influence"}, [&](bool ok, std::vector<ScoreEntry>) { loaded = ok; });
  pump([&] { return loaded.has_value(); });
  EXPECT_EQ(loaded, false);
  EXPECT_TRUE(s.Unreachable());
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(s.Outstanding(), 3);

  ServiceProcess back(redis.Address(), {}, listen);
  pump([&] { return commits.size() == 3; });
  ASSERT_EQ(commits.size(), 3u);
  for (const auto& c : commits) EXPECT_EQ(c, (std::pair<Status, int64_t>{Status::Success, 1}));
  // Only the newest bytes went out.
  std::optional<std::string> stored;
  s.ReadBinaryData({"Save", 1}, [&](Status, std::vector<uint8_t> bytes) {
    stored = std::string(bytes.begin(), bytes.end());
  });
  pump([&] { return stored.has_value(); });
  EXPECT_EQ(stored, "newest");
  EXPECT_FALSE(s.Unreachable());
  // No log line carries the token.
  const std::string token = prefs.GetString(HttpGameServices::TokenKey);
  ASSERT_FALSE(token.empty());
  for (const auto& line : capture.Lines())
    EXPECT_EQ(line.Text.find(token.substr(33)), std::string::npos) << line.Text;
}

}  // namespace
}  // namespace korvanne

#include "online/OnlineGame.h"
#include "ui/LeaderboardUI.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

// Signed in on an earlier run, and now the service is gone: the game plays on, and the
// leaderboard window says it is offline instead of showing an error.
TEST(OnlineServices, AnUnreachableServiceShowsAsOfflineInTheLeaderboardWindow) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort());
  auto prefs = std::make_unique<MemoryPreferences>();
  prefs->SetString(HttpGameServices::TokenKey, std::string(32, 'a') + "." + std::string(64, 'b'));
  prefs->SetString(HttpGameServices::TokenUrlKey, url);
  prefs->SetString(HttpGameServices::PlayerKey, std::string(32, 'a'));
  test::OnlineGame g(*DateTime::ParseIso("2026-01-01T08:00:00Z"), std::move(prefs));
  HttpGameServices::Options options;
  options.Url = url;
  options.FirstPause = std::chrono::milliseconds(10);
  auto& services = g.Use<HttpGameServices>(options, *g.prefs, g.log);
  g.Boot();
  for (int i = 0; i < 300 && !services.Unreachable(); ++i) {
    g.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(services.Unreachable());
  g.game->UI_.OpenLeaderboard();
  ASSERT_NE(g.game->UI_._leaderboard, nullptr);
  const auto texts = g.game->UI_._leaderboard->WindowTexts();
  EXPECT_EQ(texts.back(), g.game->UI_.Texts.Offline);
  EXPECT_FALSE(g.game->UI_.Texts.Offline.empty());
  EXPECT_EQ(test::ErrorLines(g.capture), 0u);
  // The record is still saved here.
  g.game->Data.SaveData();
  EXPECT_FALSE(g.prefs->GetString("Save").empty());
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// A self-signed pair made for the test; the client trusts exactly that certificate.
TEST(OnlineServices, OverTlsTheClientSignsInOnlyWithTheServiceCertificateItTrusts) {
  RedisServer redis;
  DataDir keys;
  const std::string cert = (keys.path / "cert.pem").string();
  const std::string key = (keys.path / "key.pem").string();
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  ServiceProcess service(redis.Address(), {"--cert", cert, "--key", key});
  ASSERT_EQ(service.Url().rfind("https://", 0), 0u) << service.Url();

  auto signIn = [&](const std::string& caFile) {
    MemoryPreferences prefs;
    Log log;
    HttpGameServices::Options options;
    options.Url = service.Url();
    options.CaFile = caFile;
    HttpGameServices s(options, prefs, log);
    std::optional<bool> ok;
    s.Authenticate([&](bool success) { ok = success; });
    for (int i = 0; i < 500 && !ok; ++i) {
      s.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ok.value_or(false);
  };
  EXPECT_TRUE(signIn(cert));
  // The system's authorities do not know this certificate: no sign-in, no token handed over.
  EXPECT_FALSE(signIn(""));
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// A transport as the browser's fetch is: started on the main thread, answering there later,
// between frames (Deliver), never blocking.
struct BetweenFrames final : IHttpTransport {
  std::unique_ptr<IHttpTransport> inner;
  std::thread::id main = std::this_thread::get_id();
  std::vector<std::pair<HttpRequest, AnswerDone>> out;
  int offThread = 0, started = 0, mostOut = 0;
  bool Asynchronous() const override { return true; }
  HttpAnswer Send(const HttpRequest&) override {
    ++offThread;  // never called: this transport cannot block
    return {};
  }
  void Start(const HttpRequest& request, AnswerDone done) override {
    if (std::this_thread::get_id() != main) ++offThread;
    ++started;
    out.emplace_back(request, std::move(done));
    mostOut = std::max(mostOut, static_cast<int>(out.size()));
  }
  void Deliver() {
    auto now = std::move(out);
    out.clear();
    for (auto& [request, done] : now) done(inner->Send(request));
  }
};

class OnlineTransports : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(, OnlineTransports, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fetch" : "Thread"; });

// Commits one after another, as the game makes them, while Redis dies and comes back: every
// commit completes, none as a conflict with itself, and the newest bytes are what is stored;
// the same over the desktop's worker thread and over a browser's fetch with no thread at all.
TEST_P(OnlineTransports, CommitsThroughARedisCrashAllLandAndTheNewestIsKept) {
  RedisServer redis;
  ServiceProcess service(redis.Address(), {"--rate-limit", "1000000"});
  MemoryPreferences prefs;
  Log log;
  HttpGameServices::Options options;
  options.Url = service.Url();
  options.FirstPause = std::chrono::milliseconds(10);
  options.LongestPause = std::chrono::milliseconds(50);
  BetweenFrames* fetch = nullptr;
  std::unique_ptr<IHttpTransport> transport;
  if (GetParam()) {
    auto owned = std::make_unique<BetweenFrames>();
    HttpTransportOptions to;
    to.Url = service.Url();
    to.RequestTimeout = std::chrono::milliseconds(1000);
    owned->inner = MakeHttpTransport(to);
    fetch = owned.get();
    transport = std::move(owned);
  }
  HttpGameServices s(options, prefs, log, std::move(transport));
  auto frame = [&](int ms) {
    if (fetch) fetch->Deliver();
    s.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  std::optional<bool> signedIn;
  s.Authenticate([&](bool ok) { signedIn = ok; });
  for (int i = 0; i < 500 && !signedIn; ++i) frame(10);
  ASSERT_EQ(signedIn, true);
  SavedGameMetadata descriptor{"Save", 0};
  int sent = 0, completed = 0, failed = 0;
  std::string newest;
  auto commit = [&] {
    newest = "save " + std::to_string(++sent);
    s.CommitUpdate(descriptor, {}, std::vector<uint8_t>(newest.begin(), newest.end()),
                   [&](Status st, std::optional<SavedGameMetadata> d) {
                     ++completed;
                     if (st != Status::Success || !d) {
                       ++failed;
                       return;
                     }
                     descriptor = *d;
                   });
  };
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      commit();
      frame(5);
    }
  };
  run(60);
  redis.Kill9();
  run(30);
  redis.Restart();
  run(60);
  for (int i = 0; i < 1000 && completed < sent; ++i) frame(10);
  EXPECT_EQ(completed, sent);
  // A last save made while the service is away goes out once it is back, with nothing else
  // happening meanwhile but frames.
  redis.Kill9();
  commit();
  for (int i = 0; i < 20; ++i) frame(10);
  redis.Restart();
  for (int i = 0; i < 1000 && completed < sent; ++i) frame(10);
  EXPECT_EQ(completed, sent);
  EXPECT_EQ(failed, 0);
  std::optional<std::string> stored;
  s.ReadBinaryData({"Save", -1}, [&](Status, std::vector<uint8_t> bytes) {
    stored = std::string(bytes.begin(), bytes.end());
  });
  for (int i = 0; i < 500 && !stored; ++i) frame(10);
  EXPECT_EQ(stored, newest);
  if (fetch) {
    EXPECT_EQ(fetch->offThread, 0) << "every request started on the main thread, none blocking";
    EXPECT_EQ(fetch->mostOut, 1) << "one request out at a time";
    EXPECT_GT(fetch->started, 2);
  }
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// Another platform's transport: every request the client makes goes through it, and a failure
// it reports is the service being away.
TEST(OnlineServices, AGivenTransportCarriesEveryRequestAndItsFailuresShowAsOffline) {
  testing::RedisServer redis;
  testing::ServiceProcess service(redis.Address());
  struct Recording final : IHttpTransport {
    std::unique_ptr<IHttpTransport> inner;
    std::mutex mutex;
    std::vector<HttpRequest> seen;
    std::atomic<bool> broken{false};
    HttpAnswer Send(const HttpRequest& request) override {
      {
        std::lock_guard lock(mutex);
        seen.push_back(request);
      }
      if (broken) return {0, "", "the network is gone"};
      return inner->Send(request);
    }
  };
  auto owned = std::make_unique<Recording>();
  Recording& transport = *owned;
  HttpTransportOptions to;
  to.Url = service.Url();
  transport.inner = MakeHttpTransport(to);
  MemoryPreferences prefs;
  Log log;
  HttpGameServices::Options options;
  options.Url = "same-origin";  // the transport's business, not the client's
  options.FirstPause = std::chrono::milliseconds(5);
  HttpGameServices s(options, prefs, log, std::move(owned));
  auto pump = [&](const std::function<bool()>& until) {
    for (int i = 0; i < 300 && !until(); ++i) {
      s.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  std::optional<bool> signedIn, reported, loaded;
  s.Authenticate([&](bool ok) { signedIn = ok; });
  pump([&] { return signedIn.has_value(); });
  ASSERT_EQ(signedIn, true);
  s.ReportScore(42, "influence", "m", [&](bool ok) { reported = ok; });
  pump([&] { return reported.has_value(); });
  EXPECT_EQ(reported, true);
  auto header = [](const HttpRequest& r, const std::string& name) {
    for (const auto& [n, v] : r.Headers)
      if (n == name) return v;
    return std::string();
  };
  {
    std::lock_guard lock(transport.mutex);
    ASSERT_EQ(transport.seen.size(), 2u);
    EXPECT_EQ(transport.seen[0].Method + " " + transport.seen[0].Path, "POST /v1/register");
    EXPECT_EQ(header(transport.seen[0], "Authorization"), "");
    EXPECT_EQ(transport.seen[1].Path, "/v1/boards/influence/scores");
    EXPECT_EQ(header(transport.seen[1], "Authorization"),
              "Bearer " + prefs.GetString(HttpGameServices::TokenKey));
    EXPECT_EQ(header(transport.seen[1], "Content-Type"), "application/json");
  }
  transport.broken = true;
  s.LoadScores({"influence"}, [&](bool ok, std::vector<ScoreEntry>) { loaded = ok; });
  pump([&] { return loaded.has_value(); });
  EXPECT_EQ(loaded, false);
  EXPECT_TRUE(s.Unreachable());
}

}  // namespace
}  // namespace korvanne
