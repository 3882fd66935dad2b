/*
 * Draws the store's windows: the market with its two tabs and scrolling list of lots, the result
 * panel after a trade, and the test store's confirmation sheet. The first two go through EachOpen,
 * which is handed a callback to draw a window; the sheet instead depends on whether a purchase is
 * awaiting an answer. Layout and input happen in the same pass, so the rectangle a button is drawn
 * in is also the one it is pressed in.
 */
#include <algorithm>
#include <cfloat>
#include <string>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

namespace {

void Tab(Canvas& c, korvanne::MarketUI& w, const std::string& button, bool current, ImVec2 pos,
         ImVec2 size, const std::string& label) {
  // The shown tab's button stands out; the other one switches.
  WindowButton(c, w, button, -1, pos, size,
               current ? Rgba(0.75f, 0.55f, 0.25f, 0.95f) : Rgba(0.40f, 0.32f, 0.22f, 0.95f), label,
               c.Large(), c.big, true);
}

// Works downwards with y as a running cursor: tabs, counter, then the list in what is left of the
// frame. An unavailable store ends here with a notice in place of the list.
void Draw(Canvas& c, GameManager& gm, korvanne::MarketUI& w) {
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  const ImVec2 size(std::min(c.W - 40 * s, 1020 * s), std::min(c.H - 80 * s, 1660 * s));
  const Frame f = WindowFrame(c, w, w.Title.text, size);
  const float x0 = f.a.x + 30 * s, x1 = f.b.x - 30 * s, width = x1 - x0;
  float y = f.y;
  // Two tabs and the gap of 30 between them fill the width exactly.
  const float tw = (width - 30 * s) / 2;
  Tab(c, w, "BankTab", w.type == PackType::Bank, ImVec2(x0, y), ImVec2(tw, 90 * s), t.BankTab);
  Tab(c, w, "MarketTab", w.type == PackType::Market, ImVec2(x0 + tw + 30 * s, y),
      ImVec2(tw, 90 * s), t.GoodsTab);
  y += 110 * s;
  MarketContainer& list = w.Container;
  if (list.ItemCounter.shown)
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x1 - 100 * s, y), Rgba(1, 1, 1, 0.75f),
           list.ItemCounter.text);
  y += 46 * s;

  const ImVec2 la(x0, y), lb(x1, f.b.y - 30 * s);
  if (list.Empty) {
    Card(c, la, ImVec2(x1, y + 260 * s));
    TextWrappedCentered(c.dl, c.Large(), c.big, ImVec2((x0 + x1) / 2, y + 130 * s), width - 80 * s,
                        Rgba(1, 1, 1, 0.8f), t.StoreUnavailable);
    return;
  }
  const float lotH = 300 * s, gap = 20 * s;
  // There is one gap fewer than there are lots: three lots take 3 * 320 - 20 = 940 layout units.
  const float content = static_cast<float>(list.Lots.size()) * (lotH + gap) - gap;
  // Kept from before the scroll so that the counter is updated only when this frame's scrolling
  // changed the position.
  const float before = list.Position;
  const float scrolled =
      ScrollList(c, w.WindowName() + ".List", la, lb, content, list.ScrollOffset, list.Position);
  if (list.Position != before) list.UpdateCounter(list.Position);
  c.dl->PushClipRect(la, lb, true);
  for (size_t i = 0; i < list.Lots.size(); ++i) {
    const MarketLot& lot = list.Lots[i];
    const ImVec2 a(x0, y + static_cast<float>(i) * (lotH + gap) - scrolled);
    const ImVec2 b(x1 - 14 * s, a.y + lotH);
    // Lots wholly outside the list are skipped, yet i still counts them, so places and button
    // indexes keep matching Lots.
    if (b.y < la.y || a.y > lb.y) continue;
    Card(c, a, b);
    PackIcon(c.dl, a + ImVec2(90 * s, 110 * s), 60 * s, lot.Icon.icon, lot.MainKind);
    // What it gives and what it is across the card; the price and the button beneath, so a
    // long line in any language never runs under the button.
    // A title naming many kinds gets smaller, then takes a second line.
    const float tx = a.x + 190 * s, textW = b.x - tx - 30 * s;
    // Measured at full size first. With 600 of room, a title 750 wide shrinks from 40 to 32 and
    // fits; one 1000 wide would need 24, is held at 28, and wraps to a second line.
    const float full = c.Large()->CalcTextSizeA(40 * s, FLT_MAX, 0, lot.Product.text.c_str()).x;
    const float titleSize = full > textW ? std::max(28 * s, 40 * s * textW / full) : 40 * s;
    const auto title = WrapLines(c.Large(), titleSize, lot.Product.text, textW);
    float ty = a.y + 22 * s;
    for (const std::string& line : title) {
      TextAt(c.dl, c.Large(), titleSize, ImVec2(tx, ty), Rgba(1, 0.9f, 0.6f), line);
      ty += titleSize * 1.1f;
    }
    // Counts the title lines beyond the first; the max keeps the unsigned subtraction from
    // wrapping round when there are none. Two lines at 28 push the description down by 0.6 * 28,
    // about 17.
    const float extra = static_cast<float>(std::max<size_t>(title.size(), 1) - 1) * titleSize;
    TextWrappedCentered(c.dl, c.Regular(), 26 * s,
                        ImVec2(tx + textW / 2, a.y + 110 * s + extra * 0.6f), textW,
                        Rgba(1, 1, 1, 0.7f), lot.Description.text);
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(tx, a.y + lotH - 110 * s), Rgba(1, 1, 1),
           lot.Price.text);
    // The line under the price appears only when there is a text for it.
    if (!lot.Missing.text.empty())
      TextAt(c.dl, c.Regular(), 26 * s, ImVec2(tx, a.y + lotH - 64 * s), Rgba(1, 0.5f, 0.45f),
             lot.Missing.text);
    // The index tells the window which lot was pressed. The list's corners go along because a lot
    // at the edge may be partly scrolled out of view.
    ListButton(c, w, "TakeButton", static_cast<int>(i), ImVec2(b.x - 250 * s, a.y + lotH - 125 * s),
               ImVec2(220 * s, 100 * s), la, lb, Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Buy);
  }
  c.dl->PopClipRect();
}

}  // namespace

void MarketUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::MarketUI>(c, gm, [&](korvanne::MarketUI& w) { Draw(c, gm, w); });
}

// The shared result panel does the layout; the callback only draws the pack's icon at the centre
// and radius the panel chooses.
void TradeComplete(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::TradeComplete>(c, gm, [&](korvanne::TradeComplete& w) {
    ResultPanel(c, w, gm.UI_.Texts.TradeComplete, Rgba(0.16f, 0.18f, 0.12f), w.Container,
                gm.UI_.Texts,
                [&](ImVec2 m, float r) { PackIcon(c.dl, m, r, w.Icon.icon, w.MainKind); });
  });
}

// The test store's own dialog, as a platform store lays its sheet over the game.
void StoreConfirm(Canvas& c, GameManager& gm) {
  korvanne::StoreConfirm& w = gm.UI_.StoreConfirm;
  // An empty Awaiting means that no purchase is waiting for an answer, so there is no sheet.
  if (w.Awaiting().empty()) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  Backdrop(c, "StoreConfirm.Backdrop", 0.5f);
  const ImVec2 size(c.W, 620 * s), a(0, c.H - size.y), b(c.W, c.H);
  // The sheet swallows taps on its own area, but only while this layer is interactive. The block
  // comes before the two buttons are registered.
  if (c.interactive) c.hits->Block("StoreConfirm.Form", {{a.x, a.y}, {b.x, b.y}});
  c.dl->AddRectFilled(a, b, Rgba(0.96f, 0.96f, 0.97f), 36 * s, ImDrawFlags_RoundCornersTop);
  const ImU32 ink = Rgba(0.12f, 0.12f, 0.14f), grey = Rgba(0.35f, 0.35f, 0.4f);
  TextAt(c.dl, c.Large(), 36 * s, a + ImVec2(60 * s, 44 * s), Rgba(0.10f, 0.45f, 0.30f),
         t.TestStore);
  TextAt(c.dl, c.Regular(), c.fs, a + ImVec2(60 * s, 100 * s), grey, t.ConfirmPurchase);
  const int pack = w.PackId();
  // A negative id stands for no pack: the product lookup is skipped and the sheet goes without an
  // icon.
  if (pack >= 0)
    PackIcon(c.dl, a + ImVec2(120 * s, 250 * s), 60 * s, pack,
             PackMainKind(gm.ItemMapper.Data->GetPackProduct(pack)));
  // What the pack gives, wrapped beside its icon.
  const auto lines = WrapLines(c.Large(), c.big, w.ProductText(), c.W - 280 * s);
  // Starts 0.6 of a text size higher for each line, about half the 1.15 step, so the block stays
  // roughly level with the icon's centre: two lines start 1.2 text sizes above it.
  ImVec2 at = a + ImVec2(220 * s, 250 * s - c.big * 0.6f * static_cast<float>(lines.size()));
  for (const std::string& line : lines) {
    NoteText(c.dl, c.Large(), c.big, at, ink, line);
    c.dl->AddText(c.Large(), c.big, at, ink, line.c_str());
    at.y += c.big * 1.15f;
  }
  WindowButton(c, w, "Confirm", -1, a + ImVec2(60 * s, 380 * s), ImVec2(c.W - 120 * s, 110 * s),
               Rgba(0.10f, 0.55f, 0.35f), w.PayText(), c.Large(), c.big);
  WindowButton(c, w, "Cancel", -1, a + ImVec2(60 * s, 500 * s), ImVec2(c.W - 120 * s, 90 * s),
               Rgba(0.55f, 0.55f, 0.6f), t.Cancel, c.Regular(), c.fs);
}

}  // namespace korvanne::render::views
