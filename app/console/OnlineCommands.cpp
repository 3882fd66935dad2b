#include "Console.h"
#include "ConsoleCommands.h"
#include "platform/GameServices.h"

namespace korvanne {

void AddOnlineCommands(Console& console) {
  console.AddCommand(
      "leaderboard",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() > 2) throw CommandError("usage: leaderboard [YYYY-MM-DD]");
        auto& gm = c.Game();
        auto* local = dynamic_cast<LocalGameServices*>(gm.PlatformServices().gameServices);
        if (!local) throw CommandError("no local leaderboard (start with --cloud-dir DIR)");
        auto& board = gm.Enemies_._leaderboard;
        auto entries = local->DayEntries(board.BoardId(), w.size() == 2 ? w[1] : "");
        if (!entries) throw CommandError("the leaderboard file cannot be read (see 'log')");
        if (entries->empty()) c.Out() << "(no scores)\n";
        for (const auto& e : *entries) {
          c.Out() << e.Rank << ". " << e.Value << " " << Json(e.UserId).dump();
          if (!e.Metadata) {
            c.Out() << " (no metadata)\n";
            continue;
          }
          auto m = board.FromString(*e.Metadata);
          if (!m) {
            c.Out() << " (metadata not readable)\n";
            continue;
          }
          c.Out() << " UserName=" << Json(m->UserName).dump() << " Icon=" << Json(m->Icon).dump()
                  << " Score=" << m->Score << (m->Score == e.Value ? "" : " (stale)") << "\n";
        }
      },
      "leaderboard [DAY]: the local cloud's board for a UTC day (today), best first, with each "
      "entry's decoded metadata");
  console.AddCommand(
      "analytics",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: analytics");
        // Without the user id: it is fresh at every start, and the same on every line.
        for (const auto& line : c.Game().Analytics_.Service().TakeDelivered()) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_object()) j.erase("user");
          c.Out() << (j.is_discarded() ? line : j.dump()) << "\n";
        }
      },
      "the analytics events and exception reports delivered since the last 'analytics' (the "
      "user id left out)");
}

}  // namespace korvanne
