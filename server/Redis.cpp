/*
 * Sends Redis commands over hiredis connections and keeps the idle ones for later calls.
 * RedisPool::Run takes a connection from idle_ or opens one with Connect, sends through SendOn and
 * hands it back with Give. The mutex guards idle_ alone, so no thread waits for another's network
 * call. A connection belongs either to idle_ or to the one call using it, and that call frees it
 * on failure.
 */
#include "Redis.h"

#include <charconv>

namespace korvanne::services {

// The last colon splits, so "::1:6379" gives host "::1" and port 6379. Port 0 passes; `out`
// changes only on success.
bool ParseEndpoint(const std::string& text, Endpoint& out) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  int port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, port);
  // `end != last` refuses "80x"; an empty port already fails in `ec`.
  if (ec != std::errc() || end != last || port < 0 || port > 65535) return false;
  out.Host = text.substr(0, colon);
  out.Port = port;
  return true;
}

// 1500 ms becomes 1 s and 500000 us.
static timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return tv;
}

redisContext* Connect(const Endpoint& endpoint, std::chrono::milliseconds timeout) {
  redisContext* c =
      redisConnectWithTimeout(endpoint.Host.c_str(), endpoint.Port, ToTimeval(timeout));
  if (!c) throw StoreDown("cannot allocate a Redis connection");
  if (c->err) {
    // errstr lives inside the context, so it is copied before the free.
    std::string why = c->errstr;
    redisFree(c);
    throw StoreDown("Redis at " + endpoint.Host + ":" + std::to_string(endpoint.Port) +
                    " unreachable: " + why);
  }
  // The timeout above covers connecting; this one covers the reads and writes that follow.
  redisSetTimeout(c, ToTimeval(timeout));
  return c;
}

Reply SendOn(redisContext* c, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lens;
  argv.reserve(args.size());
  lens.reserve(args.size());
  for (const auto& a : args) {
    argv.push_back(a.data());
    lens.push_back(a.size());
  }
  // Lengths are passed along, so an argument may hold spaces or zero bytes.
  void* raw = redisCommandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data());
  if (!raw) throw StoreDown(std::string("Redis connection lost: ") + c->errstr);
  return Reply(static_cast<redisReply*>(raw));
}

RedisPool::RedisPool(Endpoint endpoint, std::chrono::milliseconds timeout)
    : endpoint_(std::move(endpoint)), timeout_(timeout) {}

// Frees only idle connections: no call may still be running.
RedisPool::~RedisPool() {
  for (auto* c : idle_) redisFree(c);
}

void RedisPool::Give(redisContext* c) {
  std::lock_guard lock(mutex_);
  idle_.push_back(c);
}

Reply RedisPool::Run(const std::string&, const std::vector<std::string>& args) {
  // A connection kept idle may have died with a Redis restart: one more try on a fresh one.
  // Every command the service sends gives the same end state when it runs twice.
  for (int attempt = 0;; ++attempt) {
    bool fresh = false;
    redisContext* c = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        c = idle_.back();
        idle_.pop_back();
      }
    }
    if (!c) {
      c = Connect(endpoint_, timeout_);
      fresh = true;
    }
    Reply r;
    try {
      r = SendOn(c, args);
    } catch (const StoreDown&) {
      redisFree(c);  // a broken connection is never reused
      if (fresh || attempt > 0) throw;
      continue;
    }
    // An error reply leaves the connection usable, so it goes back before the throw.
    Give(c);
    if (r->type == REDIS_REPLY_ERROR) throw StoreError(std::string(r->str, r->len));
    return r;
  }
}

Reply RedisPool::RunAsking(const std::vector<std::string>& args) {
  // ASKING counts only for the next command on the same connection, so both must go out on this
  // one.
  redisContext* c = Connect(endpoint_, timeout_);
  Reply r;
  try {
    SendOn(c, {"ASKING"});
    r = SendOn(c, args);
  } catch (...) {
    redisFree(c);
    throw;
  }
  Give(c);
  if (r->type == REDIS_REPLY_ERROR) throw StoreError(std::string(r->str, r->len));
  return r;
}

}  // namespace korvanne::services
