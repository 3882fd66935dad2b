#include "Views.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "SceneView.h"
#include "alchemy/RewardedAds.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "farming/Chests.h"
#include "farming/Location.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "ui/Boosts.h"
#include "ui/Counters.h"
#include "ui/FarmingViews.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "ui/VillagePanels.h"
#include "ui/Widgets.h"

namespace korvanne::render {

namespace {

const char* kResourceNames[] = {"Wood", "Food", "Stone", "Steel", "Gold", "Tallow"};

ImU32 Rgba(float r, float g, float b, float a = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}
ImU32 FromColor(const Color& c, float alpha = 1.0f) {
  return Rgba(c.r, c.g, c.b, c.a * alpha);
}
ImVec2 operator+(ImVec2 a, ImVec2 b) {
  return {a.x + b.x, a.y + b.y};
}
ImVec2 operator*(ImVec2 a, float k) {
  return {a.x * k, a.y * k};
}

const ImU32 kPanel = Rgba(0.12f, 0.10f, 0.08f, 0.78f);
const ImU32 kPanelEdge = Rgba(0.95f, 0.82f, 0.55f, 0.9f);
const ImU32 kShadow = Rgba(0, 0, 0, 0.45f);

// Dear ImGui 1.86 has no ellipse primitive.
void EllipseFilled(ImDrawList* dl, ImVec2 c, ImVec2 r, ImU32 col, float rot = 0.0f) {
  ImVec2 pts[16];
  const float cr = std::cos(rot), sr = std::sin(rot);
  for (int i = 0; i < 16; ++i) {
    const float a = 6.2831853f * i / 16;
    const float x = r.x * std::cos(a), y = r.y * std::sin(a);
    pts[i] = ImVec2(c.x + x * cr - y * sr, c.y + x * sr + y * cr);
  }
  dl->AddConvexPolyFilled(pts, 16, col);
}

// Small procedural icons, so no image assets are needed.
void ResourceIcon(ImDrawList* dl, ImVec2 c, float r, int kind, float alpha = 1.0f) {
  switch (kind) {
    case 0:  // a log end
      dl->AddCircleFilled(c, r, Rgba(0.55f, 0.36f, 0.20f, alpha));
      dl->AddCircleFilled(c, r * 0.75f, Rgba(0.85f, 0.66f, 0.42f, alpha));
      dl->AddCircle(c, r * 0.5f, Rgba(0.60f, 0.42f, 0.24f, alpha), 0, r * 0.12f);
      dl->AddCircle(c, r * 0.25f, Rgba(0.60f, 0.42f, 0.24f, alpha), 0, r * 0.12f);
      break;
    case 1:  // a wheat ear
      dl->AddLine(c + ImVec2(0, r), c + ImVec2(0, -r * 0.2f), Rgba(0.55f, 0.66f, 0.28f, alpha),
                  r * 0.18f);
      for (int i = 0; i < 3; ++i) {
        float y = -r * 0.1f - i * r * 0.3f;
        EllipseFilled(dl, c + ImVec2(-r * 0.22f, y), ImVec2(r * 0.2f, r * 0.3f),
                      Rgba(0.95f, 0.78f, 0.30f, alpha), -0.5f);
        EllipseFilled(dl, c + ImVec2(r * 0.22f, y), ImVec2(r * 0.2f, r * 0.3f),
                      Rgba(0.95f, 0.78f, 0.30f, alpha), 0.5f);
      }
      break;
    case 2: {  // a stone
      ImVec2 p[6] = {c + ImVec2(-r, r * 0.4f),         c + ImVec2(-r * 0.6f, -r * 0.6f),
                     c + ImVec2(r * 0.2f, -r * 0.85f), c + ImVec2(r, -r * 0.2f),
                     c + ImVec2(r * 0.8f, r * 0.7f),   c + ImVec2(-r * 0.3f, r * 0.85f)};
      dl->AddConvexPolyFilled(p, 6, Rgba(0.62f, 0.62f, 0.65f, alpha));
      dl->AddLine(p[1], c + ImVec2(r * 0.1f, 0), Rgba(0.45f, 0.45f, 0.5f, alpha), r * 0.1f);
      break;
    }
    case 3: {  // an ingot
      ImVec2 p[4] = {c + ImVec2(-r, r * 0.5f), c + ImVec2(-r * 0.6f, -r * 0.4f),
                     c + ImVec2(r * 0.6f, -r * 0.4f), c + ImVec2(r, r * 0.5f)};
      dl->AddConvexPolyFilled(p, 4, Rgba(0.62f, 0.70f, 0.78f, alpha));
      dl->AddLine(p[1], p[2], Rgba(0.9f, 0.95f, 1.0f, alpha), r * 0.15f);
      break;
    }
    case 4:  // a coin
      dl->AddCircleFilled(c, r, Rgba(0.95f, 0.75f, 0.18f, alpha));
      dl->AddCircle(c, r * 0.7f, Rgba(0.75f, 0.55f, 0.10f, alpha), 0, r * 0.12f);
      break;
    default:  // a candle
      dl->AddRectFilled(c + ImVec2(-r * 0.35f, -r * 0.3f), c + ImVec2(r * 0.35f, r),
                        Rgba(0.96f, 0.92f, 0.78f, alpha), r * 0.1f);
      EllipseFilled(dl, c + ImVec2(0, -r * 0.6f), ImVec2(r * 0.2f, r * 0.35f),
                    Rgba(1.0f, 0.6f, 0.15f, alpha));
      break;
  }
}

void InstrumentIcon(ImDrawList* dl, ImVec2 c, float r, ExperienceKind kind) {
  const ImU32 handle = Rgba(0.60f, 0.42f, 0.24f), metal = Rgba(0.82f, 0.84f, 0.88f);
  switch (kind) {
    case ExperienceKind::Axe:
      dl->AddLine(c + ImVec2(-r * 0.6f, r * 0.8f), c + ImVec2(r * 0.4f, -r * 0.7f), handle,
                  r * 0.2f);
      dl->AddTriangleFilled(c + ImVec2(r * 0.1f, -r * 0.9f), c + ImVec2(r * 0.9f, -r * 0.5f),
                            c + ImVec2(r * 0.5f, r * 0.1f), metal);
      break;
    case ExperienceKind::Scythe:
      dl->AddLine(c + ImVec2(-r * 0.3f, r * 0.9f), c + ImVec2(r * 0.1f, -r * 0.8f), handle,
                  r * 0.18f);
      dl->AddBezierQuadratic(c + ImVec2(r * 0.1f, -r * 0.8f), c + ImVec2(r * 0.9f, -r * 0.8f),
                             c + ImVec2(r * 0.9f, 0), metal, r * 0.2f);
      break;
    case ExperienceKind::Pickaxe:
      dl->AddLine(c + ImVec2(0, r * 0.9f), c + ImVec2(0, -r * 0.5f), handle, r * 0.2f);
      dl->AddBezierQuadratic(c + ImVec2(-r * 0.9f, -r * 0.1f), c + ImVec2(0, -r * 0.9f),
                             c + ImVec2(r * 0.9f, -r * 0.1f), metal, r * 0.22f);
      break;
    case ExperienceKind::Fishrod:
      dl->AddLine(c + ImVec2(-r * 0.7f, r * 0.9f), c + ImVec2(r * 0.6f, -r * 0.9f), handle,
                  r * 0.14f);
      dl->AddLine(c + ImVec2(r * 0.6f, -r * 0.9f), c + ImVec2(r * 0.6f, r * 0.5f),
                  Rgba(1, 1, 1, 0.8f), r * 0.05f);
      dl->AddCircleFilled(c + ImVec2(r * 0.6f, r * 0.55f), r * 0.15f, Rgba(0.9f, 0.2f, 0.2f));
      break;
    case ExperienceKind::Player:
      dl->AddCircleFilled(c + ImVec2(0, -r * 0.35f), r * 0.38f, Rgba(0.98f, 0.85f, 0.70f));
      EllipseFilled(dl, c + ImVec2(0, r * 0.55f), ImVec2(r * 0.7f, r * 0.45f),
                    Rgba(0.30f, 0.50f, 0.80f));
      break;
  }
}

// A transparent window that holds one clickable control, so the pointer over it does not mine.
bool HudButton(const char* id, ImVec2 pos, ImVec2 size, bool enabled = true) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin(id, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus);
  const bool pressed = ImGui::InvisibleButton("##b", size) && enabled;
  ImGui::End();
  ImGui::PopStyleVar();
  return pressed;
}

void TextCentered(ImDrawList* dl, ImFont* font, float size, ImVec2 center, ImU32 color,
                  const std::string& text) {
  ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  ImVec2 p = center + ImVec2(-ts.x / 2, -ts.y / 2);
  dl->AddText(font, size, p + ImVec2(size * 0.06f, size * 0.06f), kShadow, text.c_str());
  dl->AddText(font, size, p, color, text.c_str());
}

void TextAt(ImDrawList* dl, ImFont* font, float size, ImVec2 p, ImU32 color,
            const std::string& text) {
  dl->AddText(font, size, p + ImVec2(size * 0.06f, size * 0.06f), kShadow, text.c_str());
  dl->AddText(font, size, p, color, text.c_str());
}

void Panel(ImDrawList* dl, ImVec2 a, ImVec2 b, float s, ImU32 fill = kPanel) {
  dl->AddRectFilled(a + ImVec2(4 * s, 6 * s), b + ImVec2(4 * s, 6 * s), Rgba(0, 0, 0, 0.25f),
                    18 * s);
  dl->AddRectFilled(a, b, fill, 18 * s);
  dl->AddRect(a, b, kPanelEdge, 18 * s, 0, 3 * s);
}

// A big rounded button's look, pressed while held.
void DrawButton(ImDrawList* dl, ImVec2 pos, ImVec2 size, ImU32 color, const std::string& label,
                ImFont* font, float fontSize, float s, bool enabled) {
  const bool held = ImGui::IsMouseDown(0) && ImGui::IsMouseHoveringRect(pos, pos + size);
  ImVec2 off = held ? ImVec2(0, 3 * s) : ImVec2(0, 0);
  dl->AddRectFilled(pos + ImVec2(0, 7 * s), pos + size + ImVec2(0, 7 * s), Rgba(0, 0, 0, 0.3f),
                    24 * s);
  dl->AddRectFilled(pos + off, pos + size + off, enabled ? color : Rgba(0.4f, 0.4f, 0.4f, 0.9f),
                    24 * s);
  dl->AddRect(pos + off, pos + size + off, Rgba(1, 1, 1, 0.55f), 24 * s, 0, 3 * s);
  TextCentered(dl, font, fontSize, pos + size * 0.5f + off, Rgba(1, 1, 1, enabled ? 1.0f : 0.6f),
               label);
}

// A big rounded button drawn on the foreground list, with a pressed look while held.
bool BigButton(ImDrawList* dl, const char* id, ImVec2 pos, ImVec2 size, ImU32 color,
               const std::string& label, ImFont* font, float fontSize, float s, bool enabled = true,
               float wobble = 0) {
  pos.x += wobble;
  const bool pressed = HudButton(id, pos, size, enabled);
  DrawButton(dl, pos, size, color, label, font, fontSize, s, enabled);
  return pressed;
}

// A panel that takes every tap over it. Unlike the HUD's one-button windows (which ImGui stacks
// each new one under the older ones) it comes to the front, so HUD buttons under it stay
// untouched; its buttons are PanelButtons inside it.
void BeginSheet(const char* id, ImVec2 pos, ImVec2 size) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin(id, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoScrollWithMouse);
}
void EndSheet() {
  ImGui::End();
  ImGui::PopStyleVar();
}

// A button of the sheet now being built, with the big button's look.
bool PanelButton(ImDrawList* dl, const char* id, ImVec2 pos, ImVec2 size, ImU32 color,
                 const std::string& label, ImFont* font, float fontSize, float s,
                 bool enabled = true) {
  ImGui::SetCursorScreenPos(pos);
  const bool pressed = ImGui::InvisibleButton(id, size) && enabled;
  DrawButton(dl, pos, size, color, label, font, fontSize, s, enabled);
  return pressed;
}

SceneObject* FindVillage(SceneObject& obj) {
  if (!obj.activeSelf || obj.PendingDestroy()) return nullptr;
  if (obj.model.find("village") != std::string::npos) return &obj;
  for (SceneObject* child : obj.Children())
    if (SceneObject* v = FindVillage(*child)) return v;
  return nullptr;
}

// Roof colours, so a marker reads as its building at a glance.
ImU32 BuildingTint(Building b, float alpha = 1.0f) {
  switch (b) {
    case Building::Houses:
      return Rgba(0.80f, 0.36f, 0.28f, alpha);
    case Building::Sawmill:
      return Rgba(0.58f, 0.40f, 0.22f, alpha);
    case Building::Herbalist:
      return Rgba(0.40f, 0.66f, 0.32f, alpha);
    case Building::Quarry:
      return Rgba(0.55f, 0.57f, 0.62f, alpha);
    case Building::Fishery:
      return Rgba(0.26f, 0.52f, 0.78f, alpha);
    case Building::Alchemy:
      return Rgba(0.58f, 0.34f, 0.72f, alpha);
    case Building::Market:
      return Rgba(0.88f, 0.66f, 0.20f, alpha);
    case Building::Raids:
      return Rgba(0.70f, 0.22f, 0.22f, alpha);
    case Building::Huntsmans:
      return Rgba(0.30f, 0.48f, 0.30f, alpha);
  }
  return Rgba(0.5f, 0.5f, 0.5f, alpha);
}

void Exclamation(ImDrawList* dl, ImFont* font, ImVec2 c, float r) {
  dl->AddCircleFilled(c, r, Rgba(0.90f, 0.18f, 0.15f));
  dl->AddCircle(c, r, Rgba(1, 1, 1, 0.9f), 0, r * 0.15f);
  TextCentered(dl, font, r * 1.6f, c, Rgba(1, 1, 1), "!");
}

}  // namespace

void Views::DrawVillagePanels(GameManager& gm, float W, float H, const ViewFonts& fonts) {
  UI& ui = gm.UI_;
  VillageButtons& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  if (!ui.VillageUI.shown || buttons.Clickers.empty()) return;
  // Anything covering the village takes the taps; the panel waits underneath it.
  bool covered = ui.Preloader.Form || ui.Settings.shown;
  for (const auto& w : ui.Windows()) covered = covered || w->open;
  if (auto* end = ui.Notifications.farmingEnd(); end && !end->destroyed) covered = true;
  if (auto* x2 = ui.Notifications.x2Complete(); x2 && !x2->destroyed) covered = true;
  if (auto* ad = dynamic_cast<DesktopAdvertService*>(&gm.RewardedAds.Service());
      ad && ad->Showing())
    covered = true;
  if (covered) return;

  const float s = scale_;
  const float fs = 30 * s, big = 44 * s;
  ImDrawList* fg = ImGui::GetForegroundDrawList();
  ImDrawList* bg = ImGui::GetBackgroundDrawList();
  ImFont* font = fonts.regular;
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(ImGui::GetTime()) * 4.0f);

  // The village mark: some experience waits for an upgrade.
  if (buttons.ExclamationMark.Mark) {
    ImVec2 a(W / 2 - 230 * s, 140 * s), b(W / 2 + 230 * s, 200 * s);
    Panel(bg, a, b, s);
    Exclamation(bg, fonts.large, a + ImVec2(34 * s, 30 * s), 20 * s);
    TextCentered(bg, font, 26 * s, ImVec2(W / 2 + 20 * s, 170 * s), Rgba(1, 0.9f, 0.6f),
                 "An upgrade lets you grow");
  }

  // Markers over the buildings.
  Camera* cam = gm.Navigation_.Camera;
  SceneObject* village = nullptr;
  for (SceneObject* root : gm.Scene.Roots())
    if ((village = FindVillage(*root))) break;
  if (cam && village) {
    const glm::mat4 world = village->WorldMatrix();
    for (auto& c : buttons.Clickers) {
      const glm::vec3 spot =
          SceneView::BuildingSpot(static_cast<int>(c->building)) + glm::vec3(0, 4.8f, 0);
      const glm::vec3 p = cam->WorldToScreenPoint(glm::vec3(world * glm::vec4(spot, 1.0f)));
      if (p.z <= 0) continue;
      const ImVec2 m(p.x, H - p.y);
      const float r = 40 * s;
      if (m.x < -r || m.x > W + r || m.y < -r || m.y > H + r) continue;
      const bool usable = c->Canvas;
      if (usable && c->Glow)
        bg->AddCircleFilled(m, r * (1.25f + 0.12f * pulse),
                            Rgba(1.0f, 0.9f, 0.35f, 0.35f + 0.3f * pulse));
      bg->AddCircleFilled(m + ImVec2(3 * s, 5 * s), r, kShadow);
      bg->AddCircleFilled(m, r,
                          usable ? BuildingTint(c->building) : Rgba(0.35f, 0.35f, 0.35f, 0.9f));
      bg->AddCircle(m, r,
                    c->opened ? Rgba(1, 1, 1)
                    : usable  ? kPanelEdge
                              : Rgba(0.6f, 0.6f, 0.6f),
                    0, (c->opened ? 5 : 3) * s);
      TextCentered(bg, fonts.large, big, m, Rgba(1, 1, 1, usable ? 1.0f : 0.7f), c->Level.text);
      if (!usable) {  // a small padlock under the level
        const ImVec2 l = m + ImVec2(0, r * 0.95f);
        bg->AddRectFilled(l + ImVec2(-11 * s, -4 * s), l + ImVec2(11 * s, 14 * s),
                          Rgba(0.75f, 0.72f, 0.65f), 3 * s);
        bg->AddCircle(l + ImVec2(0, -5 * s), 7 * s, Rgba(0.75f, 0.72f, 0.65f), 0, 3 * s);
      }
      if (c->WorkersStatus && usable)
        bg->AddCircleFilled(
            m + ImVec2(-r * 0.75f, r * 0.75f), 11 * s,
            c->WorkersStatus->ActiveState ? Rgba(0.40f, 0.85f, 0.30f) : Rgba(0.50f, 0.50f, 0.50f));
      if (c->ExclamationMark) Exclamation(bg, fonts.large, m + ImVec2(r * 0.8f, -r * 0.8f), 16 * s);
      // Only a usable building's marker answers a tap.
      const std::string id = "##marker" + std::to_string(static_cast<int>(c->building));
      if (usable && HudButton(id.c_str(), m + ImVec2(-r, -r), ImVec2(2 * r, 2 * r))) c->Clicked();
    }
  }

  VillageClicker* open = buttons.Opened();
  if (!open) return;

  // The panel: a sheet over the lower part of the screen that swallows the taps it covers.
  const ImVec2 size(W - 60 * s, 860 * s);
  const ImVec2 a(30 * s, H - size.y - 30 * s), b = a + size;
  BeginSheet("##villagepanel", a, size);
  Panel(fg, a, b, s, Rgba(0.16f, 0.13f, 0.10f, 1.0f));
  VillageClickerGeneral& general = open->FormGeneral;
  TextCentered(fg, fonts.title, 56 * s, a + ImVec2(size.x / 2, 56 * s), Rgba(1, 0.88f, 0.55f),
               general.Name.text.empty() ? "Building" : general.Name.text);
  TextCentered(fg, font, fs, a + ImVec2(size.x / 2, 108 * s), Rgba(0.95f, 0.9f, 0.8f),
               "Level " + open->Level.text);
  if (PanelButton(fg, "##close", ImVec2(b.x - 110 * s, a.y + 20 * s), ImVec2(90 * s, 80 * s),
                  Rgba(0.55f, 0.30f, 0.25f, 0.95f), "X", fonts.large, big, s))
    open->Setup(false);

  float y = a.y + 140 * s;
  if (open->FormWokers) {  // tabs; the shown one looks pressed
    const float tw = (size.x - 90 * s) / 2;
    if (PanelButton(fg, "##tabgeneral", ImVec2(a.x + 30 * s, y), ImVec2(tw, 80 * s),
                    open->ButtonGeneral.ActiveState ? Rgba(0.40f, 0.32f, 0.22f, 0.95f)
                                                    : Rgba(0.75f, 0.55f, 0.25f, 0.95f),
                    "Building", font, fs, s))
      open->OpenTabGeneral();
    if (PanelButton(fg, "##tabworkers", ImVec2(a.x + 60 * s + tw, y), ImVec2(tw, 80 * s),
                    open->ButtonWorkers->ActiveState ? Rgba(0.40f, 0.32f, 0.22f, 0.95f)
                                                     : Rgba(0.75f, 0.55f, 0.25f, 0.95f),
                    "Workers", font, fs, s))
      open->OpenTabWorkes();
    y += 110 * s;
  }

  // Resource rows in two columns.
  auto rows = [&](const ResourcesShow& list, float top) {
    int shown = 0;
    for (size_t i = 0; i < list.Resources.size(); ++i) {
      const auto& row = list.Resources[i];
      if (!row.shown) continue;
      ImVec2 c(a.x + 80 * s + (shown % 2) * size.x / 2, top + 34 * s + (shown / 2) * 64 * s);
      ResourceIcon(fg, c, 24 * s, static_cast<int>(i));
      TextAt(fg, fonts.large, big, c + ImVec2(40 * s, -big / 2), FromColor(row.Count.color),
             row.Count.text);
      ++shown;
    }
    return top + ((shown + 1) / 2) * 64 * s;
  };
  const ImU32 label = Rgba(1, 0.9f, 0.6f);
  const ImVec2 buttonSize(size.x / 2 - 45 * s, 110 * s);
  const ImVec2 leftButton(a.x + 30 * s, b.y - 140 * s);
  const ImVec2 rightButton(a.x + size.x / 2 + 15 * s, b.y - 140 * s);

  if (general.shown) {
    if (general.CurInstrumentLevel) {
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label, "Level cap");
      const ImVec2 c(a.x + size.x / 2 - 60 * s, y + 60 * s);
      InstrumentIcon(fg, c, 30 * s, open->Instrument);
      TextAt(fg, fonts.large, big, c + ImVec2(44 * s, -big / 2), Rgba(1, 1, 1),
             general.CurInstrumentLevel->text);
      if (!open->maxLevel) {
        TextCentered(fg, fonts.large, big, c + ImVec2(150 * s, 0), label, "->");
        InstrumentIcon(fg, c + ImVec2(220 * s, 0), 30 * s, open->Instrument);
        TextAt(fg, fonts.large, big, c + ImVec2(264 * s, -big / 2), Rgba(0.55f, 1, 0.45f),
               general.NextInstrumentLevel->text);
      }
      y += 120 * s;
    }
    if (general.NewPotion && general.NewPotion->shown) {
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label,
             "Next level brings a new potion: " + general.NewPotionName.text);
      y += 60 * s;
    }
    if (open->maxLevel) {
      TextCentered(fg, fonts.large, big, ImVec2(a.x + size.x / 2, y + 40 * s), label,
                   "Top level reached");
    } else {
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label, "Upgrade cost");
      rows(general._ResourcesShow, y + 40 * s);
    }
    const bool canUpgrade = general.ButtonUpgrade.ActiveState && !open->maxLevel;
    const bool hasWindow = general.HasInterface();
    if (PanelButton(fg, "##upgrade", leftButton,
                    hasWindow ? buttonSize : ImVec2(size.x - 60 * s, buttonSize.y),
                    Rgba(0.30f, 0.62f, 0.25f, 0.95f), "Upgrade", fonts.large, big, s, canUpgrade))
      general.UpgradeButton();
    if (hasWindow && PanelButton(fg, "##open", rightButton, buttonSize,
                                 Rgba(0.30f, 0.45f, 0.65f, 0.95f), "Open", fonts.large, big, s))
      general.OpenBuildingInterface();
  } else if (open->FormWokers && open->FormWokers->shown) {
    VillageClickerWorkers& w = *open->FormWokers;
    TextAt(fg, fonts.large, big, ImVec2(a.x + 40 * s, y), Rgba(1, 1, 1),
           "Workers: " + w.WorkersCount.text);
    y += 70 * s;
    // The food gauge: twelve hours at most.
    const ImVec2 g0(a.x + 40 * s, y), g1(b.x - 40 * s, y + 50 * s);
    fg->AddRectFilled(g0, g1, Rgba(0, 0, 0, 0.5f), 10 * s);
    const float fill = std::clamp(w.Progress.fillAmount, 0.0f, 1.0f);
    if (fill > 0)
      fg->AddRectFilled(g0, ImVec2(g0.x + (g1.x - g0.x) * fill, g1.y), Rgba(0.85f, 0.65f, 0.25f),
                        10 * s);
    TextCentered(fg, font, fs, ImVec2((g0.x + g1.x) / 2, (g0.y + g1.y) / 2), Rgba(1, 1, 1),
                 "Food " + w.ProgressTime.text);
    y += 80 * s;
    if (w.WorkersCount.text == "0") {
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label, "Upgrade the building to hire workers");
    } else {
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label, "Makes per hour");
      y = rows(w.ResourcesWillGet, y + 36 * s) + 10 * s;
      TextAt(fg, font, fs, ImVec2(a.x + 40 * s, y), label, "One hour of food costs");
      rows(w.ResourcesFeed, y + 36 * s);
    }
    if (PanelButton(fg, "##feed", leftButton, buttonSize, Rgba(0.30f, 0.62f, 0.25f, 0.95f), "Feed",
                    fonts.large, big, s, w.Feed.ActiveState))
      w.FeedWorkers();
    auto& ads = ui.VillageUI.ADS;
    const std::string boost = ads.ADSboosted ? "Boost " + ads.BoostedTime.text
                              : ads.ADS      ? "x10 time (ad)"
                                             : "No advert";
    if (PanelButton(fg, "##boost", rightButton, buttonSize, Rgba(0.55f, 0.35f, 0.70f, 0.95f), boost,
                    font, fs, s, ads.ADS))
      ads.TryWatch();
  }
  EndSheet();
}

glm::vec2 Views::BarRow(int kind) const {
  return {barOrigin_.x, barOrigin_.y + barRow_ * static_cast<float>(kind)};
}

void Views::Draw(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts) {
  scale_ = scale;
  const float s = scale;
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  ImDrawList* fg = ImGui::GetForegroundDrawList();
  ImDrawList* bg = ImGui::GetBackgroundDrawList();
  ImFont* font = fonts.regular;
  const float fs = 30 * s, big = 44 * s, huge = 72 * s;
  UI& ui = gm.UI_;

  // --- the resource bar (village and farming) ---
  AvailableResources* bar = ui.VillageUI.shown ? &ui.VillageUI.AvailableResources
                            : ui.GameUI.shown  ? &ui.GameUI.AvailableResources
                                               : nullptr;
  barOrigin_ = {24 * s + 30 * s, 170 * s + AvailableResources::Padding * s + 28 * s};
  barRow_ = (AvailableResources::RowHeight + AvailableResources::Spacing) * s;
  if (bar && bar->PreferredHeight() > 2 * AvailableResources::Padding) {
    const float h = bar->PreferredHeight() * s;
    ImVec2 a(24 * s, 170 * s), b(24 * s + 250 * s, 170 * s + h);
    Panel(bg, a, b, s);
    float y = a.y + AvailableResources::Padding * s;
    for (size_t i = 0; i < bar->Resources.size(); ++i) {
      const auto& row = bar->Resources[i];
      if (!row.shown) continue;
      const ImVec2 c(a.x + 36 * s, y + AvailableResources::RowHeight * s / 2);
      ResourceIcon(bg, c, 22 * s, static_cast<int>(i));
      TextAt(bg, fonts.large, big, ImVec2(c.x + 36 * s, c.y - big / 2), FromColor(row.Count.color),
             row.Count.text);
      y += (AvailableResources::RowHeight + AvailableResources::Spacing) * s;
    }
    // Rows a popup flies to follow the visible order.
    barOrigin_ = {a.x + 36 * s,
                  a.y + AvailableResources::Padding * s + AvailableResources::RowHeight * s / 2};
  }
  auto rowOfKind = [&](int kind) {
    int visibleBefore = 0;
    if (bar)
      for (int i = 0; i < kind && i < static_cast<int>(bar->Resources.size()); ++i)
        visibleBefore += bar->Resources[static_cast<size_t>(i)].shown ? 1 : 0;
    return ImVec2(barOrigin_.x, barOrigin_.y + barRow_ * static_cast<float>(visibleBefore));
  };

  // --- energy, cart and chests (top right) ---
  EnergyView* energy = ui.VillageUI.shown ? &ui.VillageUI.EnergyView
                       : ui.GameUI.shown  ? &ui.GameUI.EnergyView
                                          : nullptr;
  if (energy) {
    ImVec2 a(W - 330 * s, 40 * s), b(W - 24 * s, ui.GameUI.shown ? 250 * s : 120 * s);
    Panel(bg, a, b, s);
    ImVec2 c(a.x + 42 * s, a.y + 40 * s);
    // A little cart for energy (runs left).
    bg->AddRectFilled(c + ImVec2(-22 * s, -12 * s), c + ImVec2(22 * s, 8 * s),
                      FromColor(energy->CartsIcon.color), 4 * s);
    bg->AddCircleFilled(c + ImVec2(-12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
    bg->AddCircleFilled(c + ImVec2(12 * s, 12 * s), 7 * s, Rgba(0.3f, 0.2f, 0.1f));
    TextAt(bg, fonts.large, big, c + ImVec2(40 * s, -big / 2), FromColor(energy->Carts.color),
           energy->Carts.text);
    if (ui.GameUI.shown) {
      ImVec2 c2 = c + ImVec2(0, 70 * s);
      ResourceIcon(bg, c2, 20 * s, 0);
      TextAt(bg, font, fs, c2 + ImVec2(40 * s, -fs / 2), FromColor(energy->CurResources.color),
             "Cart " + energy->CurResources.text);
      ImVec2 c3 = c2 + ImVec2(0, 62 * s);
      bg->AddRectFilled(c3 + ImVec2(-18 * s, -12 * s), c3 + ImVec2(18 * s, 14 * s),
                        Rgba(0.55f, 0.36f, 0.2f), 4 * s);
      bg->AddRectFilled(c3 + ImVec2(-4 * s, -4 * s), c3 + ImVec2(4 * s, 6 * s),
                        Rgba(0.95f, 0.78f, 0.2f));
      TextAt(bg, font, fs, c3 + ImVec2(40 * s, -fs / 2), FromColor(energy->CurChests.color),
             "Chests " + energy->CurChests.text);
    }
  }

  // --- the village ---
  if (ui.VillageUI.shown) {
    auto& v = ui.VillageUI;
    float wobble = 0;
    if (v.PlayButton.last == "NoEnergy" && v.PlayButton.age < 0.6f)
      wobble = std::sin(v.PlayButton.age * 50) * 18 * s * (0.6f - v.PlayButton.age);
    if (BigButton(fg, "##play", ImVec2(W / 2 - 220 * s, H - 260 * s), ImVec2(440 * s, 150 * s),
                  Rgba(0.30f, 0.62f, 0.25f, 0.95f), "PLAY", fonts.title, huge, s, true, wobble))
      ui.SwitchGameMode.StartGame();
    if (v.PlayButton.last == "NoEnergy" && v.PlayButton.age < 1.5f)
      TextCentered(fg, fonts.large, big, ImVec2(W / 2, H - 320 * s), Rgba(1, 0.45f, 0.35f),
                   "No energy: rest a while");
    // The village boost advert.
    auto& ads = v.ADS;
    std::string label = ads.ADSboosted ? "Boost " + ads.BoostedTime.text
                        : ads.ADS      ? "x10 time (ad)"
                                       : "No advert";
    if (BigButton(fg, "##villageads", ImVec2(W - 330 * s, H - 470 * s), ImVec2(300 * s, 100 * s),
                  Rgba(0.55f, 0.35f, 0.70f, 0.95f), label, font, fs, s, ads.ADS))
      ads.TryWatch();
  }

  // --- the mode buttons of the village and the map ---
  if (ui.VillageUI.shown &&
      BigButton(fg, "##tomap", ImVec2(24 * s, 40 * s), ImVec2(250 * s, 100 * s),
                Rgba(0.30f, 0.45f, 0.65f, 0.95f), "Map", fonts.large, big, s))
    ui.SwitchGameMode.ToMap();
  if (ui.MapUI.shown) {
    TextCentered(fg, fonts.title, huge, ImVec2(W / 2, 220 * s), Rgba(1, 0.95f, 0.8f), "World map");
    if (BigButton(fg, "##mapback", ImVec2(24 * s, 40 * s), ImVec2(250 * s, 100 * s),
                  Rgba(0.55f, 0.40f, 0.25f, 0.95f), "< Village", fonts.large, big, s))
      ui.SwitchGameMode.ToVillage();
  }

  // --- the timed boost (both HUDs) ---
  if (ui.VillageUI.shown || ui.GameUI.shown) {
    auto& b = ui.BoostButton;
    std::string label = b.Active  ? "Boost " + b.BoostTime.text
                        : b.Ready ? "Free boost!"
                                  : b.WaitTime.text;
    ImVec2 pos = ui.GameUI.shown ? ImVec2(W - 330 * s, 270 * s) : ImVec2(W - 330 * s, H - 350 * s);
    if (BigButton(fg, "##boost", pos, ImVec2(300 * s, 80 * s),
                  b.Active ? Rgba(0.95f, 0.55f, 0.15f, 0.95f) : Rgba(0.25f, 0.45f, 0.75f, 0.95f),
                  label, font, (label.size() > 18 ? 22 : 26) * s, s, b.Ready))
      b.ClickGetBoost();
  }

  // --- the farming HUD ---
  if (ui.GameUI.shown) {
    auto& g = ui.GameUI;
    if (BigButton(fg, "##tovillage", ImVec2(24 * s, 40 * s), ImVec2(250 * s, 100 * s),
                  Rgba(0.55f, 0.40f, 0.25f, 0.95f), "< Village", fonts.large, big, s))
      ui.SwitchGameMode.ToVillage();
    // Damage bars over the elements being struck.
    for (const auto& d : g.DamageBars) {
      ImVec2 c(d.follow.position.x, H - d.follow.position.y);
      ImVec2 a = c + ImVec2(-60 * s, -9 * s), b = c + ImVec2(60 * s, 9 * s);
      bg->AddRectFilled(a + ImVec2(-3 * s, -3 * s), b + ImVec2(3 * s, 3 * s), Rgba(0, 0, 0, 0.6f),
                        6 * s);
      const float left = std::clamp(1.0f - d.value, 0.0f, 1.0f);
      bg->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * left, b.y),
                        Rgba(0.9f - 0.5f * left, 0.25f + 0.6f * left, 0.2f), 5 * s);
    }
    // Lock panels of the chests in play.
    for (const auto& p : g.ChestPanels) {
      ImVec2 c(p.follow.position.x, H - p.follow.position.y);
      ImVec2 size(420 * s, 170 * s);
      ImVec2 a = c + ImVec2(-size.x / 2, -size.y);
      Panel(fg, a, a + size, s);
      int picks = 0;
      const auto& save = gm.Data._save;
      const int tier = save.BuildingLvls.size() > 13 ? save.BuildingLvls[13] : 0;
      if (tier >= 0 && static_cast<size_t>(tier) < save.Huntsmans.size())
        picks = save.Huntsmans[static_cast<size_t>(tier)].LockPicks;
      TextCentered(fg, font, fs, a + ImVec2(size.x / 2, 28 * s), Rgba(1, 0.9f, 0.6f),
                   "Pick the locks  (lock picks: " + std::to_string(picks) + ")");
      for (int i = 0; i < 3; ++i) {
        ImVec2 lp = a + ImVec2(30 * s + i * 125 * s, 55 * s);
        ImVec2 ls(110 * s, 100 * s);
        const int form = p.form[static_cast<size_t>(i)];
        const std::string id =
            "##lock" + std::to_string(reinterpret_cast<uintptr_t>(p.chest)) + std::to_string(i);
        if (HudButton(id.c_str(), lp, ls, form == 0) && p.chest && form == 0)
          p.chest->Locks[static_cast<size_t>(i)]->TryOpen(i);
        ImU32 body = form == 0   ? Rgba(0.75f, 0.62f, 0.30f)
                     : form == 3 ? Rgba(0.70f, 0.22f, 0.20f)
                                 : Rgba(0.35f, 0.72f, 0.35f);
        ImVec2 lc = lp + ls * 0.5f;
        fg->AddRectFilled(lc + ImVec2(-30 * s, -5 * s), lc + ImVec2(30 * s, 38 * s), body, 6 * s);
        // The shackle: shut, lifted when open.
        float lift = form == 1 || form == 2 ? 14 * s : 0;
        fg->PathArcTo(lc + ImVec2(0, -8 * s - lift), 20 * s, 3.14159f, 6.28318f);
        fg->PathStroke(Rgba(0.8f, 0.8f, 0.85f), 0, 7 * s);
        if (form == 0) fg->AddCircleFilled(lc + ImVec2(0, 14 * s), 6 * s, Rgba(0.2f, 0.15f, 0.1f));
        if (form == 2)
          TextCentered(fg, font, 22 * s, lc + ImVec2(0, 16 * s), Rgba(1, 1, 1), "pick");
        if (form == 3)
          TextCentered(fg, fonts.large, 36 * s, lc + ImVec2(0, 16 * s), Rgba(1, 1, 1), "X");
      }
    }
    // The rage meter.
    auto& r = g.RageUI;
    {
      ImVec2 a(60 * s, H - 330 * s), b(W - 60 * s, H - 296 * s);
      bg->AddRectFilled(a, b, Rgba(0, 0, 0, 0.5f), 12 * s);
      const float f = std::clamp(r.RageProgress.fillAmount, 0.0f, 1.0f);
      bg->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * f, b.y),
                        r.RageOn ? Rgba(1.0f, 0.35f, 0.1f) : Rgba(0.95f, 0.6f, 0.2f), 12 * s);
      TextCentered(bg, font, 26 * s, (a + b) * 0.5f, Rgba(1, 1, 1),
                   r.RageOn ? "RAGE " + r.Timer.text : "Rage");
      if (r.RageStartAge < 1.2f) {
        const float k = r.RageStartAge / 1.2f;
        TextCentered(fg, fonts.title, huge * (1.0f + 0.5f * k), ImVec2(W / 2, H * 0.42f),
                     Rgba(1.0f, 0.4f, 0.1f, 1.0f - k), "RAGE!");
      }
    }
    // The instrument buttons.
    MiningButtonControll* buttons[] = {&ui.MiningButtons.Player, &ui.MiningButtons.Axe,
                                       &ui.MiningButtons.Scythe, &ui.MiningButtons.Pickaxe,
                                       &ui.MiningButtons.Fishrod};
    const float bw = 180 * s, gap = 20 * s;
    float x = W / 2 - (5 * bw + 4 * gap) / 2;
    for (auto* b : buttons) {
      ImVec2 a(x, H - 270 * s), c = a + ImVec2(bw / 2, 80 * s);
      x += bw + gap;
      if (!b->shown) {
        bg->AddRectFilled(a, a + ImVec2(bw, 230 * s), Rgba(0, 0, 0, 0.25f), 20 * s);
        continue;
      }
      float pop = b->Animator.last == "LevelUp" && b->Animator.age < 0.5f
                      ? std::sin(b->Animator.age / 0.5f * 3.14159f) * 0.25f
                      : 0.0f;
      Panel(bg, a, a + ImVec2(bw, 230 * s), s);
      // The strike timer as a shrinking sector behind the icon.
      const float t = std::clamp(b->MiningProgress.fillAmount, 0.0f, 1.0f);
      if (b->Instrument != ExperienceKind::Player && t > 0) {
        bg->PathLineTo(c);
        bg->PathArcTo(c, 62 * s, -1.5708f, -1.5708f + 6.28318f * t, 32);
        bg->PathFillConvex(Rgba(0, 0, 0, 0.45f));
      }
      InstrumentIcon(bg, c, 48 * s * (1.0f + pop), b->Instrument);
      // Level and its progress.
      TextCentered(bg, fonts.large, big, c + ImVec2(0, 88 * s), FromColor(b->LVL.color),
                   b->LVL.text);
      ImVec2 pa = a + ImVec2(16 * s, 200 * s), pb = a + ImVec2(bw - 16 * s, 214 * s);
      bg->AddRectFilled(pa, pb, Rgba(0, 0, 0, 0.5f), 6 * s);
      bg->AddRectFilled(
          pa,
          ImVec2(pa.x + (pb.x - pa.x) * std::clamp(b->LVLprogress.fillAmount, 0.0f, 1.0f), pb.y),
          b->Limited ? Rgba(1.0f, 0.55f, 0.3f) : Rgba(0.45f, 0.85f, 0.35f), 6 * s);
      if (pop > 0)
        TextCentered(fg, fonts.large, big, c + ImVec2(0, -110 * s), Rgba(1, 0.95f, 0.4f),
                     "Level up!");
    }
    // Cart and chest refusals.
    if (g.Animator_CartFull.age < 1.2f)
      TextCentered(fg, fonts.title, huge, ImVec2(W / 2, H * 0.3f),
                   Rgba(1.0f, 0.4f, 0.3f, 1.0f - g.Animator_CartFull.age / 1.2f), "Cart is full!");
    if (g.Animator_ChestFull.age < 1.2f)
      TextCentered(fg, fonts.title, huge, ImVec2(W / 2, H * 0.36f),
                   Rgba(1.0f, 0.8f, 0.3f, 1.0f - g.Animator_ChestFull.age / 1.2f),
                   "No room for chests");
  }

  // --- gains flying into the resource bar ---
  for (const auto& p : ui.ResourceMinedForm.Popups()) {
    const float t = std::clamp(p->age, 0.0f, 1.0f);
    ImVec2 start(p->origin.x, H - p->origin.y);
    for (size_t i = 0; i < p->Rows.size(); ++i) {
      ImVec2 from = start + ImVec2(0, -70 * s * static_cast<float>(i));
      ImVec2 rise = from + ImVec2(0, -90 * s);
      ImVec2 to = rowOfKind(p->kinds[i]);
      ImVec2 at;
      if (t < 0.35f) {
        const float k = t / 0.35f;
        at = from + (rise + from * -1.0f) * (1 - (1 - k) * (1 - k));
      } else {
        const float k = (t - 0.35f) / 0.65f;
        at = rise + (to + rise * -1.0f) * (k * k);
      }
      const float alpha = t < 0.85f ? 1.0f : (1.0f - t) / 0.15f;
      ResourceIcon(fg, at, 26 * s, p->kinds[i], alpha);
      TextAt(fg, fonts.large, big, at + ImVec2(32 * s, -big / 2), Rgba(1, 1, 1, alpha),
             "+" + p->Rows[i].Count.text);
    }
  }

  // --- the run summary and the doubled reward ---
  auto resourceList = [&](ImDrawList* dl, ResourcesShow& list, ImVec2 topLeft, float width) {
    float y = topLeft.y;
    int col = 0;
    for (size_t i = 0; i < list.Resources.size(); ++i) {
      const auto& row = list.Resources[i];
      if (!row.shown) continue;
      ImVec2 c(topLeft.x + 60 * s + col * width / 2, y + 40 * s);
      ResourceIcon(dl, c, 30 * s, static_cast<int>(i));
      TextAt(dl, fonts.large, big, c + ImVec2(44 * s, -big / 2), FromColor(row.Count.color),
             row.Count.text);
      TextAt(dl, font, 22 * s, c + ImVec2(44 * s, big / 2), Rgba(1, 1, 1, 0.6f), kResourceNames[i]);
      if (++col == 2) {
        col = 0;
        y += 110 * s;
      }
    }
  };
  if (FarmingEnd* end = ui.Notifications.farmingEnd(); end && !end->destroyed) {
    ImVec2 size(860 * s, 760 * s), a(W / 2 - size.x / 2, H / 2 - size.y / 2);
    HudButton("##endpanel", a, size, false);  // the panel takes the pointer
    Panel(fg, a, a + size, s, Rgba(0.16f, 0.13f, 0.10f, 0.94f));
    TextCentered(fg, fonts.title, huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
                 "Run complete");
    TextCentered(fg, font, fs, a + ImVec2(size.x / 2, 135 * s), Rgba(1, 1, 1, 0.8f),
                 "Your cart brought home:");
    resourceList(fg, end->Container, a + ImVec2(40 * s, 170 * s), size.x - 80 * s);
    if (end->X2Button.ActiveState) {
      const bool can = end->X2Ads.ADS;
      if (BigButton(fg, "##x2", a + ImVec2(60 * s, size.y - 270 * s),
                    ImVec2(size.x - 120 * s, 100 * s), Rgba(0.55f, 0.35f, 0.70f, 0.95f),
                    can ? "Double it: watch an advert" : "No advert yet", fonts.large, 36 * s, s,
                    can))
        end->X2Ads.TryWatch();
    } else if (end->X2Button.InactiveState) {
      TextCentered(fg, font, fs, a + ImVec2(size.x / 2, size.y - 220 * s), Rgba(1, 1, 1, 0.6f),
                   "Doubling already used this run");
    }
    if (BigButton(fg, "##collect", a + ImVec2(60 * s, size.y - 150 * s),
                  ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), "Collect",
                  fonts.large, big, s))
      end->Close();
  }
  if (X2Complete* x2 = ui.Notifications.x2Complete(); x2 && !x2->destroyed) {
    ImVec2 size(860 * s, 600 * s), a(W / 2 - size.x / 2, H / 2 - size.y / 2);
    HudButton("##x2panel", a, size, false);
    Panel(fg, a, a + size, s, Rgba(0.20f, 0.14f, 0.24f, 0.95f));
    TextCentered(fg, fonts.title, huge, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.85f, 0.3f),
                 "Doubled!");
    resourceList(fg, x2->Container, a + ImVec2(40 * s, 140 * s), size.x - 80 * s);
    if (BigButton(fg, "##x2ok", a + ImVec2(60 * s, size.y - 150 * s),
                  ImVec2(size.x - 120 * s, 110 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), "Great",
                  fonts.large, big, s))
      x2->Close();
  }

  // --- village markers and the building panel ---
  DrawVillagePanels(gm, W, H, fonts);

  // --- building windows ---
  int n = 0;
  for (const auto& w : ui.Windows()) {
    if (!w->open) continue;
    ImVec2 size(800 * s, 500 * s),
        a(W / 2 - size.x / 2 + 20 * s * n, H / 2 - size.y / 2 + 20 * s * n);
    ++n;
    BeginSheet(("##win" + std::to_string(n)).c_str(), a, size);
    Panel(fg, a, a + size, s, Rgba(0.16f, 0.13f, 0.10f, 0.95f));
    TextCentered(fg, fonts.title, 56 * s, a + ImVec2(size.x / 2, 60 * s), Rgba(1, 0.88f, 0.55f),
                 w->kind);
    if (PanelButton(fg, "##close", a + ImVec2(size.x / 2 - 150 * s, size.y - 140 * s),
                    ImVec2(300 * s, 100 * s), Rgba(0.55f, 0.40f, 0.25f, 0.95f), "Close",
                    fonts.large, big, s))
      w->Close();
    EndSheet();
  }

  // --- the desktop test advert ---
  if (auto* ad = dynamic_cast<DesktopAdvertService*>(&gm.RewardedAds.Service());
      ad && ad->Showing()) {
    HudButton("##advert", ImVec2(0, 0), ImVec2(W, H), false);
    fg->AddRectFilled(ImVec2(0, 0), ImVec2(W, H), Rgba(0.05f, 0.05f, 0.08f, 0.92f));
    TextCentered(fg, fonts.title, huge, ImVec2(W / 2, H * 0.4f), Rgba(1, 1, 1), "Test advert");
    char buf[64];
    std::snprintf(buf, sizeof buf, "Reward in %.0f s", std::ceil(ad->CountdownLeft()));
    TextCentered(fg, fonts.large, big, ImVec2(W / 2, H * 0.47f), Rgba(1, 1, 1, 0.8f), buf);
    if (BigButton(fg, "##adskip", ImVec2(W / 2 - 200 * s, H * 0.6f), ImVec2(400 * s, 100 * s),
                  Rgba(0.5f, 0.3f, 0.3f, 0.95f), "Skip (no reward)", font, fs, s))
      ad->Answer(false);
  }

  // --- the loading screen covers everything ---
  auto& pre = ui.Preloader;
  if (pre.Form) {
    float alpha = 1.0f;
    if (pre.Animator.last == "End") alpha = std::clamp(1.0f - pre.Animator.age / 0.5f, 0.0f, 1.0f);
    if (pre.Button && HudButton("##loading", ImVec2(0, 0), ImVec2(W, H))) pre.Click();
    fg->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(W, H), Rgba(0.36f, 0.60f, 0.86f, alpha),
                                Rgba(0.36f, 0.60f, 0.86f, alpha), Rgba(0.40f, 0.66f, 0.30f, alpha),
                                Rgba(0.40f, 0.66f, 0.30f, alpha));
    // Rolling hills and a little sun.
    for (int i = 0; i < 3; ++i)
      fg->AddCircleFilled(ImVec2(W * (0.1f + 0.4f * i), H * 0.95f), W * 0.45f,
                          Rgba(0.30f + 0.05f * i, 0.55f + 0.04f * i, 0.25f, alpha), 48);
    fg->AddCircleFilled(ImVec2(W * 0.78f, H * 0.18f), 70 * s, Rgba(1.0f, 0.92f, 0.55f, alpha));
    TextCentered(fg, fonts.title, 120 * s, ImVec2(W / 2, H * 0.38f), Rgba(1, 1, 1, alpha),
                 "Korvanne");
    TextCentered(fg, fonts.large, big, ImVec2(W / 2, H * 0.45f), Rgba(1, 1, 1, 0.85f * alpha),
                 "a little farming village");
    if (pre.Button) {
      const float pulse = 0.6f + 0.4f * std::sin(static_cast<float>(ImGui::GetTime()) * 4.0f);
      TextCentered(fg, fonts.large, big, ImVec2(W / 2, H * 0.62f), Rgba(1, 1, 1, pulse * alpha),
                   "Tap to start");
    }
  }

  if (showFrameTime) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f ms", static_cast<double>(frameMs));
    TextAt(fg, font, fs, ImVec2(W / 2 - 60 * s, 10 * s), Rgba(1, 1, 0.6f), buf);
  }
}

}  // namespace korvanne::render
