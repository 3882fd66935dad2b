/*
 * Supplies the drawing helpers the views are built from: shapes, text, panels and buttons, all
 * issued straight into an ImGui draw list each frame. Button and Sheet also register tap zones
 * under a name while the canvas is interactive, and add their rectangles to the canvas's HUD list
 * during the HUD pass. Text, panels and controls are reported as they are drawn to one optional
 * layout log, held in a file-wide pointer. Since drawing order decides what lies on top, a
 * background has to be drawn before what stands on it.
 */
#include "views/Kit.h"

#include "LayoutCheck.h"
#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "platform/Utf8.h"
#include "ui/Counters.h"
#include "ui/UiTexts.h"
#include "ui/Window.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace korvanne::render {

ImU32 Rgba(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}
// The extra alpha multiplies the colour's own: 0.5 on a colour that is already at 0.5 gives 0.25.
ImU32 FromColor(const Color& c, float alpha) {
  return Rgba(c.r, c.g, c.b, c.a * alpha);
}

// These are filled by calls to Rgba at start-up. The order of such initialisers across source
// files is not fixed, so a static object elsewhere must not be built from them.
const ImU32 kPanel = Rgba(0.12f, 0.10f, 0.08f, 0.78f);
const ImU32 kPanelEdge = Rgba(0.95f, 0.82f, 0.55f, 0.9f);
const ImU32 kShadow = Rgba(0, 0, 0, 0.45f);
const ImU32 kLabel = Rgba(1, 0.9f, 0.6f);

Rect RectOf(ImVec2 pos, ImVec2 size) {
  return {{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
}

// Dear ImGui 1.86 has no ellipse primitive.
void EllipseFilled(ImDrawList* dl, ImVec2 c, ImVec2 r, ImU32 col, float rot) {
  ImVec2 pts[16];
  const float cr = std::cos(rot), sr = std::sin(rot);
  // Sixteen points, 22.5 degrees apart; the fill closes the outline itself, so the first is not
  // repeated. With y pointing down they run clockwise on screen, the winding ImGui's anti-aliased
  // fill expects.
  for (int i = 0; i < 16; ++i) {
    const float a = 6.2831853f * i / 16;
    const float x = r.x * std::cos(a), y = r.y * std::sin(a);
    // The point is rotated about the origin first and moved to the centre after; the other way
    // round the ellipse would swing around the canvas corner.
    pts[i] = ImVec2(c.x + x * cr - y * sr, c.y + x * sr + y * cr);
  }
  dl->AddConvexPolyFilled(pts, 16, col);
}

// Small procedural icons, so no image assets are needed.
void ResourceIcon(ImDrawList* dl, ImVec2 c, float r, int kind, float alpha) {
  // ResourceGrid passes a row's index as the kind, so these numbers must keep the order of the
  // resource list. Any number without a case of its own gets the candle.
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
        // The three pairs of grains sit at -0.1, -0.4 and -0.7 of r, upwards from near the stalk's
        // top.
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

// Works in offsets from the centre scaled by r, with negative y upwards. There is no default case,
// so a kind not listed draws nothing.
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
      // The middle point only pulls the curve. At its midpoint y is 0.5 * -0.9 + 2 * 0.25 * -0.1 =
      // -0.5 of r, just where the handle ends.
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

namespace {
// Null means that nothing is recorded, and the Note functions then return at once. The log is not
// owned here: it must outlive its use, and RecordLayout(nullptr) has to come before it is
// destroyed.
LayoutLog* layoutLog = nullptr;

// Reports a box cut to the list's current clip rectangle in y only: with a clip from 100 to 500, a
// box from 80 to 140 is logged as 100 to 140. A box wholly to the left or right of the clip is
// dropped.
void Note(ImDrawList* dl, LayoutItem::Kind kind, const std::string& name, ImVec2 a, ImVec2 b) {
  if (!layoutLog) return;
  // A scroll list cuts what scrolls out at its ends; what it cuts at its sides is too wide, so
  // things keep their width.
  const ImVec2 lo = dl->GetClipRectMin(), hi = dl->GetClipRectMax();
  if (b.x <= lo.x || a.x >= hi.x) return;
  const Rect r{{a.x, std::max(a.y, lo.y)}, {b.x, std::min(b.y, hi.y)}};
  layoutLog->Add(kind, name, r);
}
}  // namespace

void RecordLayout(LayoutLog* log) {
  layoutLog = log;
}
LayoutLog* LayoutRecord() {
  return layoutLog;
}

void NoteText(ImDrawList* dl, ImFont* font, float size, ImVec2 p, ImU32 color,
              const std::string& text) {
  if (!layoutLog || text.empty()) return;
  // A text faded out is not read.
  if (((color >> IM_COL32_A_SHIFT) & 0xFF) < 26) return;
  // Control characters such as a newline need no glyph. Code points above 0xFFFF count as missing
  // without a lookup, because a 16-bit ImWchar would cut U+1F600 down to U+F600 and test a
  // different character.
  for (const char32_t cp : Codepoints(text)) {
    if (cp >= 0x20 && (cp > 0xFFFF || !font->FindGlyphNoFallback(static_cast<ImWchar>(cp))))
      layoutLog->MissingGlyph(text, cp);
  }
  const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  Note(dl, LayoutItem::Text, text, p, p + ts);
}

void NoteBox(ImDrawList* dl, const std::string& name, ImVec2 a, ImVec2 b) {
  Note(dl, LayoutItem::Box, name, a, b);
}

void NoteControl(ImDrawList* dl, const std::string& name, const Rect& r) {
  Note(dl, LayoutItem::Control, name, {r.min.x, r.min.y}, {r.max.x, r.max.y});
}

void NotePanel(ImDrawList* dl, const std::string& name, const Rect& r) {
  Note(dl, LayoutItem::Panel, name, {r.min.x, r.min.y}, {r.max.x, r.max.y});
}

void NoteLayer() {
  if (layoutLog) layoutLog->Layer();
}

void NoteFloat() {
  if (layoutLog) layoutLog->Float();
}

void NoteWorld(bool on) {
  if (layoutLog) layoutLog->World(on);
}

void TextCentered(ImDrawList* dl, ImFont* font, float size, ImVec2 center, ImU32 color,
                  const std::string& text) {
  ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  ImVec2 p = center + ImVec2(-ts.x / 2, -ts.y / 2);
  NoteText(dl, font, size, p, color, text);
  // The shadow goes first so that the text covers it. Its offset follows the text size, 3 pixels
  // at size 50, and is left out of the logged box.
  dl->AddText(font, size, p + ImVec2(size * 0.06f, size * 0.06f), kShadow, text.c_str());
  dl->AddText(font, size, p, color, text.c_str());
}

void TextAt(ImDrawList* dl, ImFont* font, float size, ImVec2 p, ImU32 color,
            const std::string& text) {
  NoteText(dl, font, size, p, color, text);
  dl->AddText(font, size, p + ImVec2(size * 0.06f, size * 0.06f), kShadow, text.c_str());
  dl->AddText(font, size, p, color, text.c_str());
}

void Panel(ImDrawList* dl, ImVec2 a, ImVec2 b, float s, ImU32 fill) {
  // Only the panel proper is logged, not the shadow, which reaches 4 * s further right and 6 * s
  // further down.
  Note(dl, LayoutItem::Panel, "panel", a, b);
  dl->AddRectFilled(a + ImVec2(4 * s, 6 * s), b + ImVec2(4 * s, 6 * s), Rgba(0, 0, 0, 0.25f),
                    18 * s);
  dl->AddRectFilled(a, b, fill, 18 * s);
  dl->AddRect(a, b, kPanelEdge, 18 * s, 0, 3 * s);
}

void Exclamation(ImDrawList* dl, ImFont* font, ImVec2 c, float r) {
  dl->AddCircleFilled(c, r, Rgba(0.90f, 0.18f, 0.15f));
  dl->AddCircle(c, r, Rgba(1, 1, 1, 0.9f), 0, r * 0.15f);
  TextCentered(dl, font, r * 1.6f, c, Rgba(1, 1, 1), "!");
}

void GearIcon(ImDrawList* dl, ImVec2 c, float r, ImU32 color, ImU32 hole) {
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 6.2831853f * i / kTeeth;
    // d points outwards along the tooth and n across it. The tooth starts at 0.6 of r, inside the
    // 0.72 body drawn afterwards, so no gap shows between them.
    const ImVec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
    const ImVec2 p[4] = {c + d * (r * 0.6f) + n * (r * 0.2f), c + d * r + n * (r * 0.16f),
                         c + d * r - n * (r * 0.16f), c + d * (r * 0.6f) - n * (r * 0.2f)};
    dl->AddConvexPolyFilled(p, 4, color);
  }
  dl->AddCircleFilled(c, r * 0.72f, color, 24);
  // The hole is painted, not cut out, so the caller has to pass the colour of whatever lies behind
  // the icon.
  dl->AddCircleFilled(c, r * 0.3f, hole, 16);
}

void SpeakerIcon(ImDrawList* dl, ImVec2 c, float r, bool muted, ImU32 color) {
  const ImVec2 body[4] = {c + ImVec2(-r, -r * 0.35f), c + ImVec2(-r * 0.45f, -r * 0.35f),
                          c + ImVec2(-r * 0.45f, r * 0.35f), c + ImVec2(-r, r * 0.35f)};
  dl->AddConvexPolyFilled(body, 4, color);
  // The cone is a trapezium made of two triangles that share the diagonal from its upper left to
  // its lower right corner.
  dl->AddTriangleFilled(c + ImVec2(-r * 0.5f, -r * 0.35f), c + ImVec2(r * 0.1f, -r * 0.9f),
                        c + ImVec2(r * 0.1f, r * 0.9f), color);
  dl->AddTriangleFilled(c + ImVec2(-r * 0.5f, -r * 0.35f), c + ImVec2(r * 0.1f, r * 0.9f),
                        c + ImVec2(-r * 0.5f, r * 0.35f), color);
  if (muted) {
    dl->AddLine(c + ImVec2(r * 0.35f, -r * 0.4f), c + ImVec2(r * 1.0f, r * 0.4f), color, r * 0.2f);
    dl->AddLine(c + ImVec2(r * 0.35f, r * 0.4f), c + ImVec2(r * 1.0f, -r * 0.4f), color, r * 0.2f);
  } else {
    // Each arc spans 0.9 radians, about 52 degrees, to either side of straight right. PathStroke
    // empties the path, so the second arc does not join onto the first.
    dl->PathArcTo(c + ImVec2(r * 0.1f, 0), r * 0.5f, -0.9f, 0.9f, 12);
    dl->PathStroke(color, 0, r * 0.15f);
    dl->PathArcTo(c + ImVec2(r * 0.1f, 0), r * 0.85f, -0.9f, 0.9f, 16);
    dl->PathStroke(color, 0, r * 0.15f);
  }
}

void PadlockIcon(ImDrawList* dl, ImVec2 l, float s, ImU32 color) {
  dl->AddRectFilled(l + ImVec2(-11 * s, -4 * s), l + ImVec2(11 * s, 14 * s), color, 3 * s);
  // The ring reaches down to about 3.5 * s, behind a body that starts at -4 * s in the same
  // colour, so only its upper part reads as the shackle.
  dl->AddCircle(l + ImVec2(0, -5 * s), 7 * s, color, 0, 3 * s);
}

std::vector<std::string> WrapLines(ImFont* font, float size, const std::string& text, float width) {
  auto widthOf = [&](const std::string& t) {
    return font->CalcTextSizeA(size, FLT_MAX, 0, t.c_str()).x;
  };
  // Cuts whole UTF-8 characters from the middle until the word fits.
  auto elide = [&](const std::string& word) {
    // Every word passes through here before it is placed, which is why the loop below can put a
    // word on an empty line without checking the width again.
    if (widthOf(word) <= width) return word;
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one. Cutting at these
    // offsets keeps multi-byte letters whole.
    for (size_t i = 0; i < word.size(); ++i)
      if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) starts.push_back(i);
    for (size_t cut = 1; cut < starts.size(); ++cut) {
      // The start gets the odd character. With 10 characters and 3 cut, 7 are kept: the first 4,
      // the ellipsis, then the last 3. With 1 kept the tail is 0, and the substring from
      // word.size() is empty.
      const size_t keep = starts.size() - cut, head = (keep + 1) / 2, tail = keep - head;
      const std::string t = word.substr(0, starts[head]) + "\u2026" +
                            word.substr(tail ? starts[starts.size() - tail] : word.size());
      if (widthOf(t) <= width) return t;
    }
    return std::string("\u2026");
  };
  std::vector<std::string> lines;
  std::string line, word;
  // Runs one step past the end with a made-up space, so the last word is flushed by the same code
  // as the others.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char ch = i < text.size() ? text[i] : ' ';
    if (ch != ' ' && ch != '\n') {
      word += ch;
      continue;
    }
    word = elide(word);
    // A second space in a row flushes an empty word, which adds one more space to the line;
    // leading spaces vanish because the line is still empty.
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && widthOf(candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
    // A newline closes the line even when it is empty, so two in a row leave a blank line. At the
    // end of the text only a non-empty line is added, so a trailing newline adds none.
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

float TextWrappedCentered(ImDrawList* dl, ImFont* font, float size, ImVec2 center, float width,
                          ImU32 color, const std::string& text) {
  // Greedy word wrap; each line centred.
  float y = 0;
  const float lineH = size * 1.15f;
  const std::vector<std::string> lines = WrapLines(font, size, text, width);
  const float total = lineH * static_cast<float>(lines.size());
  for (const std::string& l : lines) {
    // The block is centred as a whole. Two lines at size 40 are 46 high each, 92 in all, so their
    // centres fall 23 above and 23 below the given point.
    TextCentered(dl, font, size, ImVec2(center.x, center.y - total / 2 + y + lineH / 2), color, l);
    y += lineH;
  }
  return total;
}

bool Button(Canvas& c, const std::string& name, ImVec2 pos, ImVec2 size, ImU32 color,
            const std::string& label, ImFont* font, float fontSize, bool enabled, bool keepColor) {
  const float s = c.s;
  // The tap zone uses the resting position, not the held offset below, so it does not move under
  // the finger during a press.
  const bool pressed = c.interactive && c.hits->Button(name, RectOf(pos, size), enabled);
  Note(c.dl, LayoutItem::Control, name, pos, pos + size);
  Hud(c, pos, pos + size);
  const bool held = enabled && c.interactive && c.hits->Held(name);
  const ImVec2 off = held ? ImVec2(0, 3 * s) : ImVec2(0, 0);
  ImDrawList* dl = c.dl;
  // The shadow stays put while a held face sinks by 3 * s towards it, and that is what makes the
  // press visible.
  dl->AddRectFilled(pos + ImVec2(0, 7 * s), pos + size + ImVec2(0, 7 * s), Rgba(0, 0, 0, 0.3f),
                    24 * s);
  dl->AddRectFilled(pos + off, pos + size + off,
                    enabled || keepColor ? color : Rgba(0.4f, 0.4f, 0.4f, 0.9f), 24 * s);
  dl->AddRect(pos + off, pos + size + off, Rgba(1, 1, 1, 0.55f), 24 * s, 0, 3 * s);
  // One word longer than the button has room for ("Копировать") is set a little smaller rather
  // than run to its edges.
  const float room = size.x - 24 * s;
  float labelSize = fontSize;
  if (label.find(' ') == std::string::npos) {
    const float w = font->CalcTextSizeA(fontSize, FLT_MAX, 0, label.c_str()).x;
    // With room for 200, a word 250 wide at size 40 is set at 32. One 400 wide would need 20 but
    // stops at 28, 0.7 of the size, and WrapLines then cuts its middle. Labels with a space wrap
    // instead.
    if (w > room) labelSize = std::max(fontSize * 0.7f, fontSize * room / w);
  }
  TextWrappedCentered(dl, font, labelSize, pos + size * 0.5f + off, room,
                      Rgba(1, 1, 1, enabled ? 1.0f : 0.85f), label);
  return pressed;
}

bool WindowButton(Canvas& c, Window& w, const std::string& button, int lot, ImVec2 pos, ImVec2 size,
                  ImU32 color, const std::string& label, ImFont* font, float fontSize,
                  bool keepColor) {
  ButtonState state;
  if (!FindButton(w, button, lot, state)) return false;
  const bool clicked = Button(c, ControlName(w, button, lot), pos, size, color, label, font,
                              fontSize, state.look != Look::Inactive, keepColor);
  // Drawn after the button so that it lies on top. The triangle takes the button's colour and
  // looks cut out of the white plate.
  if (state.look == Look::Advert) {  // a small film mark: this button plays an advert
    const float s = c.s;
    const ImVec2 m = pos + ImVec2(size.x - 34 * s, 22 * s);
    c.dl->AddRectFilled(m + ImVec2(-18 * s, -12 * s), m + ImVec2(18 * s, 12 * s),
                        Rgba(1, 1, 1, 0.9f), 4 * s);
    c.dl->AddTriangleFilled(m + ImVec2(-6 * s, -7 * s), m + ImVec2(-6 * s, 7 * s),
                            m + ImVec2(8 * s, 0), color);
  }
  // Press runs only on a click, and its result is returned, so a click the window turns down reads
  // as false.
  return clicked && w.Press(button, lot);
}

// Rectangles that merely share an edge do not count as overlapping. Only HUD parts already
// recorded are known, so the HUD must be drawn before anything that asks.
bool Canvas::ClearOfHud(const Rect& r) const {
  for (const Rect& h : hud)
    if (r.min.x < h.max.x && h.min.x < r.max.x && r.min.y < h.max.y && h.min.y < r.max.y)
      return false;
  return true;
}

// Returns 0 for an unknown text id, so a caller sizing a button from it should add its own minimum
// or padding.
float WidestLabel(const Canvas&, GameManager& gm, int textId, ImFont* font, float size) {
  const TextStatic* t = gm.ItemMapper.Data->FindText(textId);
  if (!t) return 0;
  float w = 0;
  for (const std::string* text : {&t->English, &t->Russian})
    w = std::max(w, font->CalcTextSizeA(size, FLT_MAX, 0, text->c_str()).x);
  return w;
}

void Hud(Canvas& c, ImVec2 a, ImVec2 b) {
  if (c.hudPass) c.hud.push_back({{a.x, a.y}, {b.x, b.y}});
}

void Sheet(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, ImU32 fill) {
  Hud(c, a, b);
  // The zone is registered before those of the buttons placed on the sheet; what comes later is on
  // top for taps, so the buttons stay reachable.
  if (c.interactive) c.hits->Block(name, {{a.x, a.y}, {b.x, b.y}});
  Panel(c.dl, a, b, c.s, fill);
}

void Backdrop(Canvas& c, const std::string& name, float dim) {
  // The new layer is opened before anything on it is noted. A dim of 0 paints nothing but still
  // blocks taps over the whole canvas.
  NoteLayer();
  if (c.interactive) c.hits->Block(name, {{0, 0}, {c.W, c.H}});
  if (dim > 0) c.dl->AddRectFilled(ImVec2(0, 0), ImVec2(c.W, c.H), Rgba(0, 0, 0, dim));
}

// The tally in two columns: icon, amount, and the resource's name beneath, in the form the
// amount asks for ("100 золота").
void ResourceGrid(Canvas& c, const ResourcesShow& list, ImVec2 topLeft, float width,
                  const UiTexts& t) {
  const float s = c.s;
  float y = topLeft.y;
  int col = 0;
  for (size_t i = 0; i < list.Resources.size(); ++i) {
    const auto& row = list.Resources[i];
    // A hidden row takes no cell, yet i still advances, so icon and name stay tied to the
    // resource: with rows 0, 2 and 4 shown, row 4 starts the second line with its own icon.
    if (!row.shown) continue;
    const ImVec2 m(topLeft.x + 60 * s + col * width / 2, y + 40 * s);
    ResourceIcon(c.dl, m, 30 * s, static_cast<int>(i));
    TextAt(c.dl, c.Large(), c.big, m + ImVec2(44 * s, -c.big / 2), FromColor(row.Count.color),
           row.Count.text);
    if (i < 6)
      TextAt(c.dl, c.Regular(), 22 * s, m + ImVec2(44 * s, c.big / 2), Rgba(1, 1, 1, 0.6f),
             t.ResourceAfter(static_cast<int>(i), row.Count.text));
    if (++col == 2) {
      col = 0;
      // IdleMining sizes its sheet with the same 110 per line, so the two must change together.
      y += 110 * s;
    }
  }
}

}  // namespace korvanne::render
