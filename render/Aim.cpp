/*
 * Projects the collider centre of live scene objects through the navigation camera to find a
 * screen point. Cut, locked, opened or inactive objects are passed over first, then points behind
 * the camera or outside a central band of the window. With no camera or no match, the result is
 * empty.
 */
#include "Aim.h"

#include <cmath>

#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "ui/Navigation.h"

namespace korvanne::render {

std::optional<Target> ElementInView(GameManager& gm, float w, float h, uint64_t keep) {
  Camera* cam = gm.Navigation_.Camera;
  if (!cam) return std::nullopt;
  std::optional<Target> best;
  float bestScore = 1e9f;
  for (Element* e : gm.LocationControll_.LiveElements()) {
    if (e->IsCut() || !e->gameObject->ActiveInHierarchy() ||
        !gm.ElementsMapper.CheckUnlockedInstrument(e->Instrument))
      continue;
    const glm::vec3 world = e->gameObject->WorldPosition() + e->gameObject->collider->center;
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0 || p.x < 0.12f * w || p.x > 0.88f * w || p.y < 0.25f * h || p.y > 0.75f * h)
      continue;
    const Target t{e->gameObject->Id(), {p.x, p.y}};
    // The kept element wins once it passes the checks above, whatever its score.
    if (t.id == keep) return t;
    // In a 1000 by 2000 window, a point at (400, 1100) scores 100 + 100 = 200; on a tie the
    // earlier element stays.
    const float score = std::abs(p.y - 0.5f * h) + std::abs(p.x - 0.5f * w);
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

std::optional<Target> ChestInView(GameManager& gm, float w, float h) {
  Camera* cam = gm.Navigation_.Camera;
  if (!cam) return std::nullopt;
  for (ElementChest* c : gm.LocationControll_.LiveChests()) {
    if (c->isOpened || !c->gameObject->ActiveInHierarchy()) continue;
    const glm::vec3 world = c->gameObject->WorldPosition() + c->gameObject->collider->center;
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0 || p.x < 0.1f * w || p.x > 0.9f * w || p.y < 0.25f * h || p.y > 0.8f * h) continue;
    // The first chest to pass is taken, in list order, not the nearest.
    return Target{c->gameObject->Id(), {p.x, p.y}};
  }
  return std::nullopt;
}

}  // namespace korvanne::render
