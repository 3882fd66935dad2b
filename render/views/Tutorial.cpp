#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

#include "game/GameManager.h"
#include "ui/Tutorial.h"
#include "ui/UI.h"
#include "ui/Window.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// The control a step points at, by the name it is drawn under.
std::string PointedControl(TutorialPointer p) {
  switch (p) {
    case TutorialPointer::PlayButton:
      return "PlayButton";
    case TutorialPointer::ToVillage:
      return "SwitchGameMode.ToVillage";
    case TutorialPointer::FarmingEndClose:
      return "FarmingEnd.Close";
    case TutorialPointer::X2CompleteClose:
      return "X2Complete.Close";
    case TutorialPointer::Sawmill:
      return VillageClickerZone(Building::Sawmill);
    case TutorialPointer::SawmillUpgrade:
      return "VillageClicker.ButtonUpgrade";
    case TutorialPointer::Alchemy:
      return VillageClickerZone(Building::Alchemy);
    default:
      return {};
  }
}

// The guide: a round face with a hat that bobs and, on a new step, hops.
void Character(Canvas& c, ImVec2 at, float r, float age, int step) {
  // Half a sine wave over the first 0.5 of the step's age: it peaks at 0.35 r when age is 0.25 and
  // is back to 0 at 0.5, where the other branch takes over without a jump.
  const float hop = age < 0.5f ? std::sin(age / 0.5f * 3.14159f) * r * 0.35f : 0.0f;
  const float bob = std::sin(age * 2.4f) * r * 0.04f;
  // Every part is placed from m, so body, face and hat move together.
  const ImVec2 m = at + ImVec2(0, -hop + bob);
  EllipseFilled(c.dl, m + ImVec2(0, r * 1.05f), ImVec2(r * 0.85f, r * 0.55f),
                Rgba(0.35f, 0.55f, 0.30f));
  c.dl->AddCircleFilled(m, r * 0.7f, Rgba(0.98f, 0.84f, 0.68f));
  c.dl->AddRectFilled(m + ImVec2(-r * 0.85f, -r * 0.62f), m + ImVec2(r * 0.85f, -r * 0.48f),
                      Rgba(0.45f, 0.30f, 0.16f), r * 0.05f);
  c.dl->AddRectFilled(m + ImVec2(-r * 0.5f, -r * 1.05f), m + ImVec2(r * 0.5f, -r * 0.55f),
                      Rgba(0.55f, 0.36f, 0.20f), r * 0.12f);
  const ImU32 ink = Rgba(0.2f, 0.14f, 0.1f);
  c.dl->AddCircleFilled(m + ImVec2(-r * 0.25f, -r * 0.08f), r * 0.08f, ink);
  c.dl->AddCircleFilled(m + ImVec2(r * 0.25f, -r * 0.08f), r * 0.08f, ink);
  // Every other step the guide smiles wider; the last one waves goodbye.
  const float smile = step % 2 == 0 ? 0.3f : 0.2f;
  // Only the middle control point moves with the step, so the corners of the mouth stay where they
  // are.
  c.dl->AddBezierQuadratic(m + ImVec2(-r * 0.28f, r * 0.22f), m + ImVec2(0, r * (0.22f + smile)),
                           m + ImVec2(r * 0.28f, r * 0.22f), ink, r * 0.07f);
}

// A bouncing arrow pointing down at a rectangle, or up from below it.
void Arrow(Canvas& c, const Rect& target, const Rect& area, float t) {
  const float s = c.s;
  const float bounce = (0.5f + 0.5f * std::sin(t * 6.0f)) * 24 * s;
  const bool below = area.min.y >= target.max.y;
  const ImVec2 mid(target.Center().x,
                   below ? target.max.y + 20 * s + bounce : target.min.y - 20 * s - bounce);
  const float dir = below ? -1.0f : 1.0f;  // where the tip points
  const ImU32 fill = Rgba(1.0f, 0.85f, 0.25f), edge = Rgba(0.35f, 0.2f, 0.05f);
  const ImVec2 tip = mid, l = mid + ImVec2(-40 * s, -dir * 50 * s),
               r = mid + ImVec2(40 * s, -dir * 50 * s);
  c.dl->AddTriangleFilled(tip, l, r, fill);
  c.dl->AddRectFilled(ImVec2(mid.x - 16 * s, std::min(mid.y - dir * 48 * s, mid.y - dir * 110 * s)),
                      ImVec2(mid.x + 16 * s, std::max(mid.y - dir * 48 * s, mid.y - dir * 110 * s)),
                      fill);
  c.dl->AddTriangle(tip, l, r, edge, 3 * s);
  c.dl->AddRect(ImVec2(target.min.x - 8 * s, target.min.y - 8 * s),
                ImVec2(target.max.x + 8 * s, target.max.y + 8 * s), fill, 18 * s, 0, 5 * s);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The panel the pointed control lies in: the smallest one around its middle that is not a
// backdrop over the whole window, nor the guide's own.
const Zone* PanelAround(const Canvas& c, const Rect& target) {
  const Zone* best = nullptr;
  float bestArea = 0;
  for (const Zone& z : c.hits->LastFrame()) {
    if (z.button || z.name.rfind("Tutorial", 0) == 0 || !z.rect.Contains(target.Center())) continue;
    const glm::vec2 d = z.rect.max - z.rect.min;
    if (d.x >= c.W * 0.99f && d.y >= c.H * 0.99f) continue;
    if (!best || d.x * d.y < bestArea) best = &z, bestArea = d.x * d.y;
  }
  return best;
}

// A finger sliding sideways across the village, the way the step wants it dragged.
void DragHint(Canvas& c, float t, bool left) {
  const float s = c.s;
  // Runs from 0 to 1 every 1.6 units of t, then starts again.
  const float phase = std::fmod(t, 1.6f) / 1.6f;
  const float from = c.W * (left ? 0.72f : 0.28f), to = c.W * (left ? 0.28f : 0.72f);
  // The slide is finished at phase 0.8, the finger rests at the end until 0.85, and then it fades.
  // A left drag runs from 0.72 to 0.28 of the screen's width.
  const float x = from + (to - from) * std::clamp(phase * 1.25f, 0.0f, 1.0f);
  const float y = c.H * 0.55f;
  const float alpha = phase < 0.85f ? 1.0f : (1.0f - phase) / 0.15f;
  c.dl->AddLine(ImVec2(from, y), ImVec2(x, y), Rgba(1, 1, 1, 0.35f * alpha), 14 * s);
  c.dl->AddCircleFilled(ImVec2(x, y), 42 * s, Rgba(1, 1, 1, 0.75f * alpha));
  c.dl->AddCircle(ImVec2(x, y), 42 * s, Rgba(0.2f, 0.2f, 0.2f, 0.6f * alpha), 0, 4 * s);
  const float d = left ? -1.0f : 1.0f;
  // The arrowhead's tip lies 30 units past the end of the slide, and the head doesn't fade with
  // the finger, so the direction stays readable between passes.
  const ImVec2 head(to + d * 30 * s, y);
  c.dl->AddTriangleFilled(head, head + ImVec2(-d * 40 * s, -30 * s),
                          head + ImVec2(-d * 40 * s, 30 * s), Rgba(1.0f, 0.85f, 0.25f, 0.9f));
}

// Swallows taps everywhere but inside `hole`, so only the pointed control answers.
void BlockAround(Canvas& c, const Rect& hole) {
  if (!c.interactive) return;
  const float pad = 6 * c.s;
  // The padding leaves a little room around the control, and the clamps keep the hole on the
  // screen. A control at the left edge gives x0 = 0 and so an empty left strip.
  const float x0 = std::max(hole.min.x - pad, 0.0f), x1 = std::min(hole.max.x + pad, c.W);
  const float y0 = std::max(hole.min.y - pad, 0.0f), y1 = std::min(hole.max.y + pad, c.H);
  c.hits->Block("Tutorial.Guide.Top", {{0, 0}, {c.W, y0}});
  c.hits->Block("Tutorial.Guide.Bottom", {{0, y1}, {c.W, c.H}});
  // The side strips cover only the hole's own height, because the top and bottom strips already
  // span the full width.
  c.hits->Block("Tutorial.Guide.Left", {{0, y0}, {x0, y1}});
  c.hits->Block("Tutorial.Guide.Right", {{x1, y0}, {c.W, y1}});
}

// The bubble spans the portrait window, and in landscape no more than that.
float BubbleWidth(const Canvas& c) {
  return std::min(c.W - 60 * c.s, 1020 * c.s);
}

// The bubble's height: its text wrapped (estimated from the text's width on one line), the
// wood count and the button row.
float BubbleHeight(const Canvas& c, const std::vector<std::string>& texts, bool withButton,
                   float* linesOut = nullptr) {
  const float s = c.s;
  const float textW = BubbleWidth(c) - 250 * s;
  const float lineH = c.fs * 1.15f;
  const float width = c.Regular()->CalcTextSizeA(c.fs, FLT_MAX, 0, texts[0].c_str()).x;
  const float lines = std::max(1.0f, std::ceil(width / (textW * 0.92f)));
  if (linesOut) *linesOut = lines;
  const float h =
      60 * s + lines * lineH + (texts.size() > 1 ? 60 * s : 0) + (withButton ? 140 * s : 0);
  return std::max(h, 240 * s);
}

// The bubble with the guide beside it; returns where its button row goes.
ImVec2 Bubble(Canvas& c, const std::vector<std::string>& texts, float top, bool withButton,
              float age, int step) {
  const float s = c.s;
  const float w = BubbleWidth(c);
  const float textW = w - 250 * s;
  const float lineH = c.fs * 1.15f;
  float lines = 1;
  const float h = BubbleHeight(c, texts, withButton, &lines);
  const ImVec2 a((c.W - w) / 2, top), b((c.W + w) / 2, top + h);
  Sheet(c, "Tutorial.Bubble", a, b, Rgba(0.98f, 0.95f, 0.86f, 0.97f));
  Character(c, a + ImVec2(115 * s, 120 * s), 70 * s, age, step);
  const ImVec2 textMid = a + ImVec2(230 * s + textW / 2, 30 * s + lines * lineH / 2);
  TextWrappedCentered(c.dl, c.Regular(), c.fs, textMid, textW * 0.92f, Rgba(0.22f, 0.15f, 0.1f),
                      texts[0]);
  if (texts.size() > 1)
    TextCentered(c.dl, c.Large(), c.fs * 1.1f,
                 a + ImVec2(230 * s + textW / 2, 30 * s + lines * lineH + 36 * s),
                 Rgba(0.45f, 0.28f, 0.1f), texts[1]);
  return ImVec2(a.x + 230 * s, b.y - 130 * s);
}

// Where the bubble's top goes: the first of the places in `tops` where the bubble, kept on
// screen, leaves the pointed control and its arrow uncovered, so a tap on it reaches it.
float ClearTop(const Canvas& c, const std::vector<float>& tops, float h, const Zone* target) {
  const float s = c.s;
  auto onScreen = [&](float top) {
    return std::clamp(top, 20 * s, std::max(20 * s, c.H - h - 20 * s));
  };
  if (!target) return onScreen(tops.front());
  // Best of all, the panel the control is in stays readable too (a building's tabs and levels):
  // the bubble goes just above it, off the resource bar, else anywhere below it.
  if (const Zone* panel = PanelAround(c, target->rect)) {
    std::optional<float> above, below;
    for (float top : tops) {
      const float t = onScreen(top);
      if (t + h <= panel->rect.min.y && (!above || t > *above)) above = t;
      if (t >= panel->rect.max.y && !below) below = t;
    }
    if (above) return *above;
    if (below) return *below;
  }
  // The arrow stands above or below the control.
  const float y0 = target->rect.min.y - 150 * s, y1 = target->rect.max.y + 150 * s;
  for (float top : tops) {
    const float t = onScreen(top);
    if (t + h <= y0 || t >= y1) return t;
  }
  // No place clears the arrow too: at least the control itself stays uncovered.
  for (float top : tops) {
    const float t = onScreen(top);
    if (t + h <= target->rect.min.y || t >= target->rect.max.y) return t;
  }
  return onScreen(tops.front());
}

}  // namespace

Rect TutorialArrowArea(const Rect& target, const std::vector<Zone>& zones, float s, float height) {
  const float x = target.Center().x;
  const Rect above{{x - 40 * s, target.min.y - 154 * s}, {x + 40 * s, target.min.y - 8 * s}};
  const Rect below{{x - 40 * s, target.max.y + 8 * s}, {x + 40 * s, target.max.y + 154 * s}};
  auto coversAControl = [&](const Rect& area) {
    for (const Zone& z : zones) {
      const bool isTarget = z.rect.min == target.min && z.rect.max == target.max;
      if (z.button && !isTarget && z.name.rfind("Tutorial", 0) != 0 && Overlap(area, z.rect))
        return true;
    }
    return false;
  };
  if (target.min.y < 260 * s) return below;  // no room above
  if (coversAControl(above) && below.max.y <= height && !coversAControl(below)) return below;
  return above;
}

void Tutorial(Canvas& c, GameManager& gm) {
  TutorialController* tutorial = gm.UI_.Notifications.tutorial();
  // The start pages come first; the tutorial waits behind them.
  if (!tutorial || gm.UI_.Notifications.startPages() || gm.UI_.Preloader.Form) return;
  const TutorialStep* step = tutorial->Current();
  if (!step) return;
  const float s = c.s;
  const float t = tutorial->CharacterAge;
  const auto buttons = tutorial->WindowButtons();
  const bool modal = tutorial->Modal();
  if (modal) Backdrop(c, "Tutorial", 0.45f);

  const TutorialPointer pointer = tutorial->PointerNow();
  const std::string control = PointedControl(pointer);
  const Zone* target = control.empty() ? nullptr : c.hits->Find(control);
  // Guided steps hold back every tap but the one on the pointed control.
  if (step->Guided && target) BlockAround(c, target->rect);

  // The bubble stays clear of what it points at, of the trees to hold and of an open window.
  float top = c.H * 0.58f;
  if (modal)
    top = target ? c.H * 0.55f : !gm.UI_.Stack().empty() ? c.H * 0.72f : c.H * 0.34f;
  else if (pointer == TutorialPointer::Trees)
    top = c.H * 0.2f;
  else if (target && target->rect.Center().y > c.H * 0.45f && target->rect.min.y < c.H * 0.8f)
    top = 170 * s;
  const auto texts = tutorial->WindowTexts();
  const float h = BubbleHeight(c, texts, !buttons.empty());
  top = ClearTop(c, {top, 170 * s, c.H - h - 380 * s, c.H * 0.34f, 20 * s}, h, target);
  const ImVec2 row = Bubble(c, texts, top, !buttons.empty(), t, tutorial->_step);
  for (const ButtonState& b : buttons)
    WindowButton(c, *tutorial, b.name, -1, row, ImVec2(BubbleWidth(c) - 260 * s, 100 * s),
                 Rgba(0.30f, 0.62f, 0.25f, 0.95f), tutorial->ButtonLabel(b.name), c.Large(), c.big);

  if (target)
    Arrow(c, target->rect, TutorialArrowArea(target->rect, c.hits->LastFrame(), s, c.H), t);
  if (pointer == TutorialPointer::DragLeft || pointer == TutorialPointer::DragRight)
    DragHint(c, t, pointer == TutorialPointer::DragLeft);
}

void StartTutorial(Canvas& c, GameManager& gm) {
  // While this pointer is set, Tutorial returns early, so the pages and the guide don't compete
  // for the screen.
  korvanne::StartTutorial* pages = gm.UI_.Notifications.startPages();
  if (!pages || gm.UI_.Preloader.Form) return;
  const float s = c.s;
  Backdrop(c, "StartTutorial", 0.6f);
  const ImVec2 size(900 * s, 980 * s), a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "StartTutorial.Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
  const auto texts = pages->WindowTexts();
  const int page = pages->Page();
  const ImU32 gold = Rgba(1, 0.88f, 0.55f);
  // Page 0 is the language choice, and any other page number shows the welcome picture.
  if (page == 0) {
    TextCentered(c.dl, c.Title(), c.huge * 0.8f, a + ImVec2(size.x / 2, 110 * s), gold, texts[0]);
    // Each name serves as the control's name and as the key for its label, and its place in the
    // array is the index given to Chosen, so the order matters.
    const char* names[] = {"English", "Russian"};
    for (int i = 0; i < 2; ++i) {
      const bool chosen = pages->Chosen(i);
      // Rows are 170 apart and buttons 130 high, which leaves 40 between them.
      const ImVec2 pos = a + ImVec2(120 * s, 250 * s + 170 * static_cast<float>(i) * s);
      WindowButton(c, *pages, names[i], -1, pos, ImVec2(size.x - 240 * s, 130 * s),
                   chosen ? Rgba(0.85f, 0.62f, 0.20f, 0.98f) : Rgba(0.32f, 0.28f, 0.24f, 0.95f),
                   pages->ButtonLabel(names[i]), c.Large(), c.big);
      if (chosen)  // a tick beside the chosen language
        c.dl->AddPolyline(
            std::array<ImVec2, 3>{pos + ImVec2(40 * s, 65 * s), pos + ImVec2(60 * s, 88 * s),
                                  pos + ImVec2(95 * s, 40 * s)}
                .data(),
            3, Rgba(1, 1, 1), 0, 8 * s);
    }
  } else {
    TextCentered(c.dl, c.Title(), c.huge, a + ImVec2(size.x / 2, 110 * s), gold, texts[0]);
    // A small village on a hill: three roofs and the forest behind.
    const ImVec2 hill = a + ImVec2(size.x / 2, 380 * s);
    EllipseFilled(c.dl, hill + ImVec2(0, 60 * s), ImVec2(330 * s, 80 * s),
                  Rgba(0.35f, 0.55f, 0.3f));
    // Five trees stand 130 apart, centred on the hill, and are painted before the houses so that
    // the houses cover them.
    for (int i = -2; i <= 2; ++i)
      c.dl->AddCircleFilled(hill + ImVec2(130.0f * s * static_cast<float>(i), -20 * s), 55 * s,
                            Rgba(0.2f, 0.42f, 0.25f));
    for (int i = -1; i <= 1; ++i) {
      const ImVec2 h = hill + ImVec2(140.0f * s * static_cast<float>(i), 40 * s);
      c.dl->AddRectFilled(h + ImVec2(-45 * s, -30 * s), h + ImVec2(45 * s, 40 * s),
                          Rgba(0.85f, 0.75f, 0.58f));
      // The roof's base lies 2 units below the top of the wall, which hides the seam, and it
      // overhangs the wall by 15 on each side.
      c.dl->AddTriangleFilled(h + ImVec2(-60 * s, -28 * s), h + ImVec2(0, -85 * s),
                              h + ImVec2(60 * s, -28 * s), Rgba(0.65f, 0.25f, 0.18f));
    }
    TextWrappedCentered(c.dl, c.Regular(), c.fs * 1.1f, a + ImVec2(size.x / 2, 630 * s),
                        size.x - 120 * s, Rgba(1, 0.96f, 0.9f), texts[1]);
  }
  // Both pages share this button, and its label is asked from the pages object each frame.
  WindowButton(c, *pages, "Set", -1, a + ImVec2(120 * s, size.y - 170 * s),
               ImVec2(size.x - 240 * s, 120 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f),
               pages->ButtonLabel("Set"), c.Large(), c.big);
}

}  // namespace korvanne::render::views
