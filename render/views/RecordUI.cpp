/*
 * Draws the record window as a scrolling list of cards, each with a text and a button for one kind
 * of action. The window object supplies the lots and the scroll state; from each lot's kind come
 * the button's label, its name and the colours. Rows are placed from the scrolled distance, and
 * the button is told its row's index and the list's bounds.
 */
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "ui/RecordUI.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

namespace {

std::string LabelOf(const UiTexts& t, korvanne::RecordUI::LotKind kind) {
  using K = korvanne::RecordUI::LotKind;
  switch (kind) {
    case K::Export:
      return t.ExportButton;
    case K::Copy:
      return t.CopyButton;
    case K::Paste:
      return t.PasteButton;
    case K::Import:
      return t.ImportButton;
    case K::Restore:
      return t.RestoreButton;
  }
  // Reached only by a value outside the listed kinds, which gets an empty label. A new kind needs
  // a case of its own above.
  return {};
}

}  // namespace

// "Your record": a list of what can be done with it, one line and one button each.
void RecordUI(Canvas& c, GameManager& gm) {
  const UiTexts& t = gm.UI_.Texts;
  EachOpen<korvanne::RecordUI>(c, gm, [&](korvanne::RecordUI& w) {
    const float s = c.s;
    const ImVec2 size(std::min(c.W - 40 * s, 1000 * s), std::min(c.H - 80 * s, 1500 * s));
    const Frame f = WindowFrame(c, w, w.Title, size);
    TextCentered(c.dl, c.Regular(), c.fs, ImVec2(c.W / 2, f.y + 10 * s), Rgba(1, 1, 1, 0.8f),
                 w.Summary);
    const float lotH = 150 * s, gap = 16 * s;
    const ImVec2 la(f.a.x + 30 * s, f.y + 50 * s), lb(f.b.x - 30 * s, f.b.y - 40 * s);
    // Each lot counts with a gap after it, the last one too: five lots at scale 1 make 5 * 166 =
    // 830.
    const float content = static_cast<float>(w.Lots.size()) * (lotH + gap);
    const float scrolled =
        ScrollList(c, w.WindowName() + ".List", la, lb, content, w.scrollOffset, w.scrollPosition);
    c.dl->PushClipRect(la, lb, true);
    for (size_t i = 0; i < w.Lots.size(); ++i) {
      const auto& lot = w.Lots[i];
      const ImVec2 a(la.x, la.y + static_cast<float>(i) * (lotH + gap) - scrolled);
      const ImVec2 b(lb.x - 14 * s, a.y + lotH);
      // Skips rows wholly outside the list; the clip rectangle trims those partly inside. Scrolled
      // by 200 at scale 1, row 0 ends 50 above the list and is skipped, while row 1 still shows
      // its lower 116.
      if (b.y < la.y || a.y > lb.y) continue;
      Card(c, a, b,
           lot.kind == korvanne::RecordUI::LotKind::Restore ? Rgba(0.22f, 0.20f, 0.24f, 0.95f)
                                                            : Rgba(0.26f, 0.21f, 0.16f, 0.95f));
      // The 70 is 30 before the text, 20 between text and button and 20 after the button.
      const float buttonW = 250 * s, textW = b.x - a.x - buttonW - 70 * s;
      TextWrappedCentered(c.dl, c.Regular(), 28 * s,
                          ImVec2(a.x + 30 * s + textW / 2, (a.y + b.y) / 2), textW,
                          Rgba(1, 0.95f, 0.85f), lot.text);
      ListButton(c, w, korvanne::RecordUI::ButtonOf(lot.kind), static_cast<int>(i),
                 ImVec2(b.x - buttonW - 20 * s, a.y + (lotH - 100 * s) / 2),
                 ImVec2(buttonW, 100 * s), la, lb,
                 lot.kind == korvanne::RecordUI::LotKind::Restore
                     ? Rgba(0.55f, 0.40f, 0.25f, 0.95f)
                     : Rgba(0.30f, 0.55f, 0.30f, 0.95f),
                 LabelOf(t, lot.kind));
    }
    c.dl->PopClipRect();
  });
}

}  // namespace korvanne::render::views
