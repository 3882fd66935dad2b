#include "ConsoleCommands.h"
#include "core/Data.h"
#include "core/GameControll.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "core/ResourcesS.h"
#include "core/TicksStatic.h"
#include "platform/DateTime.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}
}  // namespace

void RegisterCore(Registry& r) {
  // Resources.
  r.Operation("ResourcesS.GetResource", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatValue(gm.ResourcesS.GetResource(ResourceTypeNames().Parse(a[0])));
  });
  r.Operation("ResourcesS.SetResource", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.ResourcesS.SetResource(ResourceTypeNames().Parse(a[0]), ArgFloat(a, 1));
    return None();
  });
  r.Operation("ResourcesS.AddResource", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.ResourcesS.AddResource(ResourceTypeNames().Parse(a[0]), ArgFloat(a, 1));
    return None();
  });
  r.Operation("ResourcesS.GetAllResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return FloatsValue(gm.ResourcesS.GetAllResources());
  });
  r.Operation("ResourcesS.EnoughResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    auto cost = ArgFloats(a, 0);
    if (cost.size() < 6) throw CommandError("a cost has 6 entries");
    return Json(gm.ResourcesS.EnoughResources(cost));
  });
  r.Operation("ResourcesS.SubtractResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    auto cost = ArgFloats(a, 0);
    if (cost.size() > 6) throw CommandError("a cost has at most 6 entries");
    return Json(gm.ResourcesS.SubtractResources(cost));
  });
  r.Operation("ResourcesS.Addresources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 3);
    auto v = ArgFloats(a, 0);
    if (v.size() > 6) throw CommandError("a resource vector has at most 6 entries");
    gm.ResourcesS.Addresources(v, ArgFloat(a, 1), ArgBool(a, 2));
    return FloatsValue(v);
  });
  r.Operation("ResourcesS.AddFarmResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    auto v = ArgFloats(a, 0);
    if (v.size() < 6) throw CommandError("a resource vector has 6 entries");
    gm.ResourcesS.AddFarmResources(v, ArgFloat(a, 1));
    return None();
  });
  r.Operation("ResourcesS.UpdateLastResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.ResourcesS.UpdateLastResources();
    return None();
  });
  r.Operation("ResourcesS.GetFarmSessionResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return FloatsValue(gm.ResourcesS.GetFarmSessionResources());
  });
  r.Operation("ResourcesS.GetBuildingResourcesPercent", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatValue(
        gm.ResourcesS.GetBuildingResourcesPercent(ArgEnum<Building>(a, 0, BuildingNames())));
  });
  r.Value("ResourcesS.LastResources",
          [](GameManager& gm) { return FloatsValue(gm.ResourcesS.LastResources); });

  // The record.
  r.Operation("Data.SaveData", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Data.SaveData();
    return None();
  });
  r.Operation("Data.LoadData", [](GameManager& gm, const Args& a) {
    if (a.empty()) {
      gm.Data.LoadData();
    } else {
      ExpectArgs(a, 1);
      gm.Data.LoadData(ArgString(a, 0));
    }
    return None();
  });
  r.Operation("Data.Initialize", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Data.Initialize();
    return None();
  });
  r.Operation("Data.SetScore", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Data.SetScore(ArgInt(a, 0));
    return None();
  });
  r.Operation("Data.GetPauseTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.Data.GetPauseTime().ToIso());
  });
  r.Operation("Data.SetPauseTime", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    auto t = DateTime::ParseIso(ArgString(a, 0));
    if (!t) throw CommandError("expected a time like \"2026-01-01T08:00:00Z\"");
    gm.Data.SetPauseTime(*t);
    return None();
  });

  // Ticks.
  r.Operation("TicksStatic.UpdateTick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.TicksStatic.UpdateTick();
    return None();
  });
  r.Operation("TicksStatic.tick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.TicksStatic.tick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("TicksStatic.OfflineTicks", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.TicksStatic.OfflineTicks();
    return None();
  });
  auto floatValue = [&r](const std::string& name, float TicksStatic::*field) {
    r.Value(
        name, [field](GameManager& gm) { return FloatValue(gm.TicksStatic.*field); },
        [field](GameManager& gm, const Json& v) { gm.TicksStatic.*field = ArgFloat({v}, 0); });
  };
  floatValue("TicksStatic.tickSize", &TicksStatic::tickSize);
  floatValue("TicksStatic.tickProgress", &TicksStatic::tickProgress);
  floatValue("TicksStatic.boostMultiplier", &TicksStatic::boostMultiplier);
  floatValue("TicksStatic.LastSessionTime", &TicksStatic::LastSessionTime);

  // Modes and time.
  r.Operation("GameControll.ToVillage", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.GameControll.ToVillage();
    return None();
  });
  r.Operation("GameControll.PlayGame", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.GameControll.PlayGame();
    return None();
  });
  r.Operation("GameControll.ToMap", [](GameManager& gm, const Args& a) {
    glm::vec3 offset{0.0f};
    if (!a.empty()) {
      auto v = ArgFloats(a, 0);
      if (v.size() != 3) throw CommandError("an offset has 3 entries");
      offset = {v[0], v[1], v[2]};
    }
    gm.GameControll.ToMap(offset);
    return None();
  });
  r.Value(
      "GameControll.Mode",
      [](GameManager& gm) {
        return Json(GameModeNames().Name(static_cast<int>(gm.GameControll.Mode)));
      },
      [](GameManager& gm, const Json& v) {
        gm.GameControll.Mode = static_cast<GameControll::GameModes>(GameModeNames().Parse(v));
      });
  r.Operation("GameManager.Setup", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Setup();
    return None();
  });
  r.Value(
      "GameTime.GameSpeed", [](GameManager& gm) { return FloatValue(gm.GameTime.GameSpeed); },
      [](GameManager& gm, const Json& v) { gm.GameTime.GameSpeed = ArgFloat({v}, 0); });
  r.Value("GameTime.DeltaTime", [](GameManager& gm) { return FloatValue(gm.GameTime.DeltaTime); });
  r.Value("Constants.ResourcesTypesCount",
          [](GameManager& gm) { return Json(gm.Constants.ResourcesTypesCount); });
  r.Value("Parameters.RootSpeed",
          [](GameManager& gm) { return FloatValue(gm.Parameters.RootSpeed); });
  r.Value("Parameters.TemplateSize",
          [](GameManager& gm) { return Json(gm.Parameters.TemplateSize); });
}

}  // namespace korvanne
