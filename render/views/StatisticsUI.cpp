#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "ui/Statistics.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

void ChartIcon(ImDrawList* dl, ImVec2 c, float r, ImU32 ink) {
  const float w = r * 0.42f;
  const float heights[] = {0.8f, 1.4f, 1.1f};
  for (int i = 0; i < 3; ++i) {
    const float x = c.x - r + static_cast<float>(i) * (w + r * 0.37f);
    dl->AddRectFilled(ImVec2(x, c.y + r - heights[i] * r), ImVec2(x + w, c.y + r), ink, 2);
  }
}

// The counters in two columns, the income, then a card per building.
void StatisticsUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::StatisticsUI>(c, gm, [&](korvanne::StatisticsUI& w) {
    const float s = c.s;
    const ImVec2 size(std::min(c.W - 40 * s, 1000 * s), std::min(c.H - 80 * s, 1600 * s));
    const Frame f = WindowFrame(c, w, w.Title, size);
    const float colW = (size.x - 80 * s) / 2, rowH = 44 * s;
    for (size_t i = 0; i < w.Counters.size(); ++i) {
      const float x = f.a.x + 30 * s + static_cast<float>(i % 2) * (colW + 20 * s);
      const float y = f.y + 10 * s + static_cast<float>(i / 2) * rowH;
      c.dl->AddText(c.Regular(), 26 * s, ImVec2(x, y), Rgba(1, 1, 1, 0.75f),
                    w.Counters[i].first.c_str());
      const std::string& v = w.Counters[i].second;
      const float vw = c.Regular()->CalcTextSizeA(26 * s, 1e9f, 0, v.c_str()).x;
      c.dl->AddText(c.Regular(), 26 * s, ImVec2(x + colW - vw, y), Rgba(1, 0.9f, 0.6f), v.c_str());
    }
    const float rows = static_cast<float>((w.Counters.size() + 1) / 2);
    float y = f.y + 20 * s + rows * rowH;
    TextWrappedCentered(c.dl, c.Regular(), 26 * s, ImVec2(c.W / 2, y + 20 * s), size.x - 60 * s,
                        Rgba(0.8f, 1, 0.75f), w.Income);
    y += 70 * s;
    const ImVec2 la(f.a.x + 30 * s, y), lb(f.b.x - 30 * s, f.b.y - 30 * s);
    const float cardH = 150 * s, gap = 12 * s;
    const float content = static_cast<float>(w.Cards.size()) * (cardH + gap);
    const float scrolled =
        ScrollList(c, w.WindowName() + ".List", la, lb, content, w.scrollOffset, w.scrollPosition);
    c.dl->PushClipRect(la, lb, true);
    for (size_t i = 0; i < w.Cards.size(); ++i) {
      const auto& card = w.Cards[i];
      const ImVec2 a(la.x, la.y + static_cast<float>(i) * (cardH + gap) - scrolled);
      const ImVec2 b(lb.x - 14 * s, a.y + cardH);
      if (b.y < la.y || a.y > lb.y) continue;
      Card(c, a, b);
      const float tx = a.x + 24 * s;
      c.dl->AddText(c.Regular(), 28 * s, ImVec2(tx, a.y + 14 * s), Rgba(1, 0.93f, 0.75f),
                    card.name.c_str());
      if (!card.production.empty())
        c.dl->AddText(c.Regular(), 24 * s, ImVec2(tx, a.y + 60 * s), Rgba(1, 1, 1, 0.8f),
                      card.production.c_str());
      c.dl->AddText(c.Regular(), 24 * s, ImVec2(tx, a.y + 102 * s), Rgba(0.8f, 1, 0.75f),
                    card.upgrade.c_str());
    }
    c.dl->PopClipRect();
  });
}

}  // namespace korvanne::render::views
