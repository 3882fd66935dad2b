/*
 * Lays the world map's markers over the 3D scene: dashed travel lines, labels for rivals, raids
 * and home, and the time left on each journey. It finds the map object in the scene, then projects
 * map-local points through its world matrix and the camera to canvas pixels. Drawing order is also
 * tap order, so home lies over the raids where labels overlap. A tapped raid or home label calls
 * the clickers object and ends the pass.
 */
#include <cmath>
#include <string>

#include <glm/mat4x4.hpp>

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "ui/MapViews.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"

namespace korvanne::render::views {

namespace {

// Depth-first search for the first live object whose model name starts with "map". An inactive or
// dying object hides its whole subtree from the search.
SceneObject* FindMap(SceneObject& obj) {
  if (!obj.activeSelf || obj.PendingDestroy()) return nullptr;
  if (obj.model.rfind("map", 0) == 0) return &obj;
  for (SceneObject* child : obj.Children())
    if (SceneObject* m = FindMap(*child)) return m;
  return nullptr;
}

// Turns map-local positions into canvas points. It is built anew each frame, as the camera and the
// map's matrix may have changed.
struct Projector {
  const Camera* cam;
  glm::mat4 world;
  float H;
  float W;
  // On screen (with a margin for the label around the point) and in front of the camera.
  bool At(glm::vec3 p, float lift, ImVec2& out) const {
    // The lift is added before the world matrix is applied, so it is in the map's own units and
    // follows its scale and rotation.
    const glm::vec3 q =
        cam->WorldToScreenPoint(glm::vec3(world * glm::vec4(p + glm::vec3(0, lift, 0), 1)));
    // A point behind the camera would still yield screen coordinates, mirrored ones, so it is
    // rejected by depth first.
    if (q.z <= 0) return false;
    // Screen points count y upwards from the bottom while the canvas counts downwards from the
    // top, hence the flip.
    out = ImVec2(q.x, H - q.y);
    // On a 1080x1920 canvas x may run from -270 to 1350 and y from -192 to 2304. More room is left
    // below because a label stands above its point.
    return out.x > -W * 0.25f && out.x < W * 1.25f && out.y > -H * 0.1f && out.y < H * 1.2f;
  }
};

ImVec2 TextSize(ImFont* f, float size, const std::string& t) {
  return f->CalcTextSizeA(size, 1e9f, 0, t.c_str());
}

// A label over a point: icon, name and one line beneath; returns its rectangle.
Rect Label(Canvas& c, ImVec2 anchor, const std::string& icon, const std::string& name,
           const std::string& line, ImU32 fill, ImU32 edge) {
  const float s = c.s;
  // The wider of the two texts sets the width. The extra 120 units are 92 for the icon on the left
  // and 28 of padding on the right.
  const float w =
      std::max(TextSize(c.Large(), 34 * s, name).x, TextSize(c.Regular(), 24 * s, line).x) +
      120 * s;
  const ImVec2 a(anchor.x - w / 2, anchor.y - 118 * s), b(anchor.x + w / 2, anchor.y - 22 * s);
  // The pointer's base overlaps the box by one pixel so that no seam shows between them.
  c.dl->AddTriangleFilled(ImVec2(anchor.x - 14 * s, b.y - 1), ImVec2(anchor.x + 14 * s, b.y - 1),
                          anchor, edge);
  c.dl->AddRectFilled(a + ImVec2(3, 5) * s, b + ImVec2(3, 5) * s, kShadow, 16 * s);
  c.dl->AddRectFilled(a, b, fill, 16 * s);
  c.dl->AddRect(a, b, edge, 16 * s, 0, 3 * s);
  PlaceIcon(c.dl, a + ImVec2(48 * s, (b.y - a.y) / 2), 32 * s, icon);
  TextAt(c.dl, c.Large(), 34 * s, a + ImVec2(92 * s, 10 * s), Rgba(1, 1, 1), name);
  TextAt(c.dl, c.Regular(), 24 * s, a + ImVec2(92 * s, 56 * s), Rgba(1, 1, 1, 0.85f), line);
  return {{a.x, a.y}, {b.x, b.y}};
}

void Dashed(ImDrawList* dl, ImVec2 p, ImVec2 q, ImU32 col, float width, float dash) {
  const ImVec2 d = q - p;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Points that nearly coincide have no usable direction, and dividing by a zero length would
  // spoil the coordinates.
  if (len < 1) return;
  const ImVec2 u = d * (1.0f / len);
  // Each step covers a dash and an equal gap. With length 80 and dash 18, dashes start at 0, 36
  // and 72, and the last is cut at 80.
  for (float t = 0; t < len; t += dash * 2)
    dl->AddLine(p + u * t, p + u * std::min(t + dash, len), col, width);
}

}  // namespace

void MapClickers(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  if (!ui.MapUI.shown || !ui.MapControll.shown) return;
  Camera* cam = gm.Navigation_.Camera;
  SceneObject* map = nullptr;
  for (SceneObject* root : gm.Scene.Roots())
    if ((map = FindMap(*root))) break;
  if (!cam || !map) return;
  const float s = c.s;
  const Projector at{cam, map->WorldMatrix(), c.H, c.W};
  korvanne::MapClickers& m = ui.MapControll.Clickers;
  ImVec2 home;
  // True only when the sector exists and its point is in range, so the later block can use both
  // without checking again.
  const bool homeSeen = m.UserSector && at.At(m.UserSector->Position, 1.5f, home);

  // Travel lines under everything.
  for (const MapClickerRaid& r : m.Raids) {
    if (!r._raid) continue;
    ImVec2 p, q;
    // Both ends must be in range; otherwise the whole line is left out for this frame.
    if (at.At(r._raid->_startPosition, 1.0f, p) && at.At(r._raid->_endPosition, 1.0f, q)) {
      // The wide dark pass goes first with the same dash length, leaving a dark rim around the
      // lighter one.
      Dashed(c.dl, p, q, Rgba(0, 0, 0, 0.35f), 9 * s, 18 * s);
      Dashed(c.dl, p, q, Rgba(1, 0.95f, 0.75f, 0.95f), 5 * s, 18 * s);
    }
  }
  for (const MapClickerUsers& u : m.Users) {
    ImVec2 p;
    if (!at.At(u.Position, 2.5f, p)) continue;
    Label(c, p, "rival", u.Name.text, u.Description.text, Rgba(0.18f, 0.22f, 0.38f, 0.88f),
          Rgba(0.60f, 0.70f, 0.95f));
  }
  for (MapClickerRaid& r : m.Raids) {
    ImVec2 p;
    if (!at.At(r.Position, 2.0f, p)) continue;
    if (!r._element) {  // claimed: a bare pin
      c.dl->AddCircleFilled(p, 12 * s, Rgba(0.5f, 0.5f, 0.5f, 0.9f));
      continue;
    }
    const ImU32 fill = r.Label == MapRaidLabel::Complete       ? Rgba(0.25f, 0.45f, 0.18f, 0.95f)
                       : r.Label == MapRaidLabel::InExpedition ? Rgba(0.20f, 0.32f, 0.52f, 0.95f)
                                                               : Rgba(0.55f, 0.36f, 0.14f, 0.95f);
    const Rect rect = Label(c, p, r.Icon, r._element->Name.text, r._element->Description.text, fill,
                            Rgba(1, 0.88f, 0.55f));
    if (r.Label == MapRaidLabel::Complete)  // loot waits: a small mark
      Exclamation(c.dl, c.Large(), ImVec2(rect.max.x - 6 * s, rect.min.y + 6 * s), 16 * s);
    // The projection margin lets through labels that lie wholly outside the window; these get no
    // tap zone.
    if (rect.max.x < 0 || rect.min.x > c.W || rect.max.y < 0 || rect.min.y > c.H) continue;
    if (c.hits->Button("MapClickerRaid." + std::to_string(r.ID), rect)) {
      m.ToRaid(r.ID);
      return;  // the window opens over the map; the markers are drawn again next frame
    }
  }
  if (homeSeen) {
    const Rect rect = Label(c, home, "home", m.UserSector->Element.Name.text,
                            m.UserSector->Element.Description.text,
                            Rgba(0.50f, 0.20f, 0.16f, 0.95f), Rgba(1, 0.88f, 0.55f));
    if (c.hits->Button("MapClickerUser.ToHome", rect)) {
      m.ToHome();
      return;
    }
  }
  // The time left rides along its line.
  for (const MapClickerRaid& r : m.Raids) {
    // Raids without a journey have no time to show. This loop comes last so the times lie over the
    // lines and labels.
    if (!r._raid) continue;
    ImVec2 p;
    if (!at.At(r._raid->PathTimeRoot, 1.0f, p)) continue;
    const std::string& text = r._raid->Time.text;
    const ImVec2 ts = TextSize(c.Large(), 30 * s, text);
    const ImVec2 a = p - ImVec2(ts.x / 2 + 20 * s, 26 * s),
                 b = p + ImVec2(ts.x / 2 + 20 * s, 26 * s);
    c.dl->AddRectFilled(a, b, Rgba(0.10f, 0.14f, 0.24f, 0.92f), 26 * s);
    c.dl->AddRect(a, b, Rgba(0.75f, 0.85f, 1.0f), 26 * s, 0, 2 * s);
    TextCentered(c.dl, c.Large(), 30 * s, p, Rgba(1, 1, 1), text);
  }
}

}  // namespace korvanne::render::views
