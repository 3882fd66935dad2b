// Score metadata strings come from other players' games through the leaderboard.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/Leaderboard.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using korvanne::Leaderboards::Leaderboard;
  static korvanne::Log log;  // no sinks: the error lines go nowhere
  static const korvanne::Leaderboards::Param0 param;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto m = Leaderboard::FromString(text, param, log);
  if (m) {
    // Whatever decodes must survive a round trip unchanged.
    auto again = Leaderboard::FromString(Leaderboard::ToString(*m, param, log), param, log);
    if (!again || !(*again == *m)) __builtin_trap();
  }
  return 0;
}
