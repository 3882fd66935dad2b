#include "SceneView.h"

#include "MapModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameManager.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "platform/Camera.h"
#include "raids/RaidsStatic.h"
#include "ui/MapViews.h"
#include "ui/UI.h"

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

}  // namespace

glm::vec3 SceneView::BuildingSpot(int building) {
  switch (building) {
    case 0:
      return {0, 0, 7};
    case 1:
      return {-9, 0, 14};
    case 2:
      return {9, 0, 14};
    case 3:
      return {-17, 0, 7};
    case 4:
      return {17, 0, 7};
    case 10:
      return {8, 0, 2};
    case 11:
      return {-8, 0, 2};
    case 12:
      return {-15, 0, -4};
    case 13:
      return {15, 0, -4};
    default:
      return {0, 0, 0};
  }
}

void SceneView::Draw(GameManager& gm, int width, int height, float dt) {
  ++frameNo_;
  time_ += dt;
  Camera* cam = gm.Navigation_.Camera;
  if (cam) {
    cam->pixelWidth = width;
    cam->pixelHeight = height;
    const glm::mat4 world = cam->gameObject->WorldMatrix();
    frame_.view = glm::inverse(world);
    frame_.cameraPosition = glm::vec3(world[3]);
    // The scene is left-handed (forward +z), as the game's transforms are.
    frame_.projection =
        glm::perspectiveLH_NO(glm::radians(cam->fieldOfView),
                              static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                              cam->nearClipPlane, cam->farClipPlane);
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
  g.time = time_;

  renderer_.BeginFrame(width, height, frame_, g);
  for (SceneObject* root : gm.Scene.Roots()) DrawObject(gm, *root, dt);
  // The far meadow and the sky go last so the depth test spares the covered pixels.
  if (horizon_.Empty()) {
    MeshData m;
    m.Quad({-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, glm::vec3(0.36f, 0.58f, 0.27f));
    horizon_ = GpuMesh(m);
  }
  renderer_.Draw(horizon_, glm::translate(glm::mat4(1.0f), {frame_.cameraPosition.x, -0.4f,
                                                            frame_.cameraPosition.z}) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(1500.0f, 1.0f, 1500.0f)));
  renderer_.DrawSky(width, height, frame_);

  // Forget animations of objects that are gone.
  for (auto it = anims_.begin(); it != anims_.end();)
    it = frameNo_ - it->second.frame > 120 ? anims_.erase(it) : std::next(it);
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
        renderer_.Draw(model.stump, world);
        if (tree) {  // falls over, lies a moment, sinks away
          const float fall = Smooth(t / 0.8f);
          const float sink = Smooth((t - 1.6f) / 0.6f);
          if (sink < 1.0f) {
            glm::mat4 m = world * glm::translate(glm::mat4(1.0f), {0, 0.35f - 0.6f * sink, 0}) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(88.0f * fall), {1, 0, 0}) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(1.0f - 0.6f * sink));
            renderer_.Draw(model.body, m, glm::vec4(1, 1, 1, 1.0f - sink));
          }
        } else {  // hops, shrinks and is gone
          const float s = Smooth(t / 0.45f);
          if (s < 1.0f) {
            const float hop = std::sin(std::min(t / 0.45f, 1.0f) * 3.14159f) * 0.6f;
            glm::mat4 m = world * glm::translate(glm::mat4(1.0f), {0, hop, 0}) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(1.0f - s));
            renderer_.Draw(model.body, m);
          }
        }
        if (!model.water.Empty()) renderer_.Draw(model.water, world, glm::vec4(1), 1);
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
      renderer_.Draw(model.body, world, tint);
      if (!model.lid.Empty()) {
        glm::mat4 hinge = glm::translate(glm::mat4(1.0f), {0, model.lidPivotY, model.lidPivotZ}) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(-lidAngle), {1, 0, 0});
        renderer_.Draw(model.lid, world * hinge, tint);
      }
      if (!model.water.Empty()) renderer_.Draw(model.water, world, glm::vec4(1), 1);
    }
    if (obj.model.find("village") != std::string::npos) DrawVillage(gm, obj.WorldMatrix());
    if (obj.model.rfind("map", 0) == 0) DrawMap(gm, obj.WorldMatrix());
  }
  for (SceneObject* child : obj.Children()) DrawObject(gm, *child, dt);
}

void SceneView::DrawVillage(GameManager& gm, const glm::mat4& world) {
  for (Building b : kBuildings) {
    int level = gm.VillageStatic.GetLevel(b);
    if (level == 0 && !gm.UnlockProgress.CheckUnlockBuilding(b)) level = -1;
    const Model& m = models_.Building(static_cast<int>(b), level);
    // Doors face the camera, which looks along +z.
    glm::mat4 at = world * glm::translate(glm::mat4(1.0f), BuildingSpot(static_cast<int>(b))) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {0, 1, 0});
    renderer_.Draw(m.body, at);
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
  renderer_.Draw(mapPlaces_, world);
  if (!mapPools_.Empty()) renderer_.Draw(mapPools_, world, glm::vec4(1), 1);
}

}  // namespace korvanne::render
