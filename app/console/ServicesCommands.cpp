// Analytics events, first-day counters and exception reports, and the 'analytics' command that
// shows what was delivered.
#include "Binder.h"
#include "Console.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "platform/AnalyticsService.h"
#include "services/Analytics.h"

namespace korvanne {

// Puts the analytics methods in the registry under their own names. Most bind directly; those that
// are overloaded or need another argument type go through a lambda.
void RegisterServices(Registry& r) {
  using A = Analytics;
  Binder<A> a(r, "Analytics", [](GameManager& gm) -> A& { return gm.Analytics_; });
  a.Op("Initialize", &A::Initialize).Op("SetUserId", &A::SetUserId);
  // The text is wrapped in an exception object only to be reported. Nothing is thrown, so the
  // console command goes on normally.
  a.Op("Exception",
       [](A& x, const std::string& message) { x.Exception(std::runtime_error(message)); });
  a.Op("isFirstDay", &A::isFirstDay).Op("Level", &A::Level).Op("LevelStart", &A::LevelStart);
  a.Op("LevelEnd", &A::LevelEnd);
  // With a building and a level, the event; without, the counter.
  r.Operation("Analytics.BuildingUpgraded", [](GameManager& gm, const Args& args) {
    // The number of arguments picks the overload. For example, "Market" and 3 report building 11
    // at level 3, while no arguments at all only count an upgrade.
    if (args.empty()) {
      gm.Analytics_.BuildingUpgraded();
    } else {
      // A single argument is refused here, so a building without its level never reaches the
      // event.
      ExpectArgs(args, 2);
      gm.Analytics_.BuildingUpgraded(ArgEnum<Building>(args, 0, BuildingNames()), ArgInt(args, 1));
    }
    return std::optional<Json>();
  });
  // The first std::pair fixes the element type for the whole list, so each method in it must have
  // the same signature; one that takes arguments needs an Op line of its own. The name is what the
  // console user types, so it has to be kept equal to the method's.
  for (auto [name, event] : {std::pair{"LevelEndX2Clicked", &A::LevelEndX2Clicked},
                             {"AlchemicBoostClicked", &A::AlchemicBoostClicked},
                             {"SessionStart", &A::SessionStart},
                             {"RunStart", &A::RunStart},
                             {"ChestsGetted", &A::ChestsGetted},
                             {"OpenChest", &A::OpenChest},
                             {"OpenAllChests", &A::OpenAllChests},
                             {"RaidSended", &A::RaidSended},
                             {"WorkersFeeded", &A::WorkersFeeded},
                             {"PotionUsed", &A::PotionUsed},
                             {"Sessions_ThreeInFirstDay", &A::Sessions_ThreeInFirstDay},
                             {"Runs_ThreeInFirstDay", &A::Runs_ThreeInFirstDay},
                             {"ChestsGetted_ThreeInFirstDay", &A::ChestsGetted_ThreeInFirstDay},
                             {"OpenChest_ThreeInFirstDay", &A::OpenChest_ThreeInFirstDay},
                             {"OpenAllChests_ThreeInFirstDay", &A::OpenAllChests_ThreeInFirstDay},
                             {"RaidSended_ThreeInFirstDay", &A::RaidSended_ThreeInFirstDay},
                             {"WorkersFeeded_ThreeInFirstDay", &A::WorkersFeeded_ThreeInFirstDay},
                             {"PotionUsed_ThreeInFirstDay", &A::PotionUsed_ThreeInFirstDay},
                             {"Building_ThreeInFirstDay", &A::Building_ThreeInFirstDay}})
    a.Op(name, event);
  // JSON null as long as there is no status to name.
  a.Value("_status", [](A& x) {
    auto s = x.Status();
    return s ? Json(DependencyStatusName(*s)) : Json();
  });
  a.Value("_initializeTask",
          [](A& x) { return std::string(x.InitializeFinished() ? "finished" : "pending"); });
}

// The command takes the delivered lines out of the service as it prints them, so each line is
// shown by one run only, and a second run straight after has nothing old to repeat.
void AddServicesCommands(Console& console) {
  console.AddCommand(
      "analytics",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: analytics");
        // Without the user id: it is fresh at every start, and the same on every line.
        for (const auto& line : c.Game().Analytics_.Service().TakeDelivered()) {
          // With exceptions turned off, a line that is not JSON gives a discarded value instead of
          // ending the command, and is printed below as it came.
          Json j = Json::parse(line, nullptr, false);
          // Erasing by key throws on anything but an object, so other JSON values are left alone.
          // On an object without that key the call does nothing.
          if (j.is_object()) j.erase("user");
          c.Out() << (j.is_discarded() ? line : j.dump()) << "\n";
        }
      },
      "the analytics events and exception reports delivered since the last 'analytics' (the "
      "user id left out)");
}

}  // namespace korvanne
