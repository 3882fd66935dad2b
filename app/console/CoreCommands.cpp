// The resource store, the record, ticks, modes and the small globals.
#include "Binder.h"
#include "ConsoleCommands.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "platform/DateTime.h"
#include "record/Data.h"
#include "record/ResourcesS.h"

namespace korvanne {

// Connects names typed at the console to the members of the game's central objects. RegisterCore
// fills the registry through binders, each pairing a prefix with an accessor that picks one object
// out of the GameManager it is handed, so no game instance is held here. Members with a plain
// signature are bound directly; where the length of a vector or an optional argument matters, a
// lambda checks it and throws CommandError before the game is called. The mode name table is
// specialized ahead of RegisterCore because a specialization has to be declared before the first
// use that would instantiate it.
template <>
const EnumTable& bind::NamesOf<GameControll::GameModes>() {
  return GameModeNames();
}

void RegisterCore(Registry& r) {
  using V = std::vector<float>;
  Binder<ResourcesS> res(r, "ResourcesS",
                         [](GameManager& gm) -> ResourcesS& { return gm.ResourcesS; });
  // The parameter is the enum, so the argument is read as a ResourceType; the store itself is
  // called with its int value.
  res.Op("GetResource", [](ResourcesS& s, ResourceType k) { return s.GetResource(int(k)); });
  res.Op("SetResource", [](ResourcesS& s, ResourceType k, float v) { s.SetResource(int(k), v); });
  res.Op("AddResource", [](ResourcesS& s, ResourceType k, float v) { s.AddResource(int(k), v); });
  res.Op("GetAllResources", &ResourcesS::GetAllResources);
  // A cost must fill all six entries here, while SubtractResources also takes a shorter one: a
  // cost of five throws here and passes there.
  res.Op("EnoughResources", [](ResourcesS& s, const V& cost) {
    if (cost.size() < 6) throw CommandError("a cost has 6 entries");
    return s.EnoughResources(cost);
  });
  res.Op("SubtractResources", [](ResourcesS& s, const V& cost) {
    if (cost.size() > 6) throw CommandError("a cost has at most 6 entries");
    return s.SubtractResources(cost);
  });
  // The answer is cut to the length of the input: three amounts in give three back, and an empty
  // vector gives an empty one. The limit of 6 keeps the end of that range inside the resources.
  res.Op("Addresources", [](ResourcesS& s, V v, float multiply, bool show) {
    if (v.size() > 6) throw CommandError("a resource vector has at most 6 entries");
    const Resources added = s.Addresources(v, multiply, show);
    return V(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(v.size()));
  });
  res.Op("AddFarmResources", [](ResourcesS& s, const V& v, float multiply) {
    if (v.size() < 6) throw CommandError("a resource vector has 6 entries");
    s.AddFarmResources(v, multiply);
  });
  res.Op("UpdateLastResources", &ResourcesS::UpdateLastResources);
  res.Op("GetFarmSessionResources", &ResourcesS::GetFarmSessionResources);
  res.Op("GetBuildingResourcesPercent", &ResourcesS::GetBuildingResourcesPercent);
  res.ReadOnly("LastResources", &ResourcesS::LastResources);

  Binder<Data> data(r, "Data", [](GameManager& gm) -> Data& { return gm.Data; });
  data.Op("SaveData", &Data::SaveData);
  data.Op("Initialize", &Data::Initialize);
  data.Op("SetScore", &Data::SetScore);
  data.Op("GetPauseTime", &Data::GetPauseTime);
  data.Op("SetPauseTime", &Data::SetPauseTime);
  // Without an argument the stored record, with one the given text.
  r.Operation("Data.LoadData", [](GameManager& gm, const Args& a) -> std::optional<Json> {
    // Registered without a binder because the number of arguments picks the overload.
    if (a.empty()) {
      gm.Data.LoadData();
    } else {
      ExpectArgs(a, 1);
      gm.Data.LoadData(ArgString(a, 0));
    }
    return std::nullopt;
  });

  Binder<TicksStatic> ticks(r, "TicksStatic",
                            [](GameManager& gm) -> TicksStatic& { return gm.TicksStatic; });
  ticks.Op("UpdateTick", &TicksStatic::UpdateTick).Op("tick", &TicksStatic::tick);
  ticks.Op("OfflineTicks", &TicksStatic::OfflineTicks);
  ticks.Field("tickSize", &TicksStatic::tickSize).Field("tickProgress", &TicksStatic::tickProgress);
  ticks.Field("boostMultiplier", &TicksStatic::boostMultiplier);
  ticks.Field("LastSessionTime", &TicksStatic::LastSessionTime);

  Binder<GameControll> modes(r, "GameControll",
                             [](GameManager& gm) -> GameControll& { return gm.GameControll; });
  modes.Op("ToVillage", &GameControll::ToVillage).Op("PlayGame", &GameControll::PlayGame);
  modes.Field("Mode", &GameControll::Mode);
  // The offset is optional.
  r.Operation("GameControll.ToMap", [](GameManager& gm, const Args& a) -> std::optional<Json> {
    // Stays zero when no argument is given, so a bare ToMap passes a zero offset.
    glm::vec3 offset{0.0f};
    if (!a.empty()) {
      auto v = ArgFloats(a, 0);
      // The next line indexes three entries unchecked, so a list such as [1, 2] has to be refused
      // here.
      if (v.size() != 3) throw CommandError("an offset has 3 entries");
      offset = {v[0], v[1], v[2]};
    }
    gm.GameControll.ToMap(offset);
    return std::nullopt;
  });

  Binder<GameManager>(r, "GameManager", [](GameManager& gm) -> GameManager& {
    return gm;
  }).Op("Setup", &GameManager::Setup);
  Binder<GameTime> time(r, "GameTime", [](GameManager& gm) -> GameTime& { return gm.GameTime; });
  // The speed is a Field and can be set; the frame's delta can only be read.
  time.Field("GameSpeed", &GameTime::GameSpeed).ReadOnly("DeltaTime", &GameTime::DeltaTime);
  Binder<Constants>(r, "Constants", [](GameManager& gm) -> Constants& {
    return gm.Constants;
  }).ReadOnly("ResourcesTypesCount", &Constants::ResourcesTypesCount);
  Binder<Parameters>(r, "Parameters", [](GameManager& gm) -> Parameters& { return gm.Parameters; })
      .ReadOnly("RootSpeed", &Parameters::RootSpeed)
      .ReadOnly("TemplateSize", &Parameters::TemplateSize);
}

}  // namespace korvanne
