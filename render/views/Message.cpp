#include <algorithm>

#include "game/GameManager.h"
#include "ui/Transfer.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// The card's lines wrapped to its width, beyond one each: the card grows by them.
float WrappedExtra(const Canvas& c, const std::vector<std::string>& lines) {
  size_t extra = 0;
  for (const std::string& line : lines)
    extra += std::max<size_t>(1, WrapLines(c.Regular(), c.fs, line, 820 * c.s).size()) - 1;
  return 30 * 1.15f * static_cast<float>(extra);  // in layout units, like the card's height
}

// A modal card: a title, wrapped lines, and the buttons the caller draws at its foot.
ImVec2 Card(Canvas& c, const std::string& name, const std::string& title,
            const std::vector<std::string>& lines, float height) {
  const float s = c.s;
  Backdrop(c, name);
  const ImVec2 size(900 * s, height * s), a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, name + ".Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
  TextWrappedCentered(c.dl, c.Title(), 50 * s, a + ImVec2(size.x / 2, 70 * s), size.x - 80 * s,
                      Rgba(1, 0.88f, 0.55f), title);
  float y = a.y + 150 * s;
  // Each line (wrapped, it takes more than one) starts below the one before.
  const float lineH = c.fs * 1.15f;
  for (const std::string& line : lines) {
    const float h = lineH * static_cast<float>(std::max<size_t>(
                                1, WrapLines(c.Regular(), c.fs, line, size.x - 80 * s).size()));
    TextWrappedCentered(c.dl, c.Regular(), c.fs, ImVec2(c.W / 2, y + 20 * s - lineH / 2 + h / 2),
                        size.x - 80 * s, Rgba(1, 1, 1, 0.9f), line);
    y += h + 18 * s;
  }
  return a;
}

}  // namespace

void Message(Canvas& c, GameManager& gm) {
  MessageWindow* m = gm.UI_.Transfer.Message();
  if (!m) return;
  const float s = c.s;
  const float height = 330 + 60 * static_cast<float>(m->Lines.size()) + WrappedExtra(c, m->Lines);
  const ImVec2 a = Card(c, "Message", m->Title, m->Lines, height);
  WindowButton(c, *m, "Close", -1, a + ImVec2(300 * s, (height - 140) * s),
               ImVec2(300 * s, 100 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), gm.UI_.Texts.Ok,
               c.Large(), c.big);
}

void ImportPreview(Canvas& c, GameManager& gm) {
  korvanne::ImportPreview* p = gm.UI_.Transfer.Preview();
  if (!p) return;
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  const float height = 360 + 56 * static_cast<float>(p->Lines.size()) + WrappedExtra(c, p->Lines);
  const ImVec2 a = Card(c, "ImportPreview", t.ImportTitle, p->Lines, height);
  const ImVec2 button(380 * s, 100 * s), foot = a + ImVec2(50 * s, (height - 140) * s);
  WindowButton(c, *p, "Cancel", -1, foot, button, Rgba(0.55f, 0.40f, 0.25f, 0.95f), t.Cancel,
               c.Large(), c.big);
  WindowButton(c, *p, "Confirm", -1, foot + ImVec2(420 * s, 0), button,
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.ImportConfirm, c.Large(), c.big);
}

}  // namespace korvanne::render::views
