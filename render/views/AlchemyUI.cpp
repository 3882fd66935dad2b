/*
 * Draws the alchemy window: a row of potion tabs, a card for the chosen potion with its cost and
 * two buttons, and a strip of the potions at work. The window object holds the texts, icons and
 * states, and the drawing only reads them; a click on a tab goes back through its Press. Draw
 * works from top to bottom with a running y, so a change in one block's height moves the blocks
 * below it.
 */
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

namespace {

void Tabs(Canvas& c, korvanne::AlchemyUI& w, ImVec2 a, float width) {
  const float s = c.s, gap = 20 * s;
  // The width is shared out by AlchemyTabsCount while the loop runs over the Tabs list, so the row
  // fits only if the list is no longer than that constant.
  const float tw = (width - gap * static_cast<float>(AlchemyTabsCount - 1)) /
                   static_cast<float>(AlchemyTabsCount);
  const float th = 230 * s;
  for (size_t i = 0; i < w.PotionsTabs.Tabs.size(); ++i) {
    const PotionTab& tab = w.PotionsTabs.Tabs[i];
    const int lot = static_cast<int>(i);
    const ImVec2 p = a + ImVec2(static_cast<float>(i) * (tw + gap), 0), q = p + ImVec2(tw, th);
    ButtonState state;
    const bool exists = FindButton(w, "PotionTab", lot, state);
    const std::string name = ControlName(w, "PotionTab", lot);
    // The order of the tests matters: the hit test is not reached when the window has no such
    // button or the canvas is not interactive. An inactive tab is still passed to it, but with
    // false as its last argument.
    const bool clicked = exists && c.interactive &&
                         c.hits->Button(name, RectOf(p, q - p), state.look != Look::Inactive);
    const bool held = c.interactive && c.hits->Held(name);
    NoteControl(c.dl, name, RectOf(p, q - p));
    // The chosen tab stands out; the bottle shows the stock: empty, some, full.
    c.dl->AddRectFilled(p, q,
                        tab.Active ? Rgba(0.45f, 0.32f, 0.55f, 0.98f)
                        : held     ? Rgba(0.30f, 0.24f, 0.20f, 0.98f)
                                   : Rgba(0.24f, 0.19f, 0.15f, 0.95f),
                        18 * s);
    c.dl->AddRect(p, q, tab.Active ? Rgba(1, 0.9f, 0.6f) : Rgba(1, 0.9f, 0.6f, 0.3f), 18 * s, 0,
                  (tab.Active ? 4 : 2) * s);
    PotionIcon(c.dl, p + ImVec2(tw / 2, 80 * s), 52 * s, tab.icon.icon, tab.icon.fillAmount);
    TextCentered(c.dl, c.Large(), 38 * s, p + ImVec2(tw / 2, 162 * s), Rgba(1, 1, 1),
                 tab.Name.text);
    TextCentered(c.dl, c.Regular(), 28 * s, p + ImVec2(tw / 2, 204 * s), Rgba(1, 1, 1, 0.7f),
                 tab.Stock.text);
    // Pressed after the tab is drawn, so its own picture shows the state from before the click.
    if (clicked) w.Press("PotionTab", lot);
  }
}

void Draw(Canvas& c, GameManager& gm, korvanne::AlchemyUI& w) {
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  const ImVec2 size(std::min(c.W - 40 * s, 1020 * s), std::min(c.H - 80 * s, 1480 * s));
  const Frame f = WindowFrame(c, w, w.Title.text, size, Rgba(0.15f, 0.12f, 0.16f));
  const float x0 = f.a.x + 30 * s, x1 = f.b.x - 30 * s, width = x1 - x0;
  float y = f.y;
  Tabs(c, w, ImVec2(x0, y), width);
  // The tab height of 230 s plus a gap of 20 s; keep it in step with th in Tabs.
  y += 250 * s;

  // The chosen potion.
  const PotionUI& p = w.Potion;
  const float detailsH = 830 * s;
  Card(c, ImVec2(x0, y), ImVec2(x1, y + detailsH));
  PotionIcon(c.dl, ImVec2(x0 + 110 * s, y + 120 * s), 80 * s, p.Icon.icon, p.Icon.fillAmount);
  TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 220 * s, y + 40 * s), Rgba(1, 0.9f, 0.6f),
         p.Name.text);
  TextWrappedCentered(c.dl, c.Regular(), 30 * s,
                      ImVec2(x0 + 220 * s + (width - 250 * s) / 2, y + 150 * s), width - 250 * s,
                      Rgba(1, 1, 1, 0.85f), p.Desription.text);
  float dy = y + 250 * s;
  TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, dy), kLabel, t.Ingredients);
  // CostRows returns the y where its rows end, so the shortage list and the brewing time follow on
  // however many ingredients there are.
  dy = CostRows(c, p.Resources, ImVec2(x0 + 20 * s, dy + 40 * s), width - 40 * s);
  if (p.Short) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, dy + 6 * s), Rgba(1, 0.5f, 0.45f),
           t.NotEnough);
    dy = CostRows(c, p.Missing, ImVec2(x0 + 20 * s, dy + 40 * s), width - 40 * s);
  }
  if (p.TimeToCraftForm) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 40 * s, dy + 10 * s), kLabel, t.BrewingReadyIn);
    TextAt(c.dl, c.Large(), c.big, ImVec2(x0 + 40 * s, dy + 50 * s), Rgba(0.55f, 1, 0.45f),
           p.TimeToCraft.text);
  }
  // The buttons, each with the reason it is off beneath it.
  const ImVec2 button((width - 100 * s) / 2, 110 * s);
  // Measured from the card's bottom, not from dy, so the buttons stay put whatever the lists above
  // hold. Of the 180 s, 110 are the button and 70 are left for the note beneath.
  const float by = y + detailsH - 180 * s;
  // With a width of 960 s each button is 430 s wide: the first spans 40 to 470 s, the second 490
  // to 920 s, leaving equal margins of 40 s.
  const ImVec2 craftAt(x0 + 40 * s, by), useAt(x0 + 60 * s + button.x, by);
  ButtonState craft;
  FindButton(w, "CraftButton", -1, craft);
  // Neither state being set is the third case, in which the button offers an advert: it takes the
  // label from ADS, another colour and the smaller font.
  const bool advert = !p.CraftButton.ActiveState && !p.CraftButton.InactiveState;
  WindowButton(c, w, "CraftButton", -1, craftAt, button,
               advert ? Rgba(0.55f, 0.35f, 0.70f, 0.95f) : Rgba(0.30f, 0.62f, 0.25f, 0.95f),
               advert ? p.ADS.Label.text : t.Brew, advert ? c.Regular() : c.Large(),
               advert ? c.fs : c.big, advert && p.ADS.ADSboosted);
  WindowButton(c, w, "UseButton", -1, useAt, button, Rgba(0.30f, 0.45f, 0.70f, 0.95f), t.Drink,
               c.Large(), c.big);
  const ImU32 note = Rgba(1, 1, 1, 0.65f);
  if (!p.CraftNote.text.empty())
    TextCentered(c.dl, c.Regular(), 26 * s, craftAt + ImVec2(button.x / 2, button.y + 36 * s), note,
                 p.CraftNote.text);
  if (!p.UseNote.text.empty())
    TextCentered(c.dl, c.Regular(), 26 * s, useAt + ImVec2(button.x / 2, button.y + 36 * s), note,
                 p.UseNote.text);
  y += detailsH + 30 * s;

  // The potions at work.
  if (!w.BuffsTabs.Tabs.empty()) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(x0 + 10 * s, y), kLabel, t.PotionsAtWork);
    y += 50 * s;
    // Each potion takes a third of the width: at 960 s that is 320 s, of which the card fills 304
    // and 16 are the gap.
    const float col = width / 3;
    for (size_t i = 0; i < w.BuffsTabs.Tabs.size(); ++i) {
      const BuffTab& b = w.BuffsTabs.Tabs[i];
      const ImVec2 a(x0 + static_cast<float>(i) * col, y), e = a + ImVec2(col - 16 * s, 150 * s);
      Card(c, a, e, Rgba(0.22f, 0.18f, 0.26f, 0.95f));
      // The bottle is drawn full here; the timer beside it tells how long the potion lasts.
      PotionIcon(c.dl, a + ImVec2(60 * s, 75 * s), 40 * s, b.icon.icon, 1.0f);
      TextAt(c.dl, c.Regular(), 26 * s, a + ImVec2(110 * s, 30 * s), Rgba(1, 1, 1, 0.85f),
             b.Name.text);
      TextAt(c.dl, c.Large(), 34 * s, a + ImVec2(110 * s, 80 * s), Rgba(0.55f, 1, 0.45f),
             b.Timer.text);
    }
  }
}

}  // namespace

void AlchemyUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::AlchemyUI>(c, gm, [&](korvanne::AlchemyUI& w) { Draw(c, gm, w); });
}

}  // namespace korvanne::render::views
