#include <charconv>
#include <cstdio>
#include <string>

#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {

namespace {
std::string Fixed(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
// Screen x,y, or "behind" for a point the camera cannot see.
std::string ScreenText(const glm::vec3& s) {
  return s.z > 0 ? Fixed(s.x) + "," + Fixed(s.y) : std::string("behind");
}
bool ParseFloat(const std::string& s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

void AddFarmingCommands(Console& console) {
  console.AddCommand(
      "hold",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        float x, y;
        if (w.size() != 3 || !ParseFloat(w[1], x) || !ParseFloat(w[2], y))
          throw CommandError("usage: hold X Y");
        c.Game().Input.Hold({x, y});
      },
      "hold X Y: the primary pointer is held at screen point X,Y (origin bottom-left) until "
      "'release'; holding again moves it");
  console.AddCommand(
      "release",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        c.Game().Input.Release();
      },
      "the primary pointer is released");
  console.AddCommand(
      "elements",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        auto& gm = c.Game();
        int i = 0;
        for (Element* e : gm.LocationControll_.LiveElements()) {
          const bool shown = e->gameObject->ActiveInHierarchy();
          const glm::vec3 s = gm.Navigation_.Camera->WorldToScreenPoint(
              e->gameObject->WorldPosition() +
              (e->gameObject->collider ? e->gameObject->collider->center : glm::vec3(0.0f)));
          c.Out() << i++ << " id=" << e->id << " " << ExperienceName(e->Instrument)
                  << " hp=" << Fixed(e->hp) << " screen=" << ScreenText(s) << " collider="
                  << (shown && e->gameObject->collider && e->gameObject->collider->enabled ? "on"
                                                                                           : "off")
                  << (shown ? "" : " removed") << "\n";
        }
      },
      "one line per element on the strip: index, id, instrument, hp, screen x,y, collider");
  console.AddCommand(
      "chests",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        auto& gm = c.Game();
        int i = 0;
        for (ElementChest* ch : gm.LocationControll_.LiveChests()) {
          const glm::vec3 s = gm.Navigation_.Camera->WorldToScreenPoint(
              ch->gameObject->WorldPosition() + ch->gameObject->collider->center);
          c.Out() << i++ << " " << ch->StateName() << " screen=" << ScreenText(s) << "\n";
        }
      },
      "one line per chest on the strip: index, state, screen x,y");
}

}  // namespace korvanne
