// The strip, its elements and chests, mining, rage, the element registry and the camera, and
// the pointer commands: hold a screen point or an element, release, list elements and chests.
#include <charconv>
#include <cstdio>
#include <string>

#include "Binder.h"
#include "Console.h"
#include "ConsoleCommands.h"
#include "alchemy/Alchemy.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "farming/SceneData.h"
#include "game/GameManager.h"
#include "kit/FloatChars.h"
#include "platform/Input.h"
#include "ui/Navigation.h"

namespace korvanne {

namespace {
// Lets a script work the strip with a virtual finger and reach mining, rage, the element registry
// and the camera by name. Screen positions, for the listings and for hold-element alike, come from
// projecting an object's collider centre through the navigation camera. Elements and chests are
// addressed by their place in the live lists, so an index holds only until the list changes and
// should be read again after the strip moves. Following is one per-frame step named "pointer":
// hold and release remove it, hold-element replaces it. The argument and output specializations
// stand before RegisterFarming because its bindings use them.
std::string Fixed(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}
// Screen x,y, or "behind" for a point the camera cannot see.
std::string ScreenText(const glm::vec3& s) {
  // Written without a space after the comma, so a position stays one word in the listing: x 120, y
  // 80.5 gives 120.0,80.5.
  return s.z > 0 ? Fixed(s.x) + "," + Fixed(s.y) : std::string("behind");
}
// The whole word has to be used up: as an int, "12" parses but "12px" does not. Callers leave v
// uninitialized and may read it only after a true result.
template <typename T>
bool Parse(const std::string& s, T& v) {
  auto [p, ec] = FromChars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
// Where the object's collider centre shows on the screen; z <= 0 behind the camera.
glm::vec3 ScreenPoint(GameManager& gm, const SceneObject& o) {
  // An object without a collider is projected from its own position.
  const glm::vec3 centre = o.collider ? o.collider->center : glm::vec3(0.0f);
  return gm.Navigation_.Camera->WorldToScreenPoint(o.WorldPosition() + centre);
}
// The finger stops following whatever it followed.
void StopFollowing(Console& c) {
  // Everything that follows with the finger uses this one step name, so clearing it ends whatever
  // following is active.
  c.BeforeEachFrame("pointer", nullptr);
}

// Elements and chests by their index in the 'elements' and 'chests' listings.
template <typename T>
T& ByIndex(const std::vector<T*>& all, int n, const std::string& what) {
  // With three entries, 0 to 2 are accepted. The error adds an s to the name to point at the
  // listing command, so what must be the singular of a command: "element" leads to 'elements'.
  if (n < 0 || n >= static_cast<int>(all.size()))
    throw CommandError("no " + what + " " + std::to_string(n) + " (see '" + what + "s')");
  return *all[static_cast<size_t>(n)];
}

// Presses at once and then registers the step that keeps the finger on the element, so the pointer
// is already held before the next frame. Every check throws before the input is touched, so a
// failed command leaves an earlier hold and its following as they were. StopFollowing is not
// needed, because setting the step under the same name replaces the old one.
void HoldElement(Console& c, const std::vector<std::string>& w, const std::string&) {
  int i;
  if (w.size() != 2 || !Parse(w[1], i)) throw CommandError("usage: hold-element N");
  auto& gm = c.Game();
  // The index is resolved once, here. Later changes to the list cannot switch the finger to
  // another element.
  SceneObject& held = *ByIndex(gm.LocationControll_.LiveElements(), i, "element").gameObject;
  const glm::vec3 s = ScreenPoint(gm, held);
  if (s.z <= 0) throw CommandError("element " + w[1] + " is behind the camera");
  gm.Input.Hold({s.x, s.y});
  // Before each frame the finger moves to where the element now shows; once the element is
  // gone or behind the camera it stays where it was.
  c.BeforeEachFrame("pointer", [handle = held.Handle()](Console& c) {
    // A handle is captured instead of a reference because the element may be gone by a later
    // frame. The step then does nothing, but it stays registered until hold, release or another
    // hold-element.
    const SceneObject* o = handle.Get();
    if (!o) return;
    const glm::vec3 at = ScreenPoint(c.Game(), *o);
    if (at.z > 0) c.Game().Input.Hold({at.x, at.y});
  });
}
}  // namespace

// Lets an operation declare an Element& parameter. The number given is a place in LiveElements,
// not the element's id, and the reference is to the live object, so the operation changes the
// strip itself.
template <>
struct bind::Arg<Element> {
  static Element& Read(GameManager& gm, const Args& a, size_t i) {
    return ByIndex(gm.LocationControll_.LiveElements(), ArgInt(a, i), "element");
  }
};
// The same for chests, which are counted in their own list: chest 0 and element 0 are unrelated.
template <>
struct bind::Arg<ElementChest> {
  static ElementChest& Read(GameManager& gm, const Args& a, size_t i) {
    return ByIndex(gm.LocationControll_.LiveChests(), ArgInt(a, i), "chest");
  }
};
// Positions and offsets as [x, y, z].
template <>
struct bind::Arg<glm::vec3> {
  static glm::vec3 Read(GameManager&, const Args& a, size_t i) {
    auto f = ArgFloats(a, i);
    // Guards the three unchecked reads below; a shorter or longer list is refused, not padded or
    // cut.
    if (f.size() != 3) throw CommandError("a position has 3 entries");
    return {f[0], f[1], f[2]};
  }
};
// Prints the same three-entry form that the reader above accepts, so a position that was read can
// be passed back as an argument.
template <>
struct bind::Out<glm::vec3> {
  static Json Print(const glm::vec3& v) {
    return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)});
  }
};

void RegisterFarming(Registry& r) {
  using M = MiningControll;
  Binder<M> mining(r, "MiningControll", [](GameManager& gm) -> M& { return gm.MiningControll; });
  mining.Field("axeTime", &M::axeTime).Field("scytheTime", &M::scytheTime);
  mining.Field("pickaxeTime", &M::pickaxeTime).Field("fishrodTime", &M::fishrodTime);
  mining.Field("axeCooldown", &M::axeCooldown).Field("scytheCooldown", &M::scytheCooldown);
  mining.Field("pickaxeCooldown", &M::pickaxeCooldown);
  mining.Field("fishrodCooldown", &M::fishrodCooldown);
  mining.Field("BoostActivated", &M::BoostActivated);
  mining.Op("Setup", &M::Setup).Op("UpdateBoostParameters", &M::UpdateBoostParameters);
  mining.Op("CanMine", &M::CanMine).Op("MineElement", &M::MineElement);
  mining.Op("UpdateCulldowns", &M::UpdateCulldowns).Op("GetMiningPower", &M::GetMiningPower);

  // Elements and chests on the strip.
  auto self = [](GameManager& gm) -> GameManager& { return gm; };
  // An element has no fixed owner to bind to, so the binder is given the GameManager itself and
  // the element comes from the arguments through bind::Arg<Element>. Element.Cut with 2 cuts the
  // third element of the listing.
  Binder<GameManager> element(r, "Element", self);
  element.Op("Cut", [](Element& e) { e.Cut(); });
  element.Op("Initialize", [](Element& e, int id) { e.Initialize(id); });
  Binder<GameManager> chest(r, "ElementChest", self);
  chest.Op("Click", [](ElementChest& c) { c.Click(); });
  chest.Op("SelectLock", [](ElementChest& c, int lock) { c.SelectLock(lock); });
  chest.Op("SelectFail", [](ElementChest& c) { c.SelectFail(); });
  chest.Op("Open", [](ElementChest& c) { c.Open(); });
  chest.Op("Locks", [](ElementChest& c) {
    Json out = Json::array();
    // States are given as the numbers of their enum, in the order of the chest's locks.
    for (auto* l : c.Locks) out.push_back(static_cast<int>(l->State));
    return out;
  });
  Binder<GameManager>(r, "ElementChestLock", self).Op("TryOpen", [](ElementChest& c, int lock) {
    // The lock number comes from the script and is used as an index, so it is checked against the
    // list first. The same number is then handed to TryOpen.
    if (lock < 0 || lock >= static_cast<int>(c.Locks.size()))
      throw CommandError("a chest has locks 0 to 2");
    c.Locks[static_cast<size_t>(lock)]->TryOpen(lock);
  });

  Binder<RageStatic> rage(r, "RageStatic",
                          [](GameManager& gm) -> RageStatic& { return gm.RageStatic; });
  rage.Field("RageProgress", &RageStatic::RageProgress).Field("RageTime", &RageStatic::RageTime);
  rage.Field("fallSpeed", &RageStatic::fallSpeed);
  rage.Op("IncreaseRage", &RageStatic::IncreaseRage).Op("UpdateRage", &RageStatic::UpdateRage);
  rage.Op("StartRage", &RageStatic::StartRage).Op("EndRage", &RageStatic::EndRage);
  rage.Op("isRage", &RageStatic::isRage);

  // The element registry and its unlock state.
  using E = ElementsMapper;
  Binder<E> mapper(r, "ElementsMapper", [](GameManager& gm) -> E& { return gm.ElementsMapper; });
  mapper.Field("PlayerInstrumentUnlock", &E::PlayerInstrumentUnlock);
  mapper.Field("AxeMinedUnlocked", &E::AxeMinedUnlocked);
  mapper.Field("ScytheMinedUnlocked", &E::ScytheMinedUnlocked);
  mapper.Field("PickaxeMinedUnlocked", &E::PickaxeMinedUnlocked);
  mapper.Field("FishrodMinedUnlocked", &E::FishrodMinedUnlocked);
  // A number asks about an element id, a name about an instrument.
  mapper.Op("GetUnLocked", [](GameManager& gm, const Json& v) {
    // Only a JSON integer counts as an id: 3 takes this path, while 3.0 is a floating-point value
    // and goes on to the instrument reader.
    if (v.is_number_integer()) return Json(gm.ElementsMapper.GetUnLocked(v.get<int>()));
    return Json(gm.ElementsMapper.GetUnLocked(ArgEnum<ExperienceKind>({v}, 0, ExperienceNames())));
  });
  mapper.Op("SetUnLocked", &E::SetUnLocked);
  mapper.Op("CheckUnlockedInstrument", &E::CheckUnlockedInstrument);
  mapper.Op("SetUnLockedInstrument", &E::SetUnLockedInstrument).Op("LockAll", &E::LockAll);
  mapper.Op("GetElement", [](E& m, int id) {
    const ElementTemplate* t = m.GetElement(id);
    // An id without a template gives JSON null, so a script can tell it from a real entry without
    // the command failing.
    if (!t) return Json(nullptr);
    return Json{{"id", t->id},
                {"name", t->name},
                {"Instrument", ExperienceName(t->instrument)},
                {"Chance", t->Chance},
                {"radius", FloatValue(t->radius)},
                {"model", t->model}};
  });
  mapper.Op("UpdateObjects", &E::UpdateObjects).Op("SortArrayByID", &E::SortArrayByID);
  mapper.Op("SortArrayByName", &E::SortArrayByName);

  // The strip.
  using L = LocationControll;
  Binder<L> strip(r, "LocationControll",
                  [](GameManager& gm) -> L& { return gm.LocationControll_; });
  strip.Op("UpdateTemplate", &L::UpdateTemplate).Op("UpdateTemplates", &L::UpdateTemplates);
  strip.Op("GenerateMapTemplate", &L::GenerateMapTemplate).Op("ClearTemplates", &L::ClearTemplates);
  // Per position: the live template's name, or null behind the camera.
  strip.Value("templates", [](L& l) {
    Json out = Json::array();
    // Empty places are kept as null, so a position in the output is the same position in
    // templates.
    for (auto& t : l.templates) out.push_back(t ? Json(t->name) : Json(nullptr));
    return out;
  });

  // The camera.
  using N = Navigation;
  Binder<N> nav(r, "Navigation", [](GameManager& gm) -> N& { return gm.Navigation_; });
  nav.Op("VillageView", &N::VillageView).Op("GameView", &N::GameView);
  nav.Op("StartMove", &N::StartMove).Op("ContinueMove", &N::ContinueMove);
  nav.Op("GenerateVillageTemplate", &N::GenerateVillageTemplate);
  nav.Op("GenerateMapTemplate", &N::GenerateMapTemplate).Op("MapView", &N::MapView);
  nav.Op("SetCameraParameters", &N::SetCameraParameters);
  nav.Op("GetVillageVerticalOffset", &N::GetVillageVerticalOffset);
  nav.Op("SetCameraOffset", &N::SetCameraOffset).Op("CameraOffset", &N::CameraOffset);
  nav.Field("targetPosition", &N::targetPosition).ReadOnly("position", &N::position);
  // Registered as a computed value because the position sits behind the Root pointer, where no
  // pointer to a Navigation member can reach it.
  nav.Value("Root", [](N& n) { return n.Root->transform.localPosition; });
  nav.Field("MaxOffset", &N::MaxOffset);
  nav.Value("Camera", [](N& n) {
    auto& c = *n.Camera;
    // The vectors are converted explicitly because this object is put together by hand. Both are
    // local to the camera's parent, unlike the world positions used for the screen points.
    return Json{{"position", bind::Out<glm::vec3>::Print(c.gameObject->transform.localPosition)},
                {"rotation", bind::Out<glm::vec3>::Print(c.gameObject->transform.localEulerAngles)},
                {"fov", FloatValue(c.fieldOfView)},
                {"screen", Json::array({c.pixelWidth, c.pixelHeight})}};
  });
}

// The listings walk the same LiveElements and LiveChests that ByIndex reads, and in the same
// order. That is what makes a printed index usable in hold-element and in the Element and
// ElementChest operations.
void AddFarmingCommands(Console& console) {
  console.AddCommand(
      "hold",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        float x, y;
        // The count is tested first, so w[1] and w[2] exist when they are parsed.
        if (w.size() != 3 || !Parse(w[1], x) || !Parse(w[2], y))
          throw CommandError("usage: hold X Y");
        // Without this, a step left by hold-element would pull the finger back to its element
        // before the next frame.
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
        // The step has to go as well: left in place, it would press the pointer again before the
        // next frame.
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
          // An inactive element still takes an index and a line, marked removed; skipping it would
          // shift the numbers away from those ByIndex uses. The collider shows as on only if the
          // element is active, has a collider and that collider is enabled.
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
