#pragma once
// What every view is drawn with: the canvas (window size, layout scale, the one draw list, the
// fonts and the tap registry), colours, text, panels, buttons and the small procedural icons.
#include <string>

#include <imgui.h>

#include "data/Enums.h"
#include "platform/Hits.h"
#include "ui/Widgets.h"

namespace korvanne {
class ResourcesShow;
class Window;
struct UiTexts;
}  // namespace korvanne

namespace korvanne::render {

struct ViewFonts {
  ImFont* regular = nullptr;
  ImFont* large = nullptr;
  ImFont* title = nullptr;
};

// Everything is drawn into one list in order, so what is drawn later is on top, on screen and
// for taps alike. The layout is made for a 1080x1920 portrait canvas; `s` scales it.
struct Canvas {
  float W = 0, H = 0, s = 1;
  ImDrawList* dl = nullptr;
  const ViewFonts* fonts = nullptr;
  Hits* hits = nullptr;
  float fs = 30, big = 44, huge = 72;  // text sizes, scaled
  // Where the resource bar's rows are, for the gains that fly into them.
  ImVec2 barOrigin{0, 0};
  float barRow = 0;
  int barVisibleBefore[7] = {};  // visible rows before each kind
  // False while drawing what lies under a modal window: drawn, but not tappable.
  bool interactive = true;
  // The player asked for less motion: no shaking, sliding or pulsing, shorter fades.
  bool reducedMotion = false;

  ImFont* Regular() const { return fonts->regular; }
  ImFont* Large() const { return fonts->large; }
  ImFont* Title() const { return fonts->title; }
};

inline ImVec2 operator+(ImVec2 a, ImVec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline ImVec2 operator-(ImVec2 a, ImVec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline ImVec2 operator*(ImVec2 a, float k) {
  return {a.x * k, a.y * k};
}

ImU32 Rgba(float r, float g, float b, float a = 1.0f);
ImU32 FromColor(const Color& c, float alpha = 1.0f);
extern const ImU32 kPanel, kPanelEdge, kShadow, kLabel;

Rect RectOf(ImVec2 pos, ImVec2 size);

void EllipseFilled(ImDrawList* dl, ImVec2 c, ImVec2 r, ImU32 col, float rot = 0.0f);
void ResourceIcon(ImDrawList* dl, ImVec2 c, float r, int kind, float alpha = 1.0f);
void InstrumentIcon(ImDrawList* dl, ImVec2 c, float r, ExperienceKind kind);
void SpeakerIcon(ImDrawList* dl, ImVec2 c, float r, bool muted, ImU32 color);
void PadlockIcon(ImDrawList* dl, ImVec2 c, float s, ImU32 color);
void Exclamation(ImDrawList* dl, ImFont* font, ImVec2 c, float r);
void GearIcon(ImDrawList* dl, ImVec2 c, float r, ImU32 color, ImU32 hole);

void TextCentered(ImDrawList* dl, ImFont* font, float size, ImVec2 center, ImU32 color,
                  const std::string& text);
void TextAt(ImDrawList* dl, ImFont* font, float size, ImVec2 p, ImU32 color,
            const std::string& text);
// Text wrapped to `width`, centred line by line around `center`; returns its height.
float TextWrappedCentered(ImDrawList* dl, ImFont* font, float size, ImVec2 center, float width,
                          ImU32 color, const std::string& text);
void Panel(ImDrawList* dl, ImVec2 a, ImVec2 b, float s, ImU32 fill = kPanel);

// A big rounded button: registers its zone, draws its look (pressed while held, grey when not
// enabled, unless `keepColor`: a running timer that is not pressable but not off either) and
// returns true on a click.
bool Button(Canvas& c, const std::string& name, ImVec2 pos, ImVec2 size, ImU32 color,
            const std::string& label, ImFont* font, float fontSize, bool enabled = true,
            bool keepColor = false);
// A window's button, drawn in its present look (grey when inactive, with an advert mark when it
// offers an advert) under its control name; a click presses it through the window, as the
// console does. Not drawn when the window has no such button now.
bool WindowButton(Canvas& c, Window& w, const std::string& button, int lot, ImVec2 pos, ImVec2 size,
                  ImU32 color, const std::string& label, ImFont* font, float fontSize,
                  bool keepColor = false);
// A panel that swallows the taps it covers.
void Sheet(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, ImU32 fill = kPanel);
// A list of resources in two columns: icon, amount, and the resource's name beneath.
void ResourceGrid(Canvas& c, const ResourcesShow& list, ImVec2 topLeft, float width,
                  const UiTexts& t);
// A modal layer: dims the whole window and swallows every tap beneath it.
void Backdrop(Canvas& c, const std::string& name, float dim = 0.35f);

}  // namespace korvanne::render
