/*
 * Draws the world map's markers over the 3D scene: it finds the map object, projects points given
 * in the map's own space to the window, and puts labels, dashed lines and timers there. Labels
 * compete for space through one list of taken rectangles that starts as a copy of the HUD's, so
 * the drawing order is also the order of priority. Raid labels and the home label are buttons as
 * well, and a press ends the drawing for that frame. Timers and rivals are only drawn.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "game/GameManager.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "ui/MapViews.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"

namespace korvanne::render::views {

namespace {

// Searches depth first and returns the first object whose model name starts with "map", or null.
// An inactive or dying object hides its whole subtree, so a map that is on its way out is not
// picked.
SceneObject* FindMap(SceneObject& obj) {
  if (!obj.activeSelf || obj.PendingDestroy()) return nullptr;
  // A search backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (obj.model.rfind("map", 0) == 0) return &obj;
  for (SceneObject* child : obj.Children())
    if (SceneObject* m = FindMap(*child)) return m;
  return nullptr;
}

// Takes points from the map's space to window pixels. It borrows the camera, which must not be
// null; MapClickers checks that before it builds one.
struct Projector {
  const Camera* cam;
  glm::mat4 world;
  float H;
  float W;
  // On screen (with a margin for the label around the point) and in front of the camera.
  bool At(glm::vec3 p, float lift, ImVec2& out) const {
    // The lift is added before the world matrix, so it is measured in the map's own units and
    // follows its scale and rotation.
    const glm::vec3 q =
        cam->WorldToScreenPoint(glm::vec3(world * glm::vec4(p + glm::vec3(0, lift, 0), 1)));
    // A point behind the camera would still project to some pixel, so it is refused by depth, and
    // out keeps its old value.
    if (q.z <= 0) return false;
    // The camera's y counts up from the bottom while ImGui's counts down from the top, hence the
    // flip.
    out = ImVec2(q.x, H - q.y);
    return out.x > -W * 0.25f && out.x < W * 1.25f && out.y > -H * 0.1f && out.y < H * 1.2f;
  }
};

// The huge width limit and the wrap width of 0 measure the text as it stands, neither cut nor
// wrapped.
ImVec2 TextSize(ImFont* f, float size, const std::string& t) {
  return f->CalcTextSizeA(size, 1e9f, 0, t.c_str());
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(const Rect& r, const std::vector<Rect>& taken) {
  for (const Rect& t : taken)
    if (r.min.x < t.max.x && t.min.x < r.max.x && r.min.y < t.max.y && t.min.y < r.max.y)
      return true;
  return false;
}

// Where a label of a point goes: above it, or else below it, kept inside the window and clear
// of the HUD and the labels placed before it. None when neither place is free.
std::optional<Rect> PlaceLabel(Canvas& c, ImVec2 anchor, const std::string& name,
                               const std::string& line, const std::vector<Rect>& taken) {
  const float s = c.s, margin = 8 * s;
  // The wider text sets the width. The extra 120 covers the 92 before the text in Label, where the
  // icon sits, and leaves 28 after it.
  const float w = std::min(c.W - 2 * margin, std::max(TextSize(c.Large(), 34 * s, name).x,
                                                      TextSize(c.Regular(), 24 * s, line).x) +
                                                 120 * s);
  // The width was capped at the window less both margins, so the upper bound here cannot fall
  // below the lower one, which std::clamp requires.
  const float x = std::clamp(anchor.x - w / 2, margin, c.W - margin - w);
  // The label is 96 high, so above the point it spans 118 to 22 over it, and below it 22 to 118
  // under it. Both leave the same gap of 22 for the pointer.
  for (const float top : {anchor.y - 118 * s, anchor.y + 22 * s}) {
    const Rect r{{x, top}, {x + w, top + 96 * s}};
    if (r.min.y >= 0 && r.max.y <= c.H && !Overlaps(r, taken)) return r;
  }
  return std::nullopt;
}

// A label at its place: icon, name and one line beneath, pointing at its point.
void Label(Canvas& c, ImVec2 anchor, const Rect& r, const std::string& icon,
           const std::string& name, const std::string& line, ImU32 fill, ImU32 edge) {
  const float s = c.s;
  const ImVec2 a(r.min.x, r.min.y), b(r.max.x, r.max.y);
  // The pointer's base reaches 14 to either side, so staying 30 from the ends keeps it 16 clear,
  // just past the rounded corners.
  const float tip = std::clamp(anchor.x, a.x + 30 * s, b.x - 30 * s);
  // A label under its point has the pointer on its top edge, otherwise on its bottom edge. The
  // base goes one pixel into the box so that no seam shows.
  if (a.y > anchor.y)
    c.dl->AddTriangleFilled(ImVec2(tip - 14 * s, a.y + 1), anchor, ImVec2(tip + 14 * s, a.y + 1),
                            edge);
  else
    c.dl->AddTriangleFilled(ImVec2(tip - 14 * s, b.y - 1), ImVec2(tip + 14 * s, b.y - 1), anchor,
                            edge);
  c.dl->AddRectFilled(a + ImVec2(3, 5) * s, b + ImVec2(3, 5) * s, kShadow, 16 * s);
  c.dl->AddRectFilled(a, b, fill, 16 * s);
  c.dl->AddRect(a, b, edge, 16 * s, 0, 3 * s);
  NoteBox(c.dl, name, a, b);
  PlaceIcon(c.dl, a + ImVec2(48 * s, (b.y - a.y) / 2), 32 * s, icon);
  TextAt(c.dl, c.Large(), 34 * s, a + ImVec2(92 * s, 10 * s), Rgba(1, 1, 1), name);
  TextAt(c.dl, c.Regular(), 24 * s, a + ImVec2(92 * s, 56 * s), Rgba(1, 1, 1, 0.85f), line);
}

// Dashes and gaps are equally long and the last dash is cut at the end: a length of 50 with a dash
// of 18 draws 0 to 18 and 36 to 50.
void Dashed(ImDrawList* dl, ImVec2 p, ImVec2 q, ImU32 col, float width, float dash) {
  const ImVec2 d = q - p;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Two ends on nearly the same pixel give no direction, and the division below needs a length
  // above zero.
  if (len < 1) return;
  const ImVec2 u = d * (1.0f / len);
  for (float t = 0; t < len; t += dash * 2)
    dl->AddLine(p + u * t, p + u * std::min(t + dash, len), col, width);
}

}  // namespace

// Needs both the map's UI and its controls shown, a camera and a live map object; without any one
// of them nothing is drawn.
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
  // home is filled only when this is true, and true also means that UserSector is set; the home
  // label further down relies on both.
  const bool homeSeen = m.UserSector && at.At(m.UserSector->Position, 1.5f, home);

  // Travel lines under everything.
  for (const MapClickerRaid& r : m.Raids) {
    if (!r._raid) continue;
    ImVec2 p, q;
    // Both ends must project, so the whole line goes when one end leaves the margin.
    if (at.At(r._raid->_startPosition, 1.0f, p) && at.At(r._raid->_endPosition, 1.0f, q)) {
      // A wide dark stroke under a narrower light one gives the dashes an outline that shows on
      // any ground.
      Dashed(c.dl, p, q, Rgba(0, 0, 0, 0.35f), 9 * s, 18 * s);
      Dashed(c.dl, p, q, Rgba(1, 0.95f, 0.75f, 0.95f), 5 * s, 18 * s);
    }
  }
  // Labels by rank: the raids (they open the raids window), the way home, the timers of raids
  // under way, then the rivals; one that finds no free place is left out.
  std::vector<Rect> taken = c.hud;
  for (MapClickerRaid& r : m.Raids) {
    ImVec2 p;
    if (!at.At(r.Position, 2.0f, p)) continue;
    // The pin neither reserves space nor takes taps, so later labels may cover it.
    if (!r._element) {  // claimed: a bare pin
      c.dl->AddCircleFilled(p, 12 * s, Rgba(0.5f, 0.5f, 0.5f, 0.9f));
      continue;
    }
    const auto place = PlaceLabel(c, p, r._element->Name.text, r._element->Description.text, taken);
    if (!place) continue;
    const Rect rect = *place;
    // Reserved before the next marker is placed; otherwise later labels could land on this one.
    taken.push_back(rect);
    const ImU32 fill = r.Label == MapRaidLabel::Complete       ? Rgba(0.25f, 0.45f, 0.18f, 0.95f)
                       : r.Label == MapRaidLabel::InExpedition ? Rgba(0.20f, 0.32f, 0.52f, 0.95f)
                                                               : Rgba(0.55f, 0.36f, 0.14f, 0.95f);
    Label(c, p, rect, r.Icon, r._element->Name.text, r._element->Description.text, fill,
          Rgba(1, 0.88f, 0.55f));
    if (r.Label == MapRaidLabel::Complete)  // loot waits: a small mark
      Exclamation(c.dl, c.Large(), ImVec2(rect.max.x - 6 * s, rect.min.y + 6 * s), 16 * s);
    NoteControl(c.dl, "MapClickerRaid." + std::to_string(r.ID), rect);
    if (c.hits->Button("MapClickerRaid." + std::to_string(r.ID), rect)) {
      m.ToRaid(r.ID);
      return;  // the window opens over the map; the markers are drawn again next frame
    }
  }
  if (homeSeen) {
    const auto& e = m.UserSector->Element;
    if (const auto place = PlaceLabel(c, home, e.Name.text, e.Description.text, taken)) {
      taken.push_back(*place);
      Label(c, home, *place, "home", e.Name.text, e.Description.text,
            Rgba(0.50f, 0.20f, 0.16f, 0.95f), Rgba(1, 0.88f, 0.55f));
      NoteControl(c.dl, "MapClickerUser.ToHome", *place);
      if (c.hits->Button("MapClickerUser.ToHome", *place)) {
        m.ToHome();
        return;
      }
    }
  }
  // The time left rides along its line.
  for (const MapClickerRaid& r : m.Raids) {
    if (!r._raid) continue;
    ImVec2 p;
    if (!at.At(r._raid->PathTimeRoot, 1.0f, p)) continue;
    const std::string& text = r._raid->Time.text;
    const ImVec2 ts = TextSize(c.Large(), 30 * s, text);
    const ImVec2 a = p - ImVec2(ts.x / 2 + 20 * s, 26 * s),
                 b = p + ImVec2(ts.x / 2 + 20 * s, 26 * s);
    const Rect pill{{a.x, a.y}, {b.x, b.y}};
    // A timer has a single place, on its line, so unlike a label it has no second position to try.
    if (Overlaps(pill, taken)) continue;
    taken.push_back(pill);
    c.dl->AddRectFilled(a, b, Rgba(0.10f, 0.14f, 0.24f, 0.92f), 26 * s);
    c.dl->AddRect(a, b, Rgba(0.75f, 0.85f, 1.0f), 26 * s, 0, 2 * s);
    NoteBox(c.dl, "RaidTime", a, b);
    TextCentered(c.dl, c.Large(), 30 * s, p, Rgba(1, 1, 1), text);
  }
  // Rivals come last and get what space remains, so in a crowded view theirs are the first labels
  // to go.
  for (const MapClickerUsers& u : m.Users) {
    ImVec2 p;
    if (!at.At(u.Position, 2.5f, p)) continue;
    const auto place = PlaceLabel(c, p, u.Name.text, u.Description.text, taken);
    if (!place) continue;
    taken.push_back(*place);
    Label(c, p, *place, "rival", u.Name.text, u.Description.text, Rgba(0.18f, 0.22f, 0.38f, 0.88f),
          Rgba(0.60f, 0.70f, 0.95f));
  }
}

}  // namespace korvanne::render::views
