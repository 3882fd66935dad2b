#include "ConsoleCommands.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "core/Save.h"
#include "raids/RaidsStatic.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}

// A raid by its index in Save.Raids.
Raid& ArgRaid(GameManager& gm, const Args& a, size_t i) {
  int id = ArgInt(a, i);
  auto& raids = gm.Data._save.Raids;
  if (id < 0 || id >= static_cast<int>(raids.size()))
    throw CommandError("no raid " + std::to_string(id) + " (there are " +
                       std::to_string(raids.size()) + ")");
  return raids[id];
}

void FloatField(Registry& r, const std::string& name, float RaidsStatic::*field) {
  r.Value(
      name, [field](GameManager& gm) { return FloatValue(gm.RaidsStatic.*field); },
      [field](GameManager& gm, const Json& v) { gm.RaidsStatic.*field = ArgFloat({v}, 0); });
}
}  // namespace

void RegisterRaids(Registry& r) {
  auto tick = [&r](const std::string& name, void (RaidsStatic::*op)(float)) {
    r.Operation(name, [op](GameManager& gm, const Args& a) {
      ExpectArgs(a, 1);
      (gm.RaidsStatic.*op)(ArgFloat(a, 0));
      return None();
    });
  };
  tick("RaidsStatic.UpdateTick", &RaidsStatic::UpdateTick);
  tick("RaidsStatic.UpdateOfflineTick", &RaidsStatic::UpdateOfflineTick);
  tick("RaidsStatic.UpdateNewRaids", &RaidsStatic::UpdateNewRaids);
  tick("RaidsStatic.UpdateRaids", &RaidsStatic::UpdateRaids);
  r.Operation("RaidsStatic.AddRaid", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RaidsStatic.AddRaid();
    return None();
  });
  r.Operation("RaidsStatic.GetAvailablePositionID", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.RaidsStatic.GetAvailablePositionID());
  });
  auto byRaid = [&r](const std::string& name, void (RaidsStatic::*op)(Raid&)) {
    r.Operation(name, [op](GameManager& gm, const Args& a) {
      ExpectArgs(a, 1);
      (gm.RaidsStatic.*op)(ArgRaid(gm, a, 0));
      return None();
    });
  };
  byRaid("RaidsStatic.StartRaid", &RaidsStatic::StartRaid);
  byRaid("RaidsStatic.Complete", &RaidsStatic::Complete);
  byRaid("RaidsStatic.Claim", &RaidsStatic::Claim);
  r.Operation("RaidsStatic.ClearClaimed", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.RaidsStatic.ClearClaimed();
    return None();
  });
  FloatField(r, "RaidsStatic.raidsTicks", &RaidsStatic::raidsTicks);
  FloatField(r, "RaidsStatic.raidTimeAdd", &RaidsStatic::raidTimeAdd);
  r.Value("RaidsStatic.RaidElements", [](GameManager& gm) {
    Json j = Json::array();
    for (const auto& p : gm.RaidsStatic.RaidElements()) {
      Json e;
      e["Position"] = Json::array(
          {FloatValue(p.Position[0]), FloatValue(p.Position[1]), FloatValue(p.Position[2])});
      e["Icon"] = p.Icon;
      j.push_back(e);
    }
    return j;
  });
}

}  // namespace korvanne
