#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

// Toasts stack up from the lower middle, newest at the bottom, fading out at the end. They never
// take a tap. While a window is open its buttons are in the middle, so they hang from the top
// instead, newest first, over what the window covers.
void Toasts(Canvas& c, GameManager& gm) {
  const float s = c.s;
  const auto& shown = gm.UI_.Toasts.Shown();
  const bool fromTop = !gm.UI_.Stack().empty();
  float y = fromTop ? 30 * s : c.H * 0.72f;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const Toast& t = *it;
    const float fadeIn = std::clamp(t.age / 0.15f, 0.0f, 1.0f);
    const float fadeOut = std::clamp((korvanne::Toasts::Life - t.age) / 0.4f, 0.0f, 1.0f);
    const float alpha = std::min(fadeIn, fadeOut);
    const float size = 32 * s;
    const float iconW = t.icon == ToastIcon::None ? 0 : 56 * s;
    // A long message wraps, and a path too long for a line loses its middle.
    const float room = std::min(c.W - 40 * s, 1000 * s) - iconW - 60 * s;
    const std::vector<std::string> lines = WrapLines(c.Regular(), size, t.text, room);
    float textW = 0;
    for (const std::string& l : lines)
      textW = std::max(textW, c.Regular()->CalcTextSizeA(size, FLT_MAX, 0, l.c_str()).x);
    const float lineH = size * 1.15f;
    const float w = textW + iconW + 60 * s,
                h = 84 * s + lineH * static_cast<float>(std::max<size_t>(lines.size(), 1) - 1);
    const float top = fromTop ? y : y - h;
    const ImVec2 a(c.W / 2 - w / 2, top), b(c.W / 2 + w / 2, top + h);
    NoteBox(c.dl, "Toast", a, b);
    c.dl->AddRectFilled(a, b, Rgba(0.08f, 0.07f, 0.06f, 0.88f * alpha), 20 * s);
    c.dl->AddRect(a, b, Rgba(0.95f, 0.82f, 0.55f, 0.8f * alpha), 20 * s, 0, 2 * s);
    const ImU32 ink = Rgba(1, 0.95f, 0.85f, alpha);
    const ImVec2 icon(a.x + 30 * s + 16 * s, (a.y + b.y) / 2);
    switch (t.icon) {
      case ToastIcon::SoundOn:
      case ToastIcon::SoundOff:
        SpeakerIcon(c.dl, icon, 18 * s, t.icon == ToastIcon::SoundOff, ink);
        break;
      case ToastIcon::Lock:
        PadlockIcon(c.dl, icon + ImVec2(0, -4 * s), 1.2f * s, ink);
        break;
      case ToastIcon::Camera:
        c.dl->AddRectFilled(icon + ImVec2(-18 * s, -11 * s), icon + ImVec2(18 * s, 13 * s), ink,
                            4 * s);
        c.dl->AddCircleFilled(icon + ImVec2(0, 1 * s), 7 * s, Rgba(0.08f, 0.07f, 0.06f, alpha));
        break;
      case ToastIcon::Badge:
        BadgeIcon(c.dl, icon, 22 * s, true, alpha);
        break;
      case ToastIcon::None:
        break;
    }
    const float x = a.x + iconW + (w - iconW) / 2;
    float ly = (a.y + b.y) / 2 - lineH * static_cast<float>(lines.size()) / 2 + lineH / 2;
    for (const std::string& l : lines) {
      TextCentered(c.dl, c.Regular(), size, ImVec2(x, ly), ink, l);
      ly += lineH;
    }
    y += (fromTop ? 1.0f : -1.0f) * (h + 14 * s);
  }
}

}  // namespace korvanne::render::views
