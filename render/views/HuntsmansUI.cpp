/*
 * Draws the huntsman's window and the panel for opened chests. The window is three cards stacked
 * from top to bottom: energy and cart, the lock-pick order, and the stored chests. A running y
 * carries the position from card to card, so a change to one card's height must also go into the
 * step after it. The code reads texts and flags from the window's lots, and its buttons go through
 * WindowButton with the window, a name and a lot.
 */
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

namespace {

using Lots = korvanne::HuntsmansUI::Lots;

void Draw(Canvas& c, GameManager& gm, korvanne::HuntsmansUI& w) {
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  // The size is capped at 1020 by 1420 units and shrinks on a smaller canvas, keeping 40 units
  // free in width and 80 in height.
  const ImVec2 size(std::min(c.W - 40 * s, 1020 * s), std::min(c.H - 80 * s, 1420 * s));
  const Frame f = WindowFrame(c, w, w.Title.text, size);
  const float x0 = f.a.x + 30 * s, x1 = f.b.x - 30 * s, width = x1 - x0;
  const ImU32 white = Rgba(1, 1, 1), dim = Rgba(1, 1, 1, 0.7f);
  float y = f.y;

  // Energy and the cart.
  const HuntsmansLotCart& cart = w.Container.Cart;
  Card(c, ImVec2(x0, y), ImVec2(x1, y + 220 * s));
  EnergyIcon(c.dl, ImVec2(x0 + 70 * s, y + 70 * s), 40 * s);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 130 * s, y + 24 * s), kLabel, t.EnergyLabel);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 130 * s, y + 60 * s), white, cart.Count.text);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + width / 2, y + 24 * s), kLabel, t.CartHolds);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + width / 2, y + 60 * s), white, cart.Capacity.text);
  // The waiting line appears only while TimeHolder is set; the card keeps its height either way,
  // so the cards below don't jump.
  if (cart.TimeHolder)
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, y + 150 * s), dim,
           t.NextEnergyIn + " " + cart.Time.text);
  y += 240 * s;

  // The lock-pick order.
  const HuntsmansLot& lot = w.Container.Lot;
  const float picksH = 500 * s;
  Card(c, ImVec2(x0, y), ImVec2(x1, y + picksH));
  LockPickIcon(c.dl, ImVec2(x0 + 70 * s, y + 70 * s), 40 * s);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 130 * s, y + 24 * s), kLabel, t.LockPicksTitle);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 130 * s, y + 60 * s), white, lot.Count.text);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + width / 2, y + 60 * s), dim, lot.Quality.text);
  float ly = y + 140 * s;
  // One of three states, checked in this order: an order under way shows its time, a full stock
  // says so, and otherwise the price is listed, with the missing part below it when Short is set.
  if (lot.TimeForm) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, ly), kLabel, t.ReadyIn);
    TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 40 * s, ly + 44 * s), Rgba(0.55f, 1, 0.45f),
           lot.CraftTime.text);
  } else if (lot.Full) {
    TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 40 * s, ly + 20 * s), Rgba(0.55f, 1, 0.45f),
           t.PicksFull);
  } else {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, ly), kLabel, t.OrderCosts);
    // The returned y replaces ly, so the shortage lines start below the price however many rows it
    // took.
    ly = CostRows(c, lot.Container, ImVec2(x0 + 20 * s, ly + 40 * s), width - 40 * s);
    if (lot.Short) {
      TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, ly + 6 * s), Rgba(1, 0.5f, 0.45f),
             t.NotEnough);
      CostRows(c, lot.Missing, ImVec2(x0 + 20 * s, ly + 40 * s), width - 40 * s);
    }
  }
  ButtonState craft;
  // The button is drawn only if FindButton succeeds, and craft.look is read only after that.
  if (FindButton(w, "CraftButton", Lots::PicksLot, craft)) {
    // The advert look also applies when neither the active nor the inactive state is set. It
    // changes the colour and the label, and only then can ADSboosted reach the button.
    const bool advert = craft.look == Look::Advert ||
                        (!lot.CraftButton.ActiveState && !lot.CraftButton.InactiveState);
    WindowButton(c, w, "CraftButton", Lots::PicksLot, ImVec2(x0 + 40 * s, y + picksH - 130 * s),
                 ImVec2(width - 80 * s, 105 * s),
                 advert ? Rgba(0.55f, 0.35f, 0.70f, 0.95f) : Rgba(0.30f, 0.62f, 0.25f, 0.95f),
                 advert ? lot.ADS.Label.text : t.OrderLockPick, c.Large(), 38 * s,
                 advert && lot.ADS.ADSboosted);
  }
  y += picksH + 20 * s;

  // The stored chests.
  const HuntsmansLotChest& chest = w.Container.Chest;
  // Fills the rest of the frame down to 30 units above its bottom, but is never lower than 420
  // units, which the two chest rows and the buttons need.
  const float chestsH = std::max(420 * s, f.b.y - 30 * s - y);
  Card(c, ImVec2(x0, y), ImVec2(x1, y + chestsH));
  ChestIcon(c.dl, ImVec2(x0 + 70 * s, y + 74 * s), 40 * s);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 130 * s, y + 24 * s), kLabel, t.YourChests);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 130 * s, y + 60 * s), white, chest.YourChests.text);
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + width / 2, y + 24 * s), kLabel, t.ChestsPerRun);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + width / 2, y + 60 * s), white, chest.MaxChests.text);
  float cy = y + 150 * s;
  if (chest.ByQuality.empty()) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, cy), dim, t.NoChests);
  } else {
    // One small chest per quality that holds any, with its count.
    const float col = (width - 40 * s) / 3;
    // Six entries at most, in two rows of three: entry 4 lands in column 1 of row 1. In a 420-unit
    // card the second row is centred at 250 and the buttons start at 290, so a third row, at 320,
    // would run into them.
    for (size_t i = 0; i < chest.ByQuality.size() && i < 6; ++i) {
      const auto& q = chest.ByQuality[i];
      const ImVec2 m(x0 + 60 * s + static_cast<float>(i % 3) * col,
                     cy + 30 * s + static_cast<float>(i / 3) * 70 * s);
      ChestIcon(c.dl, m, 22 * s);
      TextAt(c.dl, c.Regular(), c.fs, m + ImVec2(36 * s, -c.fs / 2), white,
             Fill(t.QualityN, "{n}", std::to_string(q.quality)) + ": " + std::to_string(q.count));
    }
  }
  // Two equal buttons with 40 units at each side and 20 between them: a width of 960 units gives
  // (960 - 100) / 2 = 430 each.
  const ImVec2 button((width - 100 * s) / 2, 105 * s);
  const float by = y + chestsH - 130 * s;
  WindowButton(c, w, "Open_btn", Lots::ChestsLot, ImVec2(x0 + 40 * s, by), button,
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.OpenOne, c.Large(), c.big);
  WindowButton(c, w, "OpenAll_btn", Lots::ChestsLot, ImVec2(x0 + 60 * s + button.x, by), button,
               Rgba(0.75f, 0.55f, 0.20f, 0.95f), t.OpenAll, c.Large(), c.big);
}

}  // namespace

void HuntsmansUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::HuntsmansUI>(c, gm, [&](korvanne::HuntsmansUI& w) { Draw(c, gm, w); });
}

// Shares ResultPanel and supplies only the title, the colour, the contents and a callback that
// paints the chest at the place and size the panel passes in.
void ChestOpened(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::ChestOpened>(c, gm, [&](korvanne::ChestOpened& w) {
    ResultPanel(c, w, w.Title.text, Rgba(0.20f, 0.15f, 0.10f), w.Container, gm.UI_.Texts,
                [&](ImVec2 m, float r) { ChestIcon(c.dl, m, r); });
  });
}

}  // namespace korvanne::render::views
