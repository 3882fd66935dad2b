// korvanne-services: the game's online services over Redis.
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "Api.h"
#include "Cluster.h"
#include "Redis.h"

using namespace korvanne::services;

namespace {

// The defaults named here are repeated by hand in the map at the top of main; change both
// together.
const char* kUsage =
    "Usage: korvanne-services [options]\n"
    "The game's online services (sign-in, cloud save, daily leaderboards) over Redis.\n"
    "\n"
    "  --redis HOST:PORT     the Redis server holding all state (default 127.0.0.1:6379)\n"
    "  --redis-cluster HOST:PORT,...\n"
    "                        a Redis Cluster instead: any of its nodes, comma-separated\n"
    "  --listen HOST:PORT    where to serve HTTP (default 127.0.0.1:8080; port 0 picks a free\n"
    "                        one; the URL is printed once listening)\n"
    "  --cert FILE           serve HTTPS with this certificate chain (PEM) ...\n"
    "  --key FILE            ... and this private key (PEM)\n"
    "  --threads N           request threads (default 16)\n"
    "  --rate-limit N        requests per token per window (default 20)\n"
    "  --rate-window SEC     the window of the rate limit in seconds (default 10)\n"
    "  --register-limit N    new accounts per client address per window (default 10)\n"
    "  --register-window SEC the window of the register limit in seconds (default 3600)\n"
    "  --clock-offset SEC    run the day boards' clock this far ahead (tests of their expiry)\n"
    "  --help                this text\n";

// Returns the exit code, so main can write `return Fail(...)`.
int Fail(const std::string& message) {
  std::cerr << "korvanne-services: " << message << "\n" << kUsage;
  return 2;
}

// Both bounds are inclusive, and `out` is written only on success. stoi throws on empty or
// overflowing text, which ends as false.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
  try {
    size_t used = 0;
    const int n = std::stoi(text, &used);
    // stoi stops at the first character that is no digit: "16x" gives 16 with `used` 2 of 3, and
    // is refused.
    if (used != text.size() || n < lo || n > hi) return false;
    out = n;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Checks every option before it opens a socket or contacts Redis, then builds the server, the
// store and the API, binds, and serves until a signal comes. Bad options and a failed bind return
// 2, a normal stop 0.
int main(int argc, char** argv) {
  // Defaults go through the same checks as given values. cert, key and redis-cluster have no entry
  // on purpose: their presence is tested with count(), and reading them with [] beforehand would
  // create them.
  std::map<std::string, std::string> opts{{"redis", "127.0.0.1:6379"}, {"listen", "127.0.0.1:8080"},
                                          {"threads", "16"},           {"rate-limit", "20"},
                                          {"rate-window", "10"},       {"register-limit", "10"},
                                          {"register-window", "3600"}, {"clock-offset", "0"}};
  const std::set<std::string> known{
      "redis",       "redis-cluster", "listen",      "cert",           "key",
      "threads",     "rate-limit",    "rate-window", "register-limit", "register-window",
      "clock-offset"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // rfind at position 0 means "starts with"; it is tested first, so substr(2) never sees an
    // argument shorter than two characters.
    if (arg.rfind("--", 0) != 0 || !known.count(arg.substr(2)))
      return Fail("unknown option " + arg);
    if (i + 1 >= argc) return Fail(arg + " needs a value");
    // The next argument is taken whatever it looks like: "--redis --listen" makes "--listen" the
    // address, which ParseEndpoint then refuses. An option given twice keeps its last value.
    opts[arg.substr(2)] = argv[++i];
  }
  Endpoint redis, listen;
  // ParseEndpoint lets port 0 through for --listen, where it means any free port; as a server to
  // connect to it is refused here.
  if (!ParseEndpoint(opts["redis"], redis) || redis.Port == 0)
    return Fail("--redis wants HOST:PORT, not " + opts["redis"]);
  if (!ParseEndpoint(opts["listen"], listen))
    return Fail("--listen wants HOST:PORT, not " + opts["listen"]);
  Limits limits;
  int threads = 0;
  if (!ParseInt(opts["threads"], 1, 1024, threads)) return Fail("--threads wants 1 to 1024");
  if (!ParseInt(opts["rate-limit"], 1, 1000000, limits.RateLimit))
    return Fail("--rate-limit wants 1 to 1000000");
  if (!ParseInt(opts["rate-window"], 1, 3600, limits.RateWindowSec))
    return Fail("--rate-window wants 1 to 3600 seconds");
  if (!ParseInt(opts["register-limit"], 1, 1000000, limits.RegisterLimit))
    return Fail("--register-limit wants 1 to 1000000");
  if (!ParseInt(opts["register-window"], 1, 86400, limits.RegisterWindowSec))
    return Fail("--register-window wants 1 to 86400 seconds");
  int clockOffset = 0;
  if (!ParseInt(opts["clock-offset"], -400 * 86400, 400 * 86400, clockOffset))
    return Fail("--clock-offset wants seconds within 400 days");
  // Either option alone counts as asking for HTTPS, so a forgotten half is an error and not a
  // silent fall back to plain HTTP.
  const bool tls = opts.count("cert") || opts.count("key");
  if (tls && !(opts.count("cert") && opts.count("key")))
    return Fail("--cert and --key go together");

  // Signals are taken by one thread, which stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit this mask, so it must be set before any is started. Otherwise a signal could
  // reach a request thread and end the process at once instead of waiting for sigwait below.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the other side has closed would otherwise kill the process; now the
  // write just returns an error.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<httplib::Server> server;
  if (tls) {
    auto ssl = std::make_unique<httplib::SSLServer>(opts["cert"].c_str(), opts["key"].c_str());
    if (!ssl->is_valid()) return Fail("cannot use the certificate and key given");
    server = std::move(ssl);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  // httplib calls this when it starts to listen and deletes the pool itself, hence the plain
  // `new`.
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Seconds, then microseconds: a client that stalls holds a request thread for about 5 s per
  // wait, not for ever.
  server->set_read_timeout(5, 0);
  server->set_write_timeout(5, 0);

  std::unique_ptr<Store> storePtr;
  // When both are given, the cluster wins and --redis is only checked for its form.
  if (opts.count("redis-cluster")) {
    std::vector<Endpoint> seeds;
    std::string list = opts["redis-cluster"];
    size_t start = 0;
    while (start <= list.size()) {
      // "a:1,b:2" gives the pieces at 0 to 3 and 4 to 7, then start is 8 and the loop ends. A
      // trailing comma leaves an empty piece, which ParseEndpoint refuses.
      const size_t comma = std::min(list.find(',', start), list.size());
      Endpoint e;
      if (!ParseEndpoint(list.substr(start, comma - start), e) || e.Port == 0)
        return Fail("--redis-cluster wants HOST:PORT,HOST:PORT,..., not " + list);
      seeds.push_back(e);
      start = comma + 1;
    }
    storePtr = std::make_unique<ClusterStore>(seeds, std::chrono::milliseconds(2000));
  } else {
    // RedisPool connects on its first call, so nothing fails here while Redis is down.
    storePtr = std::make_unique<RedisPool>(redis, std::chrono::milliseconds(2000));
  }
  Store& store = *storePtr;
  // The API takes its time from this function, in seconds since 1970: an offset of 86400 makes it
  // see tomorrow.
  Api api(store, limits, [clockOffset] {
    return clockOffset +
           static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  });
  api.Mount(*server);

  // Without an fsync per write a crash of Redis can lose a save this service acknowledged.
  try {
    // A check that only warns: neither an unreachable Redis nor one that refuses CONFIG stops the
    // start. With a cluster, one node's answer stands for all.
    Reply r = store.RunAnywhere({"CONFIG", "GET", "appendfsync"});
    // The reply is the name followed by its value, so element 1 is the setting; an empty reply is
    // skipped.
    if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 &&
        std::string(r->element[1]->str, r->element[1]->len) != "always")
      std::cerr << "korvanne-services: warning: Redis runs without appendfsync always; a crash "
                   "can lose acknowledged saves\n";
  } catch (const std::exception& e) {
    std::cerr << "korvanne-services: warning: " << e.what() << " (serving anyway)\n";
  }

  int port = listen.Port;
  if (port == 0) {
    // Returns the port the system chose, or a negative number on failure; the line printed below
    // needs the real one.
    port = server->bind_to_any_port(listen.Host);
    if (port < 0) return Fail("cannot listen on " + opts["listen"]);
  } else if (!server->bind_to_port(listen.Host, port)) {
    return Fail("cannot listen on " + opts["listen"]);
  }
  // Sleeps until one of the blocked signals arrives; stop() then makes listen_after_bind return in
  // the main thread.
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server->stop();
  });
  // Not joined: if listening ended without a signal, a join would wait in sigwait for ever.
  stopper.detach();
  // Printed only once the port is bound, so whoever reads the URL can connect. endl flushes, which
  // matters when the output is a pipe.
  std::cout << "korvanne-services listening on " << (tls ? "https" : "http") << "://" << listen.Host
            << ":" << port << std::endl;
  // Blocks here, serving requests, until stop() is called or listening fails.
  server->listen_after_bind();
  std::cout << "korvanne-services stopped" << std::endl;
  return 0;
}
