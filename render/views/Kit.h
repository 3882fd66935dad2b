#pragma once
// What every view is drawn with: the canvas (window size, layout scale, the one draw list, the
// fonts and the tap registry), colours, text, panels, buttons and the small procedural icons.
#include <string>
#include <vector>

#include <imgui.h>

#include "data/Enums.h"
#include "platform/Hits.h"
#include "ui/Widgets.h"

namespace korvanne {
class GameManager;
class ResourcesShow;
class Window;
struct UiTexts;
}  // namespace korvanne

namespace korvanne::render {

class LayoutLog;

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
  // The HUD's panels and buttons drawn so far this frame (while `hudPass`): what stands on the
  // scene (a building's marker, a label on the map) keeps clear of them.
  std::vector<Rect> hud;
  bool hudPass = false;
  bool ClearOfHud(const Rect& r) const;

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

// The layout check's record of what is drawn, while one is kept (the click test): the text
// helpers, buttons and panels note themselves; a view notes what it draws by other means.
void RecordLayout(LayoutLog* log);
LayoutLog* LayoutRecord();
void NoteText(ImDrawList* dl, ImFont* font, float size, ImVec2 p, ImU32 color,
              const std::string& text);
// A box a text must stay in, drawn by other means than Panel (a toast's, a label's pill).
void NoteBox(ImDrawList* dl, const std::string& name, ImVec2 a, ImVec2 b);
void NoteControl(ImDrawList* dl, const std::string& name, const Rect& r);
void NotePanel(ImDrawList* dl, const std::string& name, const Rect& r);
// What follows floats over what was drawn before (a toast, a sliding hint, a guide).
void NoteLayer();
// What follows until the next view floats on its own (one of several popups).
void NoteFloat();
// What follows stands on the scene and moves with the camera, so it may slide out of sight.
void NoteWorld(bool on);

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
// The text's lines when wrapped to `width`; a word wider than the width on its own (a path)
// loses its middle to an ellipsis, keeping its start and its end.
std::vector<std::string> WrapLines(ImFont* font, float size, const std::string& text, float width);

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
// The width a label needs in the longer of its two languages, so that a button keeps one size
// whichever language the player reads.
float WidestLabel(const Canvas& c, GameManager& gm, int textId, ImFont* font, float size);
// A part of the HUD drawn by other means than Button and Sheet.
void Hud(Canvas& c, ImVec2 a, ImVec2 b);
// A panel that swallows the taps it covers.
void Sheet(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, ImU32 fill = kPanel);
// A list of resources in two columns: icon, amount, and the resource's name beneath.
void ResourceGrid(Canvas& c, const ResourcesShow& list, ImVec2 topLeft, float width,
                  const UiTexts& t);
// A modal layer: dims the whole window and swallows every tap beneath it.
void Backdrop(Canvas& c, const std::string& name, float dim = 0.35f);

}  // namespace korvanne::render
