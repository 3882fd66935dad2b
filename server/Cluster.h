#pragma once
// The store on a Redis Cluster: the slot map from CLUSTER SLOTS, a pool per primary, and the
// cluster's redirections followed (MOVED: the map is read again; ASK: one command sent to the
// node named, after ASKING).
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Redis.h"

namespace korvanne::services {

// The cluster's slot of a key: CRC16 of its hash tag (the text inside the first {...}, when
// not empty) or of the whole key, modulo 16384.
int KeySlot(const std::string& key);

class ClusterStore final : public Store {
 public:
  ClusterStore(std::vector<Endpoint> seeds, std::chrono::milliseconds timeout);
  Reply Run(const std::string& key, const std::vector<std::string>& args) override;
  Reply RunAnywhere(const std::vector<std::string>& args) override;

 private:
  // Reads the slot map from the first seed or known node that answers; throws StoreDown.
  void Refresh();
  RedisPool& PoolFor(const Endpoint& e);
  Endpoint NodeFor(int slot);

  std::vector<Endpoint> seeds_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::array<int, 16384> slots_{};  // index into nodes_, -1 unknown
  std::vector<Endpoint> nodes_;
  std::map<std::string, std::unique_ptr<RedisPool>> pools_;
  bool mapped_ = false;
};

}  // namespace korvanne::services
