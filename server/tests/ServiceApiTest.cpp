// The service as a client sees it: a real redis-server and a real korvanne-services process
// per test, spoken to over loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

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
  ServiceProcess service{store.Address(), {"--rate-limit", "1000"}};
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

}  // namespace
}  // namespace korvanne::testing
