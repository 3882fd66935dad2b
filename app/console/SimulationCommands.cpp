/*
 * Registers one console command that lets an automated player run the game for a span of simulated
 * time and prints what came of it. Both arguments are checked before the game is touched, so a
 * mistyped command changes nothing. After that the order matters: the game is started if needed,
 * brought to the village, and only then handed to the player along with the console's clock.
 */
#include <charconv>
#include <string>

#include "Console.h"
#include "ConsoleCommands.h"
#include "game/GameControll.h"
#include "kit/FloatChars.h"
#include "sim/Autoplay.h"

namespace korvanne {

namespace {
std::string Usage() {
  std::string names;
  for (const auto& n : sim::StrategyNames()) names += (names.empty() ? "" : "|") + n;
  return "usage: autoplay MINUTES [--strategy " + names + "]";
}
}  // namespace

void AddSimulationCommands(Console& console) {
  console.AddCommand(
      "autoplay",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        double minutes = 0;
        std::string strategyName = "balanced";
        // The command word counts too: 2 words is minutes alone, 4 adds the flag and its value.
        if (w.size() != 2 && w.size() != 4) throw CommandError(Usage());
        const std::string& m = w[1];
        auto [p, ec] = FromChars(m.data(), m.data() + m.size(), minutes);
        // Parsing must consume the whole word, so "10x" is refused. Writing !(minutes > 0) also
        // refuses NaN, which minutes <= 0 would let through.
        if (ec != std::errc() || p != m.data() + m.size() || !(minutes > 0) ||
            minutes > 60.0 * 24 * 366)
          throw CommandError("autoplay: MINUTES must be a number above 0 (up to a year), not '" +
                             m + "'");
        if (w.size() == 4) {
          if (w[2] != "--strategy") throw CommandError(Usage());
          strategyName = w[3];
        }
        auto strategy = sim::FindStrategy(strategyName);
        if (!strategy)
          throw CommandError("autoplay: unknown strategy '" + strategyName + "'; " + Usage());
        auto& gm = c.Game();
        if (!gm.Started()) {
          try {
            gm.Start();
          } catch (const std::runtime_error& e) {
            throw CommandError(std::string("start-up failed: ") + e.what());
          }
          gm.OnApplicationPause(false);
        }
        if (gm.GameControll.Mode != GameControll::GameModes::Village) gm.GameControll.ToVillage();
        sim::Options options;
        sim::Player player(gm, c.Clock(), *strategy, options);
        // Play takes seconds: 1.5 minutes becomes 90.
        player.Play(minutes * 60.0);
        c.Out() << player.Result().Format();
      },
      "autoplay MINUTES [--strategy NAME]: a headless player plays MINUTES of simulated time "
      "(sessions and breaks) by the game's rules and prints the progress table; strategies: "
      "balanced (default), casual, active");
}

}  // namespace korvanne
