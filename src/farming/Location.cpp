/*
 * Builds and clears the strip of places the player travels along. UpdateTemplates keeps the
 * current and next stretch in place and destroys those behind; GenerateTemplate makes a stretch,
 * and BuildLocation gives it spawners, which fill their points with elements over several frames
 * and with chests at once. An index in templates is a position on the strip, and a handle whose
 * object is gone marks a stretch that can be built again. Environment separately feeds cloud and
 * water values to the shaders.
 */
#include "farming/Location.h"

#include <algorithm>
#include <functional>

#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace korvanne {

SceneObject& CreateElementObject(GameManager& gm, const ElementTemplate& t, SceneObject* parent) {
  SceneObject& obj = gm.Scene.Create("Element " + std::to_string(t.id), parent);
  obj.model = t.model;
  // The centre sits one radius up, so the sphere rests on the origin of the object.
  obj.collider = SphereCollider{glm::vec3(0.0f, t.radius, 0.0f), t.radius, true};
  auto& e = obj.AddComponent<Element>(gm);
  e.Chance = t.Chance;
  e.Instrument = t.instrument;
  if (t.animated) {
    obj.animator.emplace();
    e.Anim = &*obj.animator;
  }
  if (t.rendererProgress) e.RendererProgress = &obj;
  SceneObject& bar = gm.Scene.Create("DamageBar", &obj);
  bar.model = "damage_bar";
  bar.transform.localPosition = {0.0f, t.height + 0.4f, 0.0f};
  e._progress = &bar.AddComponent<MiningProgress>();
  // Called by hand so that the bar is hidden from the moment it exists.
  e._progress->Start();
  return obj;
}

void SpawnerBase::Initialize() {
  spawning_ = gm.Scheduler().Start(Spawn());
}

// Elements are parented to the points, not to the spawner, so the child count stays fixed while
// the loop is suspended between frames.
Sequence SpawnerBase::Spawn() {
  const int instrument = static_cast<int>(Resource);
  const int minimum = instrument >= 1 && instrument <= 4 ? (instrument - 1) * 100 : 0;
  // One past the highest open id, because the upper bound of an integer Range is excluded. For
  // instrument 2 with 103 open, minimum is 100 and the draw gives 100 to 103.
  _highUnlocked = gm.ElementsMapper.GetUnLocked(Resource) + 1;
  // Nothing of this range is open yet (an instrument the levels have not reached).
  if (_highUnlocked <= minimum) co_return;
  for (size_t i = 0; i < gameObject->ChildCount(); ++i) {
    // Density is the share of points to fill: at 0.3 about three in ten get an element. Skipped
    // points cost no frame.
    if (gm.Random().Range(0.0f, 1.0f) >= Density) continue;
    const int id = gm.Random().Range(minimum, _highUnlocked);
    const ElementTemplate* t = gm.ElementsMapper.GetElement(id);
    if (!t) {
      gm.LocationControll_.WarnMissingTemplate(id);
      continue;
    }
    SceneObject* point = gameObject->Child(i);
    SceneObject& obj = CreateElementObject(gm, *t, point);
    // Rolls the element's own Chance, so a point that passed the density test can still end up
    // with a hidden element. It also reads the world position, so the object must already hang
    // under its point.
    obj.GetComponent<Element>()->Initialize(id);
    co_await NextFrame{};
  }
}

void SpawnerBase::SnapPoints() {
  for (SceneObject* p : gameObject->Children()) {
    // Starting 10 units up lets a point that lies below the surface be lifted onto it. A point
    // with nothing under the ray stays where it is.
    Ray down{p->WorldPosition() + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0)};
    if (auto hit = gm.Scene.Raycast(down)) p->SetWorldPosition(hit->point);
  }
}

void Spawner::Initialize() {
  // Points only: chests placed earlier become children of the points, not of the spawner.
  const std::vector<SceneObject*> points = gameObject->Children();
  for (SceneObject* point : points) {
    SceneObject& chest = CreateChestObject(gm, point);
    // Cancels the half turn a location may have, so chests and their panels face the same way
    // everywhere.
    chest.SetWorldRotation(glm::vec3(0.0f));
    chest.GetComponent<ElementChest>()->Initialize(0);
  }
}

void Environment::Start() {
  globalTextures["_Clouds"] = Clouds;
  globalVectors["_Clouds_ST"] = {Scale, Scale, 0.0f, 0.0f};
  globalVectors["_WaterMid"] = glm::vec4(UnderWaterMid, 1.0f);
  globalVectors["_WaterDeep"] = glm::vec4(UnderWaterDeep, 1.0f);
}

// Only the cloud entry is rewritten, so a change to Scale shows at the next update while new water
// colours need Start. At a Speed of 0.1 the offset reaches 1 after ten seconds.
void Environment::Update(float dt) {
  scroll_ += dt * Speed;
  globalVectors["_Clouds_ST"] = {Scale, Scale, scroll_.x, scroll_.y};
}

SceneObject& LocationControll::BuildLocation(const LocationTemplate& t, glm::vec3 at, float yaw) {
  SceneObject& root = gm.Scene.Create("Location " + t.name);
  root.model = t.model;
  // The root is placed before anything is spawned, because elements derive their facing from their
  // world position.
  root.transform.localPosition = at;
  root.transform.localEulerAngles = {0.0f, yaw, 0.0f};
  std::vector<SpawnerBase*> spawners;
  for (const auto& s : t.spawners) {
    SceneObject& so =
        gm.Scene.Create(std::string("Spawner ") + ExperienceName(s.instrument), &root);
    auto& sp = so.AddComponent<SpawnerBase>(gm);
    sp.Density = s.Density;
    sp.Resource = s.instrument;
    for (const auto& p : s.points) gm.Scene.Create("Point", &so).transform.localPosition = p;
    spawners.push_back(&sp);
  }
  if (!t.chestPoints.empty()) {
    SceneObject& co = gm.Scene.Create("Chests", &root);
    auto& sp = co.AddComponent<Spawner>(gm);
    for (const auto& p : t.chestPoints) gm.Scene.Create("Point", &co).transform.localPosition = p;
    sp.Start();
  }
  // Element spawners start once all points exist and Density and Resource are set, since Spawn
  // reads them.
  for (auto* sp : spawners) sp->Start();
  return root;
}

// Position 0 is the village or the map, by game mode; the others are random locations. With a
// TemplateSize of 20, position 3 lies at z 60.
ObjectHandle LocationControll::GenerateTemplate(int pos) {
  const float z = static_cast<float>(pos * gm.Parameters.TemplateSize);
  const auto& holder = gm.LocationHolder;
  if (pos != 0) {
    if (holder.Template.empty()) {
      gm.Log().Error("No location templates to build the strip from");
      // The empty handle makes UpdateTemplate try again the next time this position is asked for.
      return {};
    }
    const auto& t = holder.Template[static_cast<size_t>(
        gm.Random().Range(0, static_cast<int>(holder.Template.size())))];
    // Either 0 or 1, so a location stands as made or turned by 180 degrees, which adds variety to
    // the strip.
    const int k = gm.Random().Range(0, 2);
    return BuildLocation(t, {0.0f, 0.0f, z}, static_cast<float>(k) * 180.0f).Handle();
  }
  const bool village = gm.GameControll.Mode == GameControll::GameModes::Village;
  const PlaceTemplate& place = village ? holder.Village : holder.Map;
  SceneObject& obj =
      gm.Scene.Create(place.name.empty() ? (village ? "Village" : "Map") : place.name);
  obj.model = place.model;
  obj.transform.localPosition = {0.0f, 0.0f, z};
  if (village) gm.Presentation.VillageBuilt();
  return obj.Handle();
}

void LocationControll::UpdateTemplate(int pos) {
  if (pos < 0) return;
  if (static_cast<size_t>(pos) >= templates.size()) {
    // The camera only ever asks for the next position; fill any gap all the same.
    while (templates.size() < static_cast<size_t>(pos)) templates.emplace_back();
    templates.push_back(GenerateTemplate(pos));
  }
  if (!templates[static_cast<size_t>(pos)])
    templates[static_cast<size_t>(pos)] = GenerateTemplate(pos);
}

// At position 5 this ensures 5 and 6 and clears 0 to 4. Earlier positions are checked on every
// call, so a stretch kept for its chest goes on the first call after the lock game ends.
void LocationControll::UpdateTemplates(int pos) {
  UpdateTemplate(pos);
  UpdateTemplate(pos + 1);
  // A stretch the camera has passed goes, unless a chest on it is still being picked: its
  // panel waits on screen, so the stretch stays (out of sight) until the lock game ends.
  for (int i = 0; i < pos && static_cast<size_t>(i) < templates.size(); ++i)
    if (SceneObject* o = templates[static_cast<size_t>(i)].Get(); o && !HoldsChestInPlay(o))
      gm.Scene.Destroy(o);
}

// Appends, so templates must be empty for the place to land at index 0.
void LocationControll::GenerateMapTemplate() {
  templates.push_back(GenerateTemplate(0));
}

void LocationControll::ClearTemplates() {
  // The run is over: a chest still being picked is lost, and the player is told so.
  for (ElementChest* c : LiveChests()) c->LeaveBehind();
  for (auto& t : templates)
    if (SceneObject* o = t.Get()) gm.Scene.Destroy(o);
  templates.clear();
}

namespace {
template <typename T>
void Collect(SceneObject* o, std::vector<T*>& out) {
  if (o->PendingDestroy()) return;
  // Elements and chests are made with their collider (CreateElementObject, CreateChestObject),
  // and neither holds either kind: only what carries a collider is asked for the component, and
  // nothing below it is visited. The lists are rebuilt often.
  if (o->collider) {
    if (auto* c = o->GetComponent<T>()) out.push_back(c);
    return;
  }
  // Children are visited in order, which gives the lists their template and point order. Hidden
  // and cut objects are collected too; callers must tell them apart.
  for (SceneObject* ch : o->Children()) Collect(ch, out);
}
}  // namespace

std::vector<Element*> LocationControll::LiveElements() const {
  std::vector<Element*> out;
  for (const auto& t : templates)
    if (SceneObject* o = t.Get()) Collect(o, out);
  return out;
}

bool LocationControll::HoldsChestInPlay(SceneObject* stretch) const {
  std::vector<ElementChest*> chests;
  Collect(stretch, chests);
  return std::any_of(chests.begin(), chests.end(), [](ElementChest* c) { return c->InPlay(); });
}

std::vector<ElementChest*> LocationControll::LiveChests() const {
  std::vector<ElementChest*> out;
  for (const auto& t : templates)
    if (SceneObject* o = t.Get()) Collect(o, out);
  return out;
}

// warned_ is not reset by ClearTemplates, so an id is reported once for the life of this object,
// not once per run.
void LocationControll::WarnMissingTemplate(int id) {
  if (!warned_.insert(id).second) return;
  gm.Log().Warning("No element template for id " + std::to_string(id) + "; spawn point skipped");
}

}  // namespace korvanne
