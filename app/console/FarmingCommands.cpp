#include <charconv>
#include <cstdio>
#include <string>

#include "Console.h"
#include "ConsoleCommands.h"
#include "alchemy/Alchemy.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "farming/SceneData.h"
#include "platform/Input.h"
#include "ui/Navigation.h"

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
template <typename T>
bool Parse(const std::string& s, T& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
// Where the object's collider centre shows on the screen; z <= 0 behind the camera.
glm::vec3 ScreenPoint(GameManager& gm, const SceneObject& o) {
  const glm::vec3 centre = o.collider ? o.collider->center : glm::vec3(0.0f);
  return gm.Navigation_.Camera->WorldToScreenPoint(o.WorldPosition() + centre);
}
// The finger stops following whatever it followed.
void StopFollowing(Console& c) {
  c.BeforeEachFrame("pointer", nullptr);
}

void HoldElement(Console& c, const std::vector<std::string>& w, const std::string&) {
  int i;
  if (w.size() != 2 || !Parse(w[1], i)) throw CommandError("usage: hold-element N");
  auto& gm = c.Game();
  auto all = gm.LocationControll_.LiveElements();
  if (i < 0 || i >= static_cast<int>(all.size()))
    throw CommandError("no element " + w[1] + " (see 'elements')");
  const glm::vec3 s = ScreenPoint(gm, *all[static_cast<size_t>(i)]->gameObject);
  if (s.z <= 0) throw CommandError("element " + w[1] + " is behind the camera");
  gm.Input.Hold({s.x, s.y});
  // Before each frame the finger moves to where the element now shows; once the element is
  // gone or behind the camera it stays where it was.
  c.BeforeEachFrame("pointer",
                    [held = all[static_cast<size_t>(i)]->gameObject->Handle()](Console& c) {
                      const SceneObject* o = held.Get();
                      if (!o) return;
                      const glm::vec3 at = ScreenPoint(c.Game(), *o);
                      if (at.z > 0) c.Game().Input.Hold({at.x, at.y});
                    });
}
}  // namespace

void AddFarmingCommands(Console& console) {
  console.AddCommand(
      "hold",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        float x, y;
        if (w.size() != 3 || !Parse(w[1], x) || !Parse(w[2], y))
          throw CommandError("usage: hold X Y");
        StopFollowing(c);
        c.Game().Input.Hold({x, y});
      },
      "hold X Y: the primary pointer is held at screen point X,Y (origin bottom-left) until "
      "'release'; holding again moves it");
  console.AddCommand("hold-element", HoldElement,
                     "hold-element N: the primary pointer is held on element N of 'elements' and "
                     "follows it as the camera moves, until 'release' or 'hold'");
  console.AddCommand(
      "release",
      [](Console& c, const std::vector<std::string>&, const std::string&) {
        StopFollowing(c);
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
          const glm::vec3 s = ScreenPoint(gm, *e->gameObject);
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
        for (ElementChest* ch : gm.LocationControll_.LiveChests())
          c.Out() << i++ << " " << ch->StateName()
                  << " screen=" << ScreenText(ScreenPoint(gm, *ch->gameObject)) << "\n";
      },
      "one line per chest on the strip: index, state, screen x,y");
}

}  // namespace korvanne

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}
ExperienceKind Kind(const Args& a, size_t i) {
  return ArgEnum<ExperienceKind>(a, i, ExperienceNames());
}
Json Vec(glm::vec3 v) {
  return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)});
}
glm::vec3 ToVec(const Json& v) {
  auto f = ArgFloats({v}, 0);
  if (f.size() != 3) throw CommandError("a position has 3 entries");
  return {f[0], f[1], f[2]};
}
// Elements and chests by their index in the 'elements' and 'chests' listings.
Element& ElementAt(GameManager& gm, const Args& a) {
  auto all = gm.LocationControll_.LiveElements();
  const int i = ArgInt(a, 0);
  if (i < 0 || i >= static_cast<int>(all.size()))
    throw CommandError("no element " + std::to_string(i) + " (see 'elements')");
  return *all[static_cast<size_t>(i)];
}
ElementChest& ChestAt(GameManager& gm, const Args& a) {
  auto all = gm.LocationControll_.LiveChests();
  const int i = ArgInt(a, 0);
  if (i < 0 || i >= static_cast<int>(all.size()))
    throw CommandError("no chest " + std::to_string(i) + " (see 'chests')");
  return *all[static_cast<size_t>(i)];
}
}  // namespace

void RegisterFarming(Registry& r) {
  // Strike timers and power.
  auto mcFloat = [&r](const std::string& name, float MiningControll::*field) {
    r.Value(
        "MiningControll." + name,
        [field](GameManager& gm) { return FloatValue(gm.MiningControll.*field); },
        [field](GameManager& gm, const Json& v) { gm.MiningControll.*field = ArgFloat({v}, 0); });
  };
  mcFloat("axeTime", &MiningControll::axeTime);
  mcFloat("scytheTime", &MiningControll::scytheTime);
  mcFloat("pickaxeTime", &MiningControll::pickaxeTime);
  mcFloat("fishrodTime", &MiningControll::fishrodTime);
  mcFloat("axeCooldown", &MiningControll::axeCooldown);
  mcFloat("scytheCooldown", &MiningControll::scytheCooldown);
  mcFloat("pickaxeCooldown", &MiningControll::pickaxeCooldown);
  mcFloat("fishrodCooldown", &MiningControll::fishrodCooldown);
  r.Value(
      "MiningControll.BoostActivated",
      [](GameManager& gm) { return Json(gm.MiningControll.BoostActivated); },
      [](GameManager& gm, const Json& v) { gm.MiningControll.BoostActivated = ArgBool({v}, 0); });
  r.Operation("MiningControll.Setup", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.MiningControll.Setup();
    return None();
  });
  r.Operation("MiningControll.UpdateBoostParameters", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.MiningControll.UpdateBoostParameters();
    return None();
  });
  r.Operation("MiningControll.CanMine", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.MiningControll.CanMine(Kind(a, 0))));
  });
  r.Operation("MiningControll.MineElement", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.MiningControll.MineElement(Kind(a, 0));
    return None();
  });
  r.Operation("MiningControll.UpdateCulldowns", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.MiningControll.UpdateCulldowns(ArgFloat(a, 0));
    return None();
  });
  r.Operation("MiningControll.GetMiningPower", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(FloatValue(gm.MiningControll.GetMiningPower(Kind(a, 0))));
  });

  // Elements and chests on the strip.
  r.Operation("Element.Cut", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    ElementAt(gm, a).Cut();
    return None();
  });
  r.Operation("Element.Initialize", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    ElementAt(gm, a).Initialize(ArgInt(a, 1));
    return None();
  });
  r.Operation("ElementChest.Click", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    ChestAt(gm, a).Click();
    return None();
  });
  r.Operation("ElementChest.SelectLock", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    ChestAt(gm, a).SelectLock(ArgInt(a, 1));
    return None();
  });
  r.Operation("ElementChestLock.TryOpen", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    auto& chest = ChestAt(gm, a);
    const int lock = ArgInt(a, 1);
    if (lock < 0 || lock >= static_cast<int>(chest.Locks.size()))
      throw CommandError("a chest has locks 0 to 2");
    chest.Locks[static_cast<size_t>(lock)]->TryOpen(lock);
    return None();
  });
  r.Operation("ElementChest.SelectFail", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    ChestAt(gm, a).SelectFail();
    return None();
  });
  r.Operation("ElementChest.Open", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    ChestAt(gm, a).Open();
    return None();
  });
  r.Operation("ElementChest.Locks", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    Json out = Json::array();
    for (auto* l : ChestAt(gm, a).Locks) out.push_back(static_cast<int>(l->State));
    return std::optional<Json>(out);
  });

  // Rage.
  r.Value(
      "RageStatic.RageProgress",
      [](GameManager& gm) { return FloatValue(gm.RageStatic.RageProgress); },
      [](GameManager& gm, const Json& v) { gm.RageStatic.RageProgress = ArgFloat({v}, 0); });
  r.Value(
      "RageStatic.RageTime", [](GameManager& gm) { return FloatValue(gm.RageStatic.RageTime); },
      [](GameManager& gm, const Json& v) { gm.RageStatic.RageTime = ArgFloat({v}, 0); });
  r.Value(
      "RageStatic.fallSpeed", [](GameManager& gm) { return FloatValue(gm.RageStatic.fallSpeed); },
      [](GameManager& gm, const Json& v) { gm.RageStatic.fallSpeed = ArgFloat({v}, 0); });
  auto rageOp = [&r](const std::string& name, void (RageStatic::*fn)()) {
    r.Operation("RageStatic." + name, [fn](GameManager& gm, const Args& a) {
      ExpectArgs(a, 0);
      (gm.RageStatic.*fn)();
      return None();
    });
  };
  rageOp("IncreaseRage", &RageStatic::IncreaseRage);
  rageOp("UpdateRage", &RageStatic::UpdateRage);
  rageOp("StartRage", &RageStatic::StartRage);
  rageOp("EndRage", &RageStatic::EndRage);
  r.Operation("RageStatic.isRage", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return std::optional<Json>(Json(gm.RageStatic.isRage()));
  });
  r.Value("BoostStatic.RageBoost",
          [](GameManager& gm) { return FloatValue(gm.BoostStatic.RageBoost); });

  // The element registry and its unlock state.
  auto emInt = [&r](const std::string& name, int ElementsMapper::*field) {
    r.Value(
        "ElementsMapper." + name,
        [field](GameManager& gm) { return Json(gm.ElementsMapper.*field); },
        [field](GameManager& gm, const Json& v) { gm.ElementsMapper.*field = ArgInt({v}, 0); });
  };
  emInt("PlayerInstrumentUnlock", &ElementsMapper::PlayerInstrumentUnlock);
  emInt("AxeMinedUnlocked", &ElementsMapper::AxeMinedUnlocked);
  emInt("ScytheMinedUnlocked", &ElementsMapper::ScytheMinedUnlocked);
  emInt("PickaxeMinedUnlocked", &ElementsMapper::PickaxeMinedUnlocked);
  emInt("FishrodMinedUnlocked", &ElementsMapper::FishrodMinedUnlocked);
  r.Operation("ElementsMapper.GetUnLocked", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    // A number asks about an element id, a name about an instrument.
    if (a[0].is_number_integer())
      return std::optional<Json>(Json(gm.ElementsMapper.GetUnLocked(ArgInt(a, 0))));
    return std::optional<Json>(Json(gm.ElementsMapper.GetUnLocked(Kind(a, 0))));
  });
  r.Operation("ElementsMapper.SetUnLocked", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.ElementsMapper.SetUnLocked(ArgInt(a, 0));
    return None();
  });
  r.Operation("ElementsMapper.CheckUnlockedInstrument", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.ElementsMapper.CheckUnlockedInstrument(Kind(a, 0))));
  });
  r.Operation("ElementsMapper.SetUnLockedInstrument", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.ElementsMapper.SetUnLockedInstrument(ArgInt(a, 0));
    return None();
  });
  r.Operation("ElementsMapper.LockAll", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.ElementsMapper.LockAll();
    return None();
  });
  r.Operation("ElementsMapper.GetElement", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    const ElementTemplate* t = gm.ElementsMapper.GetElement(ArgInt(a, 0));
    if (!t) return std::optional<Json>(Json(nullptr));
    return std::optional<Json>(Json{{"id", t->id},
                                    {"name", t->name},
                                    {"Instrument", ExperienceName(t->instrument)},
                                    {"Chance", t->Chance},
                                    {"radius", FloatValue(t->radius)},
                                    {"model", t->model}});
  });
  auto emOp = [&r](const std::string& name, void (ElementsMapper::*fn)()) {
    r.Operation("ElementsMapper." + name, [fn](GameManager& gm, const Args& a) {
      ExpectArgs(a, 0);
      (gm.ElementsMapper.*fn)();
      return None();
    });
  };
  emOp("UpdateObjects", &ElementsMapper::UpdateObjects);
  emOp("SortArrayByID", &ElementsMapper::SortArrayByID);
  emOp("SortArrayByName", &ElementsMapper::SortArrayByName);

  // The strip.
  r.Operation("LocationControll.UpdateTemplate", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.LocationControll_.UpdateTemplate(ArgInt(a, 0));
    return None();
  });
  r.Operation("LocationControll.UpdateTemplates", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.LocationControll_.UpdateTemplates(ArgInt(a, 0));
    return None();
  });
  r.Operation("LocationControll.GenerateMapTemplate", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.LocationControll_.GenerateMapTemplate();
    return None();
  });
  r.Operation("LocationControll.ClearTemplates", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.LocationControll_.ClearTemplates();
    return None();
  });
  r.Value("LocationControll.templates", [](GameManager& gm) {
    // Per position: the live template's name, or null behind the camera.
    Json out = Json::array();
    for (auto& t : gm.LocationControll_.templates) out.push_back(t ? Json(t->name) : Json(nullptr));
    return out;
  });

  // The camera.
  auto navOp = [&r](const std::string& name, void (Navigation::*fn)()) {
    r.Operation("Navigation." + name, [fn](GameManager& gm, const Args& a) {
      ExpectArgs(a, 0);
      (gm.Navigation_.*fn)();
      return None();
    });
  };
  navOp("VillageView", &Navigation::VillageView);
  navOp("GameView", &Navigation::GameView);
  navOp("StartMove", &Navigation::StartMove);
  navOp("ContinueMove", &Navigation::ContinueMove);
  navOp("GenerateVillageTemplate", &Navigation::GenerateVillageTemplate);
  navOp("GenerateMapTemplate", &Navigation::GenerateMapTemplate);
  r.Operation("Navigation.MapView", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Navigation_.MapView(ToVec(a[0]));
    return None();
  });
  r.Operation("Navigation.SetCameraParameters", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Navigation_.SetCameraParameters(ArgInt(a, 0));
    return None();
  });
  r.Operation("Navigation.GetVillageVerticalOffset", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(FloatValue(gm.Navigation_.GetVillageVerticalOffset(ArgFloat(a, 0))));
  });
  r.Operation("Navigation.SetCameraOffset", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Navigation_.SetCameraOffset(ToVec(a[0]));
    return None();
  });
  r.Operation("Navigation.CameraOffset", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.Navigation_.CameraOffset(ToVec(a[0]), ArgBool(a, 1));
    return None();
  });
  r.Value(
      "Navigation.targetPosition",
      [](GameManager& gm) { return Vec(gm.Navigation_.targetPosition); },
      [](GameManager& gm, const Json& v) { gm.Navigation_.targetPosition = ToVec(v); });
  r.Value("Navigation.position", [](GameManager& gm) { return Json(gm.Navigation_.position); });
  r.Value("Navigation.Root",
          [](GameManager& gm) { return Vec(gm.Navigation_.Root->transform.localPosition); });
  r.Value(
      "Navigation.MaxOffset", [](GameManager& gm) { return FloatValue(gm.Navigation_.MaxOffset); },
      [](GameManager& gm, const Json& v) { gm.Navigation_.MaxOffset = ArgFloat({v}, 0); });
  r.Value("Navigation.Camera", [](GameManager& gm) {
    auto& c = *gm.Navigation_.Camera;
    return Json{{"position", Vec(c.gameObject->transform.localPosition)},
                {"rotation", Vec(c.gameObject->transform.localEulerAngles)},
                {"fov", FloatValue(c.fieldOfView)},
                {"screen", Json::array({c.pixelWidth, c.pixelHeight})}};
  });
}

}  // namespace korvanne
