#pragma once
// The service's store: a pool of connections to one Redis server. Every call may run on any of
// the HTTP worker threads; a connection serves one call at a time.
#include <hiredis/hiredis.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvanne::services {

// Redis could not be reached, or the connection broke during the call: the answer is unknown.
struct StoreDown : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Redis answered with an error reply.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ReplyFree {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

struct Endpoint {
  std::string Host;
  int Port = 0;
};
// "host:port"; false when the text is not one.
bool ParseEndpoint(const std::string& text, Endpoint& out);

class Store {
 public:
  virtual ~Store() = default;
  // Runs one command. `key` is the key the command works on (for the slot of a cluster).
  // Throws StoreDown or StoreError.
  virtual Reply Run(const std::string& key, const std::vector<std::string>& args) = 0;
  // A command that touches no key, on any one server (PING, CONFIG GET).
  virtual Reply RunAnywhere(const std::vector<std::string>& args) = 0;
};

class RedisPool final : public Store {
 public:
  RedisPool(Endpoint endpoint, std::chrono::milliseconds timeout);
  ~RedisPool() override;
  Reply Run(const std::string& key, const std::vector<std::string>& args) override;
  Reply RunAnywhere(const std::vector<std::string>& args) override { return Run("", args); }
  // ASKING, then the command, on one connection (a cluster's slot in migration).
  Reply RunAsking(const std::vector<std::string>& args);

 private:
  void Give(redisContext* c);

  Endpoint endpoint_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::vector<redisContext*> idle_;
};

// Sends args on one connection; the reply, or StoreDown when the connection failed (the
// context is then unusable). Error replies come back as replies.
Reply SendOn(redisContext* c, const std::vector<std::string>& args);
redisContext* Connect(const Endpoint& endpoint, std::chrono::milliseconds timeout);

}  // namespace korvanne::services
