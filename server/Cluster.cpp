/*
 * Runs commands on a Redis Cluster: a key is hashed to a slot, the slot map names the node, and
 * that node's pool runs the command, with redirections followed. The map comes from CLUSTER SLOTS
 * and is read when first needed, after a MOVED, and after a node failed. The mutex guards the map
 * and the pool table but is released while Run's command is under way. Refresh and PoolFor expect
 * it to be held; NodeFor takes it itself.
 */
#include "Cluster.h"

#include <cstdint>
#include <thread>

namespace korvanne::services {

namespace {

uint16_t Crc16(const char* data, size_t n) {
  // CRC-16/XMODEM, as the cluster computes it.
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= static_cast<uint16_t>(static_cast<unsigned char>(data[i]) << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// Host and port together identify a node, both as the key of its pool and when nodes are compared.
std::string Name(const Endpoint& e) {
  return e.Host + ":" + std::to_string(e.Port);
}

// "MOVED 3999 127.0.0.1:6381" or "ASK ...": the node named.
bool Redirect(const std::string& error, const char* kind, Endpoint& to) {
  const std::string prefix = std::string(kind) + " ";
  if (error.compare(0, prefix.size(), prefix) != 0) return false;
  const auto space = error.find(' ', prefix.size());
  return space != std::string::npos && ParseEndpoint(error.substr(space + 1), to);
}

}  // namespace

// "{p:ab}:save" and "{p:ab}:rate" both hash just "p:ab" and share a slot. With "{}" or an unclosed
// brace the whole key is hashed.
int KeySlot(const std::string& key) {
  const auto open = key.find('{');
  if (open != std::string::npos) {
    const auto close = key.find('}', open + 1);
    if (close != std::string::npos && close > open + 1)
      return Crc16(key.data() + open + 1, close - open - 1) % 16384;
  }
  return Crc16(key.data(), key.size()) % 16384;
}

ClusterStore::ClusterStore(std::vector<Endpoint> seeds, std::chrono::milliseconds timeout)
    : seeds_(std::move(seeds)), timeout_(timeout) {
  // -1 marks a slot with no known node.
  slots_.fill(-1);
}

// Each pool is held by pointer, so its address stays the same when the table grows and Run can use
// it after unlocking.
RedisPool& ClusterStore::PoolFor(const Endpoint& e) {
  auto& pool = pools_[Name(e)];
  if (!pool) pool = std::make_unique<RedisPool>(e, timeout_);
  return *pool;
}

// Asks the known nodes first, then the seeds, and takes the first usable answer. The new map is
// built aside, so a failed attempt leaves the old one whole.
void ClusterStore::Refresh() {
  std::vector<Endpoint> candidates = nodes_;
  candidates.insert(candidates.end(), seeds_.begin(), seeds_.end());
  for (const auto& node : candidates) {
    Reply r;
    try {
      r = PoolFor(node).RunAnywhere({"CLUSTER", "SLOTS"});
    } catch (const std::exception&) {
      continue;
    }
    if (r->type != REDIS_REPLY_ARRAY) continue;
    std::array<int, 16384> slots;
    slots.fill(-1);
    std::vector<Endpoint> nodes;
    for (size_t i = 0; i < r->elements; ++i) {
      const redisReply* range = r->element[i];
      if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
      const redisReply* primary = range->element[2];
      if (primary->type != REDIS_REPLY_ARRAY || primary->elements < 2) continue;
      Endpoint e;
      e.Host = std::string(primary->element[0]->str ? primary->element[0]->str : "");
      if (e.Host.empty()) e.Host = node.Host;  // "" is the node asked
      e.Port = static_cast<int>(primary->element[1]->integer);
      int index = -1;
      for (size_t k = 0; k < nodes.size(); ++k)
        if (Name(nodes[k]) == Name(e)) index = static_cast<int>(k);
      if (index < 0) {
        index = static_cast<int>(nodes.size());
        nodes.push_back(e);
      }
      // Both ends of a range belong to it.
      const auto from = range->element[0]->integer, to = range->element[1]->integer;
      for (auto s = from; s <= to && s < 16384; ++s)
        if (s >= 0) slots[static_cast<size_t>(s)] = index;
    }
    if (nodes.empty()) continue;
    slots_ = slots;
    nodes_ = nodes;
    mapped_ = true;
    return;
  }
  throw StoreDown("no node of the Redis Cluster answers CLUSTER SLOTS");
}

// Reads the map again if it is marked stale or has no node for this slot.
Endpoint ClusterStore::NodeFor(int slot) {
  std::lock_guard lock(mutex_);
  if (!mapped_ || slots_[static_cast<size_t>(slot)] < 0) Refresh();
  const int index = slots_[static_cast<size_t>(slot)];
  if (index < 0) throw StoreDown("slot " + std::to_string(slot) + " has no node");
  return nodes_[static_cast<size_t>(index)];
}

Reply ClusterStore::Run(const std::string& key, const std::vector<std::string>& args) {
  const int slot = KeySlot(key);
  Endpoint node = NodeFor(slot);
  bool asking = false;
  auto pause = std::chrono::milliseconds(20);
  // Redirections and waits share these 16 tries, so nodes that point at each other cannot hold a
  // call forever.
  for (int hop = 0; hop < 16; ++hop) {
    RedisPool* pool;
    {
      std::lock_guard lock(mutex_);
      pool = &PoolFor(node);
    }
    try {
      return asking ? pool->RunAsking(args) : pool->Run(key, args);
    } catch (const StoreError& e) {
      const std::string what = e.what();
      Endpoint to;
      if (Redirect(what, "MOVED", to)) {
        std::lock_guard lock(mutex_);
        Refresh();
        // Goes to the node the error named, even if the fresh map says otherwise.
        node = to;
        asking = false;
        continue;
      }
      if (Redirect(what, "ASK", to)) {
        // The slot is on its way there: this one command goes to that node, after ASKING; the
        // next starts from the map again.
        node = to;
        asking = true;
        continue;
      }
      // TRYAGAIN: a slot in migration holds only some of the command's keys on either side.
      // The move of its keys finishes soon: wait a little and start over from the map.
      if (what.rfind("TRYAGAIN", 0) == 0 && pause <= std::chrono::milliseconds(320)) {
        std::this_thread::sleep_for(pause);
        // The waits are 20, 40, 80, 160 and 320 ms, 620 in all; a sixth TRYAGAIN ends as
        // StoreDown.
        pause *= 2;
        node = NodeFor(slot);
        asking = false;
        continue;
      }
      if (what.rfind("TRYAGAIN", 0) == 0 || what.rfind("CLUSTERDOWN", 0) == 0)
        throw StoreDown("Redis Cluster: " + what);
      throw;
    } catch (const StoreDown&) {
      // The node may be gone for good: read the map again before the next call.
      std::lock_guard lock(mutex_);
      // The failed command is not sent again here; the caller gets the exception.
      mapped_ = false;
      throw;
    }
  }
  throw StoreDown("Redis Cluster: too many redirections");
}

// Uses the node that holds slot 0 and follows no redirections, so it suits commands without a key.
Reply ClusterStore::RunAnywhere(const std::vector<std::string>& args) {
  Endpoint node = NodeFor(0);
  RedisPool* pool;
  {
    std::lock_guard lock(mutex_);
    pool = &PoolFor(node);
  }
  return pool->RunAnywhere(args);
}

}  // namespace korvanne::services
