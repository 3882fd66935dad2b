// The service as a client sees it: a real redis-server and a real korvanne-services process
// per test, spoken to over loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "Api.h"
#include "Cluster.h"
#include "Redis.h"
#include "support/ServiceProcesses.h"

namespace korvanne::testing {
namespace {

using nlohmann::json;

struct Answer {
  int Status = 0;  // 0: no answer at all
  json Body;
};

class Api {
 public:
  explicit Api(int port) : client_("127.0.0.1", port) {
    client_.set_connection_timeout(2, 0);
    client_.set_read_timeout(5, 0);
  }
  Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
              const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"   ? client_.Get(path, headers)
                        : method == "PUT" ? client_.Put(path, headers, body, "application/json")
                                          : client_.Post(path, headers, body, "application/json");
    if (!r) return {};
    Answer a{r->status, json()};
    a.Body = json::parse(r->body, nullptr, false);
    return a;
  }
  // A new player's token.
  std::string Register(const std::string& name, std::string* id = nullptr) {
    Answer a = Call("POST", "/v1/register", json{{"name", name}}.dump());
    EXPECT_EQ(a.Status, 201) << a.Body.dump();
    if (id) *id = a.Body.value("player", "");
    return a.Body.value("token", "");
  }
  Answer Put(const std::string& token, int64_t version, const std::string& data) {
    return Call("PUT", "/v1/save", json{{"version", version}, {"data", data}}.dump(), token);
  }
  Answer Score(const std::string& token, int64_t score, const std::string& metadata,
               const std::string& board = "influence") {
    return Call("POST", "/v1/boards/" + board + "/scores",
                json{{"score", score}, {"metadata", metadata}}.dump(), token);
  }

 private:
  httplib::Client client_;
};

// One redis-server, or a cluster of three primaries: the same checks hold on both.
struct Store {
  explicit Store(bool cluster) {
    if (cluster)
      nodes = std::make_unique<RedisCluster>();
    else
      single = std::make_unique<RedisServer>();
  }
  std::string Address() const { return nodes ? nodes->Address() : single->Address(); }
  std::unique_ptr<RedisServer> single;
  std::unique_ptr<RedisCluster> nodes;
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Cluster" : "Redis";
}

struct ServiceTest : ::testing::TestWithParam<bool> {
  Store store{GetParam()};
  ServiceProcess service{store.Address(), {"--rate-limit", "1000", "--register-limit", "1000"}};
  Api api{service.Port()};
};
INSTANTIATE_TEST_SUITE_P(On, ServiceTest, ::testing::Bool(), StoreName);

TEST_P(ServiceTest, TwoPlayersSeeEachOtherOnTheDayBoardWithTheirMetadata) {
  std::string idA, idB;
  const std::string a = api.Register("Alda", &idA);
  const std::string b = api.Register("Børk", &idB);
  ASSERT_NE(idA, idB);
  EXPECT_EQ(api.Score(a, 500, "meta-a").Status, 200);
  EXPECT_EQ(api.Score(b, 700, "meta-b").Status, 200);
  // A lower score later in the day keeps the best and its metadata.
  EXPECT_EQ(api.Score(a, 100, "meta-a-low").Body.value("best", 0), 500);
  // The same score again replaces the metadata (a new display name).
  EXPECT_EQ(api.Score(b, 700, "meta-b2").Status, 200);

  Answer page = api.Call("GET", "/v1/boards/influence/around?count=10", "", a);
  ASSERT_EQ(page.Status, 200) << page.Body.dump();
  const json& e = page.Body["entries"];
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], (json{{"rank", 1}, {"player", idB}, {"score", 700}, {"metadata", "meta-b2"}}));
  EXPECT_EQ(e[1], (json{{"rank", 2}, {"player", idA}, {"score", 500}, {"metadata", "meta-a"}}));
  EXPECT_EQ(page.Body["day"], api.Call("GET", "/v1/boards/influence/top", "", b).Body["day"]);
  // Another board is another ranking.
  EXPECT_TRUE(api.Call("GET", "/v1/boards/other/top", "", a).Body["entries"].empty());
}

TEST_P(ServiceTest, ThePageAroundAPlayerIsCentredOnThemAndRankedFromTheTop) {
  std::vector<std::string> tokens;
  std::vector<std::string> ids(30);
  for (int i = 0; i < 30; ++i) {
    tokens.push_back(api.Register("p" + std::to_string(i), &ids[i]));
    ASSERT_EQ(api.Score(tokens[i], 1000 - i * 10, "m" + std::to_string(i)).Status, 200);
  }
  struct Case {
    int player;
    int firstRank;
  } cases[] = {{15, 11}, {0, 1}, {2, 1}, {29, 21}, {27, 21}};
  for (const auto& c : cases) {
    Answer page = api.Call("GET", "/v1/boards/influence/around?count=10", "", tokens[c.player]);
    ASSERT_EQ(page.Body["entries"].size(), 10u) << c.player;
    EXPECT_EQ(page.Body["entries"][0]["rank"], c.firstRank) << c.player;
    bool found = false;
    for (const auto& row : page.Body["entries"]) {
      const int rank = row["rank"];
      EXPECT_EQ(row["player"], ids[rank - 1]);
      EXPECT_EQ(row["score"], 1000 - (rank - 1) * 10);
      found = found || row["player"] == ids[c.player];
    }
    EXPECT_TRUE(found) << c.player;
  }
  Answer top = api.Call("GET", "/v1/boards/influence/top?count=3", "", tokens[5]);
  ASSERT_EQ(top.Body["entries"].size(), 3u);
  EXPECT_EQ(top.Body["entries"][2]["player"], ids[2]);
}

TEST_P(ServiceTest, ASaveCommitsOnlyOverTheVersionItWasBasedOn) {
  const std::string t = api.Register("Saver");
  EXPECT_EQ(api.Call("GET", "/v1/save", "", t).Status, 404);
  EXPECT_EQ(api.Put(t, 1, "ahead").Status, 409);  // nothing stored: only 0 commits
  Answer first = api.Put(t, 0, "one");
  ASSERT_EQ(first.Status, 200);
  EXPECT_EQ(first.Body, (json{{"version", 1}}));
  // A second device that has not seen version 1 is told what is there.
  Answer stale = api.Put(t, 0, "other");
  EXPECT_EQ(stale.Status, 409);
  EXPECT_EQ(stale.Body["version"], 1);
  EXPECT_EQ(stale.Body["data"], "one");
  EXPECT_EQ(api.Put(t, 1, "two").Body["version"], 2);
  Answer now = api.Call("GET", "/v1/save", "", t);
  EXPECT_EQ(now.Body, (json{{"version", 2}, {"data", "two"}}));
}

struct ServiceDevices : ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(On, ServiceDevices, ::testing::Bool(), StoreName);

TEST_P(ServiceDevices, TwoDevicesOfOnePlayerLoseNoAcknowledgedSave) {
  Store store(GetParam());
  ServiceProcess one(store.Address(), {"--rate-limit", "100000"});
  ServiceProcess two(store.Address(), {"--rate-limit", "100000"});
  const std::string token = Api(one.Port()).Register("Roamer");
  std::atomic<int> acked{0};
  auto device = [&](int port, const std::string& name) {
    Api api(port);
    for (int i = 0; i < 40; ++i) {
      // Read, change, write; on a conflict read again, as the game does.
      for (;;) {
        Answer got = api.Call("GET", "/v1/save", "", token);
        const int64_t version = got.Status == 200 ? got.Body["version"].get<int64_t>() : 0;
        Answer put = api.Put(token, version, name + std::to_string(i));
        if (put.Status == 200) {
          ++acked;
          break;
        }
        ASSERT_EQ(put.Status, 409);
      }
    }
  };
  std::thread a(device, one.Port(), "a");
  std::thread b(device, two.Port(), "b");
  a.join();
  b.join();
  // Each acknowledged save moved the version on by exactly one: none was overwritten unseen.
  Answer end = Api(one.Port()).Call("GET", "/v1/save", "", token);
  EXPECT_EQ(acked.load(), 80);
  EXPECT_EQ(end.Body["version"], 80);
}

TEST_P(ServiceTest, AWrongOrMissingTokenIsRefusedAndChangesNothing) {
  std::string idA;
  const std::string a = api.Register("Owner", &idA);
  const std::string b = api.Register("Other");
  ASSERT_EQ(api.Put(a, 0, "mine").Status, 200);
  const std::string secretB = b.substr(b.find('.'));
  const std::string forged[] = {"",
                                "garbage",
                                idA,
                                idA + secretB,
                                idA + "." + std::string(64, '0'),
                                a + "0",
                                a.substr(0, a.size() - 1) + (a.back() == 'a' ? "b" : "a")};
  for (const auto& token : forged) {
    EXPECT_EQ(api.Call("GET", "/v1/save", "", token).Status, 401) << token;
    Answer put = api.Put(token, 1, "stolen");
    EXPECT_EQ(put.Status, 401) << token;
    EXPECT_TRUE(put.Body.contains("error"));
    EXPECT_EQ(api.Score(token, 5, "x").Status, 401);
  }
  EXPECT_EQ(api.Call("GET", "/v1/save", "", a).Body, (json{{"version", 1}, {"data", "mine"}}));
  EXPECT_TRUE(api.Call("GET", "/v1/boards/influence/top", "", a).Body["entries"].empty());
}

TEST_P(ServiceTest, OversizedMalformedAndOverLimitRequestsGetAClear4xxAndChangeNothing) {
  const std::string t = api.Register("Careful");
  ASSERT_EQ(api.Put(t, 0, "kept").Status, 200);
  ASSERT_EQ(api.Score(t, 50, "meta").Status, 200);
  const std::string big(33 * 1024, 'x');
  struct Case {
    std::string method, path, body;
    int status;
  } cases[] = {
      {"PUT", "/v1/save", std::string(70 * 1024, ' ') + "{}", 413},
      {"PUT", "/v1/save", json{{"version", 1}, {"data", big}}.dump(), 413},
      {"PUT", "/v1/save", "{\"version\": 1, \"data\": ", 400},
      {"PUT", "/v1/save", "[1, \"x\"]", 400},
      {"PUT", "/v1/save", json{{"version", 1}, {"data", "x"}, {"extra", 1}}.dump(), 400},
      {"PUT", "/v1/save", json{{"version", 1}}.dump(), 400},
      {"PUT", "/v1/save", json{{"version", "1"}, {"data", "x"}}.dump(), 400},
      {"PUT", "/v1/save", json{{"version", -1}, {"data", "x"}}.dump(), 400},
      {"PUT", "/v1/save", json{{"version", 1.5}, {"data", "x"}}.dump(), 400},
      {"PUT", "/v1/save", "{\"version\": 1, \"data\": \"\xff\xfe\"}", 400},
      {"POST", "/v1/boards/influence/scores",
       json{{"score", 90}, {"metadata", std::string(513, 'm')}}.dump(), 413},
      {"POST", "/v1/boards/influence/scores", json{{"score", 90}}.dump(), 400},
      {"POST", "/v1/boards/influence/scores",
       json{{"score", 90}, {"metadata", "m"}, {"name", "x"}}.dump(), 400},
      {"POST", "/v1/boards/influence/scores",
       json{{"score", 9007199254740993LL}, {"metadata", "m"}}.dump(), 400},
      {"POST", "/v1/boards/bad%20board/scores", json{{"score", 90}, {"metadata", "m"}}.dump(), 400},
      {"GET", "/v1/boards/influence/around?count=0", "", 400},
      {"GET", "/v1/boards/influence/around?count=ten", "", 400},
      {"GET", "/v1/boards/influence/around?count=10&page=2", "", 400},
      {"GET", "/v1/boards/influence/top?day=2020-01-01", "", 404},
      {"GET", "/v1/boards/influence/top?day=yesterday", "", 400},
      {"GET", "/v1/boards/influence/top?day=2026-02-30", "", 400},
      {"GET", "/v1/nothing", "", 404},
  };
  for (const auto& c : cases) {
    Answer a = api.Call(c.method, c.path, c.body, t);
    EXPECT_EQ(a.Status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 80);
    EXPECT_TRUE(a.Body.is_object() && a.Body["error"].is_string()) << c.path;
  }
  const std::string names[] = {"", std::string(33, 'n'), "\xc3"};
  for (const auto& name : names)
    EXPECT_EQ(api.Call("POST", "/v1/register", "{\"name\": \"" + name + "\"}").Status, 400);
  EXPECT_EQ(api.Call("POST", "/v1/register", json{{"name", std::string(32, 'n')}}.dump()).Status,
            201);
  EXPECT_EQ(api.Call("POST", "/v1/register", json{{"name", "ok"}, {"admin", true}}.dump()).Status,
            400);

  EXPECT_EQ(api.Call("GET", "/v1/save", "", t).Body, (json{{"version", 1}, {"data", "kept"}}));
  Answer top = api.Call("GET", "/v1/boards/influence/top", "", t);
  ASSERT_EQ(top.Body["entries"].size(), 1u);
  EXPECT_EQ(top.Body["entries"][0]["score"], 50);
  EXPECT_EQ(top.Body["entries"][0]["metadata"], "meta");
}

TEST(ServiceRate, ATokenPastItsRateIsToldToWaitAndOthersAreNot) {
  RedisServer redis;
  ServiceProcess service(redis.Address(), {"--rate-limit", "5", "--rate-window", "60"});
  Api api(service.Port());
  const std::string a = api.Register("Busy");
  const std::string b = api.Register("Calm");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(api.Call("GET", "/v1/save", "", a).Status, 404);
  Answer over = api.Put(a, 0, "x");
  EXPECT_EQ(over.Status, 429);
  EXPECT_TRUE(over.Body["error"].is_string());
  EXPECT_EQ(api.Call("GET", "/v1/save", "", b).Status, 404);
  // The refused save did not happen.
  EXPECT_EQ(api.Put(b, 0, "y").Status, 200);
  EXPECT_EQ(api.Call("GET", "/v1/save", "", a).Status, 429);
}

TEST(ServiceCrash, RedisKilledAndRestartedMidRunLosesNoAcknowledgedSave) {
  RedisServer redis;
  ServiceProcess service(redis.Address(), {"--rate-limit", "1000000"});
  Api api(service.Port());
  const std::string t = api.Register("Steady");
  std::atomic<bool> stop{false};
  std::mutex m;
  int64_t ackedVersion = 0;
  std::string ackedData;
  int conflicts = 0, unanswered = 0;
  std::thread writer([&] {
    Api w(service.Port());
    int64_t version = 0;
    // Writes whose answers were lost since the last one answered: one of them may have landed.
    std::set<std::string> unansweredData;
    for (int i = 0; !stop; ++i) {
      const std::string data = "save " + std::to_string(i);
      Answer put = w.Put(t, version, data);
      if (put.Status == 200) {
        version = put.Body["version"];
        unansweredData.clear();
        std::lock_guard lock(m);
        ackedVersion = version;
        ackedData = data;
      } else if (put.Status == 409) {
        // A write whose answer was lost in the crash reached Redis: that one is stored.
        std::lock_guard lock(m);
        if (!unansweredData.count(put.Body["data"]) || put.Body["version"] != version + 1)
          ++conflicts;
        version = put.Body["version"];
        ackedVersion = version;
        ackedData = put.Body["data"];
        unansweredData.clear();
      } else {
        ++unanswered;
        unansweredData.insert(data);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });
  // Until some saves are acknowledged, then again after the restart (bounded waits).
  auto acked = [&] {
    std::lock_guard lock(m);
    return ackedVersion;
  };
  auto waitFor = [&](int64_t version) {
    for (int i = 0; i < 500 && acked() < version; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  waitFor(20);
  redis.Kill9();
  int64_t beforeCrash;
  {
    std::lock_guard lock(m);
    beforeCrash = ackedVersion;
  }
  EXPECT_EQ(api.Call("GET", "/v1/health").Status, 503);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  redis.Restart();
  waitFor(beforeCrash + 20);
  stop = true;
  writer.join();
  EXPECT_EQ(api.Call("GET", "/v1/health").Status, 200);
  EXPECT_GT(beforeCrash, 0);
  EXPECT_GT(unanswered, 0);  // the crash was seen
  EXPECT_EQ(conflicts, 0);
  Answer end = api.Call("GET", "/v1/save", "", t);
  EXPECT_EQ(end.Body["version"], ackedVersion);
  EXPECT_EQ(end.Body["data"], ackedData);
  EXPECT_GT(ackedVersion, beforeCrash);  // and saving went on after the restart
}

// One command to one Redis server, past the service.
services::Reply Direct(int port, const std::vector<std::string>& args) {
  redisContext* c = services::Connect({"127.0.0.1", port}, std::chrono::milliseconds(2000));
  services::Reply r = services::SendOn(c, args);
  redisFree(c);
  return r;
}
std::string Text(const services::Reply& r) {
  return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
             ? std::string(r->str, r->len)
             : "";
}
int64_t Integer(const services::Reply& r) {
  return r && r->type == REDIS_REPLY_INTEGER ? r->integer : -1;
}

TEST(ServiceRegister, AnAddressPastItsLimitOfNewAccountsIsRefusedAndItsAccountsStillWork) {
  RedisServer redis;
  ServiceProcess service(redis.Address(), {"--register-limit", "3", "--register-window", "60"});
  Api api(service.Port());
  std::vector<std::string> tokens;
  for (int i = 0; i < 3; ++i) tokens.push_back(api.Register("Fresh" + std::to_string(i)));
  Answer over = api.Call("POST", "/v1/register", json{{"name", "One more"}}.dump());
  EXPECT_EQ(over.Status, 429);
  EXPECT_NE(over.Body.value("error", "").find("new accounts"), std::string::npos) << over.Body;
  EXPECT_FALSE(over.Body.contains("token"));
  // Only the three accounts exist, and they play on.
  const auto keys = Direct(redis.Port(), {"KEYS", "{p:*}:account"});
  EXPECT_EQ(keys->elements, 3u);
  for (const auto& t : tokens) EXPECT_EQ(api.Put(t, 0, "ok").Status, 200);
  // The count lives in the store for the window, so every service process shares it.
  const int64_t ttl = Integer(Direct(redis.Port(), {"TTL", "{r:127.0.0.1}:register"}));
  EXPECT_GT(ttl, 0);
  EXPECT_LE(ttl, 60);
  ServiceProcess another(redis.Address(), {"--register-limit", "3", "--register-window", "60"});
  EXPECT_EQ(Api(another.Port()).Call("POST", "/v1/register", json{{"name", "x"}}.dump()).Status,
            429);
}

// A day's board is readable for a week after its day, then gone: read through service processes
// whose clock runs ahead, and the keys' own expiry checked in Redis.
TEST(ServiceBoards, ADayStaysReadableForAWeekAndThenExpires) {
  RedisServer redis;
  ServiceProcess today(redis.Address());
  Api api(today.Port());
  std::string id;
  const std::string t = api.Register("Early", &id);
  Answer reported = api.Score(t, 300, "m");
  ASSERT_EQ(reported.Status, 200);
  const std::string day = reported.Body["day"];
  // The keys go 7 days after the end of their day.
  const int64_t dayNumber = std::time(nullptr) / 86400;
  ASSERT_EQ(services::Api::Day(dayNumber * 86400), day) << "the test crossed midnight";
  for (const char* kind : {"scores", "meta"})
    EXPECT_EQ(Integer(Direct(redis.Port(),
                             {"EXPIRETIME", "{b:influence:" + day + "}:" + std::string(kind)})),
              (dayNumber + 1 + 7) * 86400)
        << kind;
  const struct {
    int daysLater;
    int status;
  } cases[] = {{0, 200}, {1, 200}, {7, 200}, {8, 404}, {30, 404}};
  for (const auto& c : cases) {
    ServiceProcess later(redis.Address(), {"--clock-offset", std::to_string(c.daysLater * 86400)});
    Api other(later.Port());
    Answer top = other.Call("GET", "/v1/boards/influence/top?day=" + day, "", t);
    ASSERT_EQ(top.Status, c.status) << c.daysLater << " days later: " << top.Body;
    if (c.status == 200) {
      ASSERT_EQ(top.Body["entries"].size(), 1u);
      EXPECT_EQ(top.Body["entries"][0]["player"], id);
      EXPECT_EQ(top.Body["entries"][0]["score"], 300);
    } else {
      EXPECT_TRUE(top.Body["error"].is_string());
    }
    // That day's own board is a new one.
    if (c.daysLater > 0) {
      EXPECT_TRUE(other.Call("GET", "/v1/boards/influence/around", "", t).Body["entries"].empty());
    }
  }
}

// A slot moved between primaries while players report and read: first ASK (its keys already
// on the new node), then MOVED (the move finished). The service follows both: every request
// answered, every acknowledged score on the new node.
TEST(ServiceCluster, ASlotMovedDuringTrafficIsFollowedAndLosesNothing) {
  RedisCluster cluster;
  ServiceProcess service(cluster.Address(), {"--rate-limit", "100000"});
  Api api(service.Port());
  std::vector<std::string> tokens(6), ids(6);
  for (size_t i = 0; i < tokens.size(); ++i)
    tokens[i] = api.Register("p" + std::to_string(i), &ids[i]);
  Answer first = api.Score(tokens[0], 1, "m");
  ASSERT_EQ(first.Status, 200);
  const std::string day = first.Body["day"];
  const std::string scores = "{b:influence:" + day + "}:scores",
                    meta = "{b:influence:" + day + "}:meta";
  const int slot = services::KeySlot(scores);
  // The node serving the board's slot, and another one.
  std::vector<int> ports;
  for (size_t i = 0; i < cluster.Nodes(); ++i) ports.push_back(cluster.Node(i).Port());
  int source = -1;
  for (int port : ports)
    if (Integer(Direct(port, {"CLUSTER", "COUNTKEYSINSLOT", std::to_string(slot)})) > 0)
      source = port;
  ASSERT_NE(source, -1);
  const int target = source == ports[0] ? ports[1] : ports[0];
  const std::string sourceId = Text(Direct(source, {"CLUSTER", "MYID"}));
  const std::string targetId = Text(Direct(target, {"CLUSTER", "MYID"}));
  auto slotsRead = [&] {
    int64_t n = 0;
    for (int port : ports) {
      const std::string info = Text(Direct(port, {"INFO", "commandstats"}));
      const auto at = info.find("cmdstat_cluster|slots:calls=");
      if (at != std::string::npos) n += std::stoll(info.substr(at + 28));
    }
    return n;
  };

  // Traffic: each player in turn reports a higher score and reads the page around them.
  std::atomic<bool> stop{false};
  std::vector<int64_t> acked(tokens.size(), 0);
  std::vector<std::string> failures;
  std::thread traffic([&] {
    Api client(service.Port());
    for (int64_t round = 1; !stop; ++round) {
      for (size_t p = 0; p < tokens.size(); ++p) {
        Answer a = client.Score(tokens[p], round * 10 + static_cast<int64_t>(p), "m");
        if (a.Status == 200)
          acked[p] = a.Body["best"];
        else
          failures.push_back("report " + std::to_string(a.Status) + " " + a.Body.dump());
        Answer page = client.Call("GET", "/v1/boards/influence/around?count=10", "", tokens[p]);
        if (page.Status != 200) failures.push_back("page " + std::to_string(page.Status));
      }
    }
  });
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); };
  settle();
  ASSERT_EQ(
      Text(Direct(target, {"CLUSTER", "SETSLOT", std::to_string(slot), "IMPORTING", sourceId})),
      "OK");
  ASSERT_EQ(
      Text(Direct(source, {"CLUSTER", "SETSLOT", std::to_string(slot), "MIGRATING", targetId})),
      "OK");
  settle();  // the keys are still on the old node: served there
  // The board's two keys one after the other, as a move in batches may take them: in between
  // either node has only one of them, and answers TRYAGAIN.
  for (const auto& key : {scores, meta}) {
    ASSERT_EQ(
        Text(Direct(source, {"MIGRATE", "127.0.0.1", std::to_string(target), key, "0", "5000"})),
        "OK");
    if (key == scores) std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  settle();  // the old node answers ASK
  const int64_t readBefore = slotsRead();
  for (int port : ports)
    ASSERT_EQ(Text(Direct(port, {"CLUSTER", "SETSLOT", std::to_string(slot), "NODE", targetId})),
              "OK");
  settle();  // and now MOVED
  stop = true;
  traffic.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
  // The service went to the new node after ASKING, and read the slot map again after MOVED.
  EXPECT_NE(Text(Direct(target, {"INFO", "commandstats"})).find("cmdstat_asking:"),
            std::string::npos);
  EXPECT_GT(slotsRead(), readBefore);
  // The old node sent all three answers a move gives.
  const std::string errors = Text(Direct(source, {"INFO", "errorstats"}));
  for (const char* kind : {"ASK", "MOVED", "TRYAGAIN"})
    EXPECT_NE(errors.find(std::string("errorstat_") + kind + ":count="), std::string::npos)
        << kind << "\n"
        << errors;
  // Every acknowledged best is on the new node, and the page shows them all.
  for (size_t p = 0; p < ids.size(); ++p) {
    EXPECT_GT(acked[p], 0);
    EXPECT_EQ(Text(Direct(target, {"ZSCORE", scores, ids[p]})), std::to_string(acked[p])) << p;
  }
  Answer top = api.Call("GET", "/v1/boards/influence/top?count=10", "", tokens[0]);
  ASSERT_EQ(top.Status, 200);
  EXPECT_EQ(top.Body["entries"].size(), ids.size());
}

// The tests' own Redis: a port taken between its pick and redis-server's bind (by anyone,
// another test's Redis included) is never mistaken for a started server.
TEST(TestRedis, APortSomeoneElseHoldsIsNotTakenForOurOwnServer) {
  RedisServer other;
  EXPECT_THROW(RedisServer({}, other.Port()), std::runtime_error);
  // A port nobody holds starts as before.
  RedisServer mine;
  EXPECT_TRUE(Accepts(mine.Port()));
}

}  // namespace
}  // namespace korvanne::testing
