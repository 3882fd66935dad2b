#pragma once
// API v1 of the game services: device accounts, one saved game per player, daily boards.
// Stateless: every answer comes from the store, so any number of processes can serve one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Redis.h"

namespace httplib {
class Server;
}

namespace korvanne::services {

struct Limits {
  size_t MaxBody = 64 * 1024;
  size_t MaxSaveData = 32 * 1024;
  size_t MaxMetadata = 512;
  size_t MaxNameChars = 32;
  int RateLimit = 20;            // requests per token ...
  int RateWindowSec = 10;        // ... in this many seconds
  int RegisterLimit = 10;        // new accounts per client address ...
  int RegisterWindowSec = 3600;  // ... in this many seconds
  int KeptDays = 7;              // a past day's board stays readable this long
  int MaxPage = 50;
};

class Api {
 public:
  // `now` gives the seconds since the epoch (the board's day is the UTC day of it).
  Api(Store& store, Limits limits, std::function<int64_t()> now);
  void Mount(httplib::Server& server);

  // The UTC day of a time, "YYYY-MM-DD".
  static std::string Day(int64_t epochSeconds);

 private:
  Store& store_;
  Limits limits_;
  std::function<int64_t()> now_;
};

}  // namespace korvanne::services
