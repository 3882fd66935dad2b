#include "SceneView.h"

#include "MapModels.h"

#include "FramePacer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/SceneData.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "ui/MapViews.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne::render {

namespace {

constexpr Building kBuildings[] = {Building::Houses, Building::Sawmill, Building::Herbalist,
                                   Building::Quarry, Building::Fishery, Building::Alchemy,
                                   Building::Market, Building::Raids,   Building::Huntsmans};

bool SkipModel(const std::string& model) {
  // Drawn by the HUD, not as 3D objects.
  return model.empty() || model == "damage_bar" || model.rfind("lock_", 0) == 0;
}

float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

constexpr float kMeadowY = -0.4f;
constexpr float kMeadowHalf = 1500.0f;

// Whether any sky shows: not when every corner of the view looks down onto the far meadow, which
// then covers the whole screen behind the objects. Skipping the sky spares a full-screen pass.
bool SkyVisible(const glm::mat4& cameraWorld, float fovY, float aspect) {
  const glm::vec3 eye(cameraWorld[3]);
  if (eye.y <= kMeadowY) return true;
  const float ty = std::tan(glm::radians(fovY) * 0.5f), tx = ty * aspect;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const glm::vec3 d = glm::mat3(cameraWorld) * glm::vec3(sx * tx, sy * ty, 1.0f);
      if (d.y >= -1e-4f) return true;
      const float t = (eye.y - kMeadowY) / -d.y;
      if (std::max(std::abs(d.x * t), std::abs(d.z * t)) > 0.95f * kMeadowHalf) return true;
    }
  return false;
}

}  // namespace

glm::vec3 SceneView::BuildingSpot(int building) {
  switch (building) {
    case 0:
      return {0, 0, 7};
    case 1:  // the sawmill and the alchemist sit where the tutorial turns the camera
      return {9, 0, 14};
    case 2:
      return {-9, 0, 14};
    case 3:
      return {-17, 0, 7};
    case 4:
      return {17, 0, 7};
    case 10:
      return {-8, 0, 2};
    case 11:
      return {8, 0, 2};
    case 12:
      return {-15, 0, -4};
    case 13:
      return {15, 0, -4};
    default:
      return {0, 0, 0};
  }
}

uint64_t SceneView::Prepare(GameManager& gm, int width, int height, float dt, float scale,
                            bool ambient) {
  ++frameNo_;
  if (ambient) time_ += dt;
  width_ = width;
  height_ = height;
  scale_ = scale;
  Camera* cam = gm.Navigation_.Camera;
  if (cam) {
    cam->pixelWidth = width;
    cam->pixelHeight = height;
    const glm::mat4 world = cam->gameObject->WorldMatrix();
    skyVisible_ = SkyVisible(world, cam->fieldOfView,
                             static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    frame_.view = glm::inverse(world);
    frame_.cameraPosition = glm::vec3(world[3]);
    // The scene is left-handed (forward +z), as the game's transforms are.
    frame_.projection =
        glm::perspectiveLH_NO(glm::radians(cam->fieldOfView),
                              static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                              cam->nearClipPlane, cam->farClipPlane);
  }
  {
    // The view's six planes, pointing inwards and normalised, from the combined matrix.
    const glm::mat4 m = glm::transpose(frame_.projection * frame_.view);
    for (int i = 0; i < 3; ++i) {
      planes_[2 * i] = m[3] + m[i];
      planes_[2 * i + 1] = m[3] - m[i];
    }
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
  }
  frame_.fogStart = gm.Scene.fogStartDistance;
  frame_.fogEnd = gm.Scene.fogEndDistance;

  ShaderGlobals g;
  const auto& env = gm.LocationControll_.Environment;
  if (auto it = env.globalVectors.find("_Clouds_ST"); it != env.globalVectors.end())
    g.cloudsST = it->second;
  if (auto it = env.globalVectors.find("_WaterMid"); it != env.globalVectors.end())
    g.waterMid = glm::vec3(it->second);
  if (auto it = env.globalVectors.find("_WaterDeep"); it != env.globalVectors.end())
    g.waterDeep = glm::vec3(it->second);
  // Held still, the clouds' shadows keep their place and carry on from it afterwards.
  const glm::vec2 scroll(g.cloudsST.z, g.cloudsST.w);
  if (!ambient && frameNo_ > 1) cloudsHeld_ += scroll - lastScroll_;
  lastScroll_ = scroll;
  g.cloudsST.z -= cloudsHeld_.x;
  g.cloudsST.w -= cloudsHeld_.y;
  g.time = time_;
  globals_ = g;

  queue_.clear();
  first_.clear();
  grounds_.clear();
  for (SceneObject* root : gm.Scene.Roots()) DrawObject(gm, *root, dt);
  // Opaque nearest first, so the depth test rejects what lies behind before it is shaded; water
  // after the solid things on its banks; translucent ones last, farthest first, over the rest.
  auto rank = [](const Item& i) { return i.tint.a < 1.0f ? 2 : i.surface == Surface::Water; };
  std::stable_sort(queue_.begin(), queue_.end(), [&](const Item& a, const Item& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return ra == 2 ? a.depth > b.depth : a.depth < b.depth;
  });
  // Forget animations of objects that are gone.
  for (auto it = anims_.begin(); it != anims_.end();)
    it = frameNo_ - it->second.frame > 120 ? anims_.erase(it) : std::next(it);

  FrameHash hash;
  hash.Add(width);
  hash.Add(height);
  hash.Add(scale);
  hash.Add(frame_.view);
  hash.Add(frame_.projection);
  hash.Add(frame_.fogStart);
  hash.Add(frame_.fogEnd);
  hash.Add(globals_);
  hash.Add(skyVisible_);
  for (const auto* list : {&first_, &queue_})
    for (const Item& i : *list) {
      hash.Add(i.mesh);
      hash.Add(i.model);
      hash.Add(i.tint);
      hash.Add(i.surface);
    }
  return hash.Value();
}

void SceneView::Submit() {
  renderer_.BeginFrame(width_, height_, frame_, globals_, scale_);
  for (const Item& i : first_) renderer_.Draw(*i.mesh, i.model, i.tint, i.surface);
  auto rank = [](const Item& i) { return i.tint.a < 1.0f ? 2 : i.surface == Surface::Water; };
  auto translucent =
      std::find_if(queue_.begin(), queue_.end(), [&](const Item& i) { return rank(i) == 2; });
  for (auto it = queue_.begin(); it != translucent; ++it)
    renderer_.Draw(*it->mesh, it->model, it->tint, it->surface);
  // The far meadow and the sky go after the opaque things so the depth test spares the covered
  // pixels. The meadow is rings around the camera, finer near it, so its fog is right per vertex.
  // What of it the ground tiles hide from the camera is left out: it would still be depth-tested,
  // across most of the screen.
  if (meadow_.pieces.empty()) {
    meadow_ = MeadowRings(kMeadowHalf, glm::vec3(0.36f, 0.58f, 0.27f));
    horizon_ = GpuMesh(meadow_.mesh, false, true);
    meadowRuns_ = {{0, static_cast<uint32_t>(meadow_.mesh.vertices.size())}};  // all of it
    meadow_.mesh = MeshData();  // on the GPU now; the pieces are what the choice needs
  }
  // Worked out again only when the view or the tiles change.
  std::vector<std::pair<glm::mat4, const GroundCover*>> seen = {
      {frame_.projection * frame_.view, nullptr}};
  for (const CoveredGround& g : grounds_) seen.emplace_back(g.world, g.cover);
  if (seen != meadowSeen_) {
    std::vector<std::pair<uint32_t, uint32_t>> runs =
        MeadowRuns(meadow_, frame_.cameraPosition, kMeadowY, seen[0].first, grounds_);
    if (runs != meadowRuns_) {
      horizon_.Select(runs);
      meadowRuns_ = std::move(runs);
    }
    meadowSeen_ = std::move(seen);
  }
  renderer_.Draw(horizon_, glm::translate(glm::mat4(1.0f), {frame_.cameraPosition.x, kMeadowY,
                                                            frame_.cameraPosition.z}));
  if (skyVisible_) renderer_.DrawSky(frame_);
  for (auto it = translucent; it != queue_.end(); ++it)
    renderer_.Draw(*it->mesh, it->model, it->tint, it->surface);
  renderer_.EndScene();
}

void SceneView::DrawObject(GameManager& gm, SceneObject& obj, float dt) {
  if (!obj.activeSelf || obj.PendingDestroy()) return;
  if (!SkipModel(obj.model)) {
    const Model& model = models_.Get(obj.model);
    glm::mat4 world = obj.WorldMatrix();
    Anim& a = anims_[obj.Id()];
    a.frame = frameNo_;
    if (obj.animator && obj.animator->triggers.size() > a.seen) {
      a.seen = obj.animator->triggers.size();
      a.playing = obj.animator->triggers.back();
      a.t = 0;
    }
    a.t += dt;
    a.shake += dt;
    bool cut = false;
    if (auto* e = obj.GetComponent<Element>()) {
      // The model takes the element's height from its template, so the crown stays over the
      // collider the pointer must hit and under the damage bar.
      if (const ElementTemplate* t = gm.ElementsMapper.GetElement(e->id); t && model.height > 0) {
        const float k = std::clamp(t->height / model.height, 0.4f, 2.5f);
        world = world * glm::scale(glm::mat4(1.0f), glm::vec3(k));
      }
      if (a.lastHp >= 0 && e->hp < a.lastHp) a.shake = 0;
      a.lastHp = e->hp;
      cut = e->IsCut();
      if (a.shake < 0.25f && !cut) {  // a strike: a quick wobble and squash
        const float k = std::sin(a.shake * 60.0f) * (0.25f - a.shake) * 4.0f;
        world = world * glm::rotate(glm::mat4(1.0f), glm::radians(6.0f * k), glm::vec3(0, 0, 1)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + 0.05f * k, 1.0f - 0.05f * k, 1.0f));
      }
      if (cut) {
        const bool tree = e->Instrument == ExperienceKind::Axe;
        const float t = a.playing == "Cut" ? a.t : 10.0f;
        // What stays on the ground.
        Queue(model.stump, world);
        if (tree) {  // falls over, lies a moment, sinks away
          const float fall = Smooth(t / 0.8f);
          const float sink = Smooth((t - 1.6f) / 0.6f);
          if (sink < 1.0f) {
            glm::mat4 m = world * glm::translate(glm::mat4(1.0f), {0, 0.35f - 0.6f * sink, 0}) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(88.0f * fall), {1, 0, 0}) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(1.0f - 0.6f * sink));
            Queue(model.body, m, glm::vec4(1, 1, 1, 1.0f - sink));
          }
        } else {  // hops, shrinks and is gone
          const float s = Smooth(t / 0.45f);
          if (s < 1.0f) {
            const float hop = std::sin(std::min(t / 0.45f, 1.0f) * 3.14159f) * 0.6f;
            glm::mat4 m = world * glm::translate(glm::mat4(1.0f), {0, hop, 0}) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(1.0f - s));
            Queue(model.body, m);
          }
        }
        if (!model.water.Empty()) Queue(model.water, world, glm::vec4(1), Surface::Water);
      }
    }
    if (!cut) {
      glm::vec4 tint(1.0f);
      float lidAngle = 0;
      if (obj.GetComponent<ElementChest>()) {
        if (a.playing == "Start") {  // rattles, lid ajar
          world = world * glm::rotate(glm::mat4(1.0f),
                                      glm::radians(4.0f * std::sin(a.t * 40.0f) *
                                                   std::max(0.0f, 0.5f - a.t) * 2.0f),
                                      {0, 0, 1});
          lidAngle = 12.0f * Smooth(a.t / 0.3f);
        } else if (a.playing == "Open") {
          lidAngle = 12.0f + 93.0f * Smooth(a.t / 0.5f);
          const float glow = std::max(0.0f, 1.0f - a.t) * 0.5f;
          tint = glm::vec4(1.0f + glow, 1.0f + glow, 1.0f + 0.3f * glow, 1.0f);
        } else if (a.playing == "Close") {  // jammed: slams shut and darkens
          lidAngle = 12.0f * (1.0f - Smooth(a.t / 0.15f));
          tint = glm::vec4(0.55f, 0.5f, 0.5f, 1.0f);
        }
      }
      if (Queue(model.body, world, tint) && tint.a >= 1.0f)
        if (auto covered = Covering(world, model.ground, kMeadowY)) grounds_.push_back(*covered);
      if (!model.lid.Empty()) {
        glm::mat4 hinge = glm::translate(glm::mat4(1.0f), {0, model.lidPivotY, model.lidPivotZ}) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(-lidAngle), {1, 0, 0});
        Queue(model.lid, world * hinge, tint);
      }
      if (!model.water.Empty()) Queue(model.water, world, glm::vec4(1), Surface::Water);
    }
    if (obj.model.find("village") != std::string::npos) DrawVillage(gm, obj.WorldMatrix());
    if (obj.model.rfind("map", 0) == 0) DrawMap(gm, obj.WorldMatrix());
  }
  for (SceneObject* child : obj.Children()) DrawObject(gm, *child, dt);
}

bool SceneView::Queue(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint,
                      Surface surface) {
  if (mesh.Empty()) return false;
  // Whatever lies wholly outside the view is not sent: the software rasteriser would still
  // transform and clip every one of its vertices.
  const glm::vec4 center = model * glm::vec4(mesh.Center(), 1.0f);
  const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  const float radius = mesh.Radius() * stretch;
  for (const glm::vec4& plane : planes_)
    if (glm::dot(plane, center) < -radius) return false;
  // Distance along the view, from the object's origin: enough to order whole objects.
  const float depth = (frame_.view * model[3]).z;
  queue_.push_back({&mesh, model, tint, surface, depth});
  return true;
}

void SceneView::DrawVillage(GameManager& gm, const glm::mat4& world) {
  for (Building b : kBuildings) {
    int level = gm.VillageStatic.GetLevel(b);
    if (level == 0 && !gm.UnlockProgress.CheckUnlockBuilding(b)) level = -1;
    const Model& m = models_.Building(static_cast<int>(b), level);
    // Doors face the camera, which looks along +z.
    glm::mat4 at = world * glm::translate(glm::mat4(1.0f), BuildingSpot(static_cast<int>(b))) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {0, 1, 0});
    Queue(m.body, at);
  }
}

void SceneView::DrawMap(GameManager& gm, const glm::mat4& world) {
  if (!mapBuilt_) {
    mapBuilt_ = true;
    std::vector<MapPlaceShape> places;
    const MapUsersLayout& layout = gm.UI_.MapControll.Clickers.Layout();
    for (const MapUserElement& e : layout.UserElements) places.push_back({e.Position, "home"});
    for (const MapUserElement& e : layout.UsersElements) places.push_back({e.Position, "rival"});
    for (const MapRaidElement& e : gm.RaidsStatic.RaidElements())
      places.push_back({glm::vec3(e.Position[0], e.Position[1], e.Position[2]), e.Icon});
    // Only the first sector is the player's; further entries would be drawn as rivals'.
    for (size_t i = 1; i < layout.UserElements.size(); ++i) places[i].icon = "rival";
    ModelMeshes meshes = BuildMapPlaces(places);
    mapPlaces_ = GpuMesh(meshes.body);
    mapPools_ = GpuMesh(meshes.water);
  }
  first_.push_back({&mapPlaces_, world, glm::vec4(1), Surface::Plain, 0});
  if (!mapPools_.Empty()) first_.push_back({&mapPools_, world, glm::vec4(1), Surface::Water, 0});
}

}  // namespace korvanne::render
