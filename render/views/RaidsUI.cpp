/*
 * Draws the open raids windows, each a modal sheet with a scrolling list of lots. For a window,
 * RaidsUI lays out the frame, lets the scroll area take its input, draws the lots that touch the
 * view, and then adds the empty notice and the close button. Lot draws one card according to its
 * form: ready, in expedition or complete. Control over taps passes through c.interactive, which is
 * narrowed for a window or a lot and put back afterwards. A press may rebuild the list in the
 * middle of drawing, so the loop checks for that.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "ui/RaidsUI.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/PlaceIcons.h"
#include "views/ScrollList.h"

namespace korvanne::render::views {

namespace {

// In layout units: the scale is applied where they are used, so both must be multiplied by it
// before they meet pixel values.
constexpr float kLotHeight = 470, kLotGap = 24;

// Resource rows in four columns: icon and amount in the colour the view gave it.
void Amounts(Canvas& c, const ResourcesShow& list, ImVec2 at, float width) {
  const float s = c.s;
  // n counts the rows shown and i the resources. Hidden rows leave no hole: with resources 0, 2
  // and 5 shown they fill columns 0, 1 and 2, while the icon still goes by i. The sixth shown row
  // lands in the second column of the second line.
  int n = 0;
  for (size_t i = 0; i < list.Resources.size(); ++i) {
    const auto& row = list.Resources[i];
    if (!row.shown) continue;
    const ImVec2 m(at.x + 30 * s + (n % 4) * width / 4, at.y + 30 * s + (n / 4) * 60 * s);
    ResourceIcon(c.dl, m, 22 * s, static_cast<int>(i));
    TextAt(c.dl, c.Large(), 38 * s, m + ImVec2(32 * s, -20 * s), FromColor(row.Count.color),
           row.Count.text);
    ++n;
  }
}

// Draws the card and its texts first and its buttons last. The index must be valid for the
// container's current lots, and a lot without a form draws nothing.
void Lot(Canvas& c, GameManager& gm, korvanne::RaidsUI& w, int index, ImVec2 a, float width,
         const ScrollArea& area) {
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  RaidsLot& lot = *w.Container.Lots[static_cast<size_t>(index)];
  if (!lot.Form) return;
  RaidLotElement& e = *lot.Form;
  // A claimed lot folds away before it leaves the list.
  const bool closing = lot.Animator.last == "Close";
  // Runs from 1 to 0 over the close time, so halfway through it is 0.5. A lot that is not closing
  // stays at 1.
  const float fade =
      closing ? std::clamp(1.0f - lot.Animator.age / korvanne::RaidsUI::ClaimCloseTime, 0.0f, 1.0f)
              : 1.0f;
  const ImVec2 b = a + ImVec2(width, kLotHeight * s);
  const ImU32 fill = lot.FormKind == RaidLotForm::Complete       ? Rgba(0.22f, 0.30f, 0.16f, fade)
                     : lot.FormKind == RaidLotForm::InExpedition ? Rgba(0.16f, 0.20f, 0.30f, fade)
                                                                 : Rgba(0.26f, 0.21f, 0.15f, fade);
  c.dl->AddRectFilled(a, b, fill, 18 * s);
  c.dl->AddRect(a, b, Rgba(0.95f, 0.82f, 0.55f, 0.7f * fade), 18 * s, 0, 3 * s);
  // Selected from the map: the lot glows for a moment.
  if (e.Animator.last == "Highlight" && e.Animator.age < 2.5f) {
    // The pulse moves between 0 and 1, so the glow's strength swings between half and full, while
    // the last factor fades it out: at 1.25 of the 2.5 seconds it is halved.
    const float pulse = 0.5f + 0.5f * std::sin(e.Animator.age * 8.0f);
    c.dl->AddRect(a - ImVec2(4, 4) * s, b + ImVec2(4, 4) * s,
                  Rgba(1.0f, 0.92f, 0.4f, (0.5f + 0.5f * pulse) * (1.0f - e.Animator.age / 2.5f)),
                  22 * s, 0, 8 * s);
  }
  // A lot this faint gets no contents or buttons. The return comes before c.interactive is
  // changed, so there is nothing to restore.
  if (fade <= 0.02f) return;
  PlaceIcon(c.dl, a + ImVec2(80 * s, 90 * s), 56 * s, e.Icon);
  TextAt(c.dl, c.Large(), c.big, a + ImVec2(160 * s, 30 * s), Rgba(1, 0.92f, 0.7f, fade),
         e.Rank.text);
  TextAt(c.dl, c.Regular(), 26 * s, a + ImVec2(160 * s, 88 * s), Rgba(1, 1, 1, 0.8f * fade),
         e.Description.text);
  float y = a.y + 160 * s;
  switch (lot.FormKind) {
    case RaidLotForm::Ready:
      TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 30 * s, y), kLabel, t.RaidCost);
      Amounts(c, e.Resources, ImVec2(a.x + 20 * s, y + 34 * s), width - 40 * s);
      // Shown only for a lot that is ready, in the space between the amounts and the buttons.
      if (e.Shortfall.shown)
        TextAt(c.dl, c.Regular(), 26 * s, ImVec2(a.x + 30 * s, y + 150 * s), Rgba(1, 0.45f, 0.38f),
               e.Shortfall.text);
      break;
    case RaidLotForm::InExpedition:
      TextAt(c.dl, c.Large(), c.big, ImVec2(a.x + 30 * s, y + 40 * s), Rgba(0.75f, 0.88f, 1),
             e.ExpeditionTime.text);
      break;
    case RaidLotForm::Complete:
      TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 30 * s, y), kLabel, t.RaidLoot);
      Amounts(c, e.Resources, ImVec2(a.x + 20 * s, y + 34 * s), width - 40 * s);
      break;
    case RaidLotForm::None:
      break;
  }
  // Buttons take taps only while the whole lot is in view.
  const ImVec2 size((width - 90 * s) / 2, 96 * s);
  // Margins of 30 at both ends and between the buttons: in a width of 960 each is 435 wide, the
  // left one starts at 30 and the right one at 495.
  const ImVec2 left(a.x + 30 * s, b.y - 120 * s), right(a.x + 60 * s + size.x, b.y - 120 * s);
  // A closing lot takes no taps, so it cannot be claimed a second time while it folds away.
  const bool tappable = c.interactive && area.Shows(a.y, b.y) && !closing;
  const bool was = c.interactive;
  c.interactive = tappable;
  // A press here can rebuild the list, so lot and e must not be read after this switch; the code
  // below uses only the window and the index.
  switch (lot.FormKind) {
    case RaidLotForm::Ready:
      WindowButton(c, w, "ToExpedition", index, left, size, Rgba(0.30f, 0.62f, 0.25f, 0.95f),
                   t.Send, c.Large(), c.big);
      break;
    case RaidLotForm::InExpedition: {
      // The label and the boosted flag come from the village's ad button, so both places show the
      // same state.
      const ADSButton& ads = gm.UI_.VillageUI.ADS;
      WindowButton(c, w, "Boost", index, left, size, Rgba(0.55f, 0.35f, 0.70f, 0.95f),
                   ads.Label.text, c.Regular(), c.fs, ads.ADSboosted);
      break;
    }
    case RaidLotForm::Complete:
      WindowButton(c, w, "Claim", index, left, size, Rgba(0.85f, 0.62f, 0.15f, 0.95f), t.Claim,
                   c.Large(), c.big);
      break;
    case RaidLotForm::None:
      break;
  }
  WindowButton(c, w, "ToMap", index, right, size, Rgba(0.30f, 0.45f, 0.65f, 0.95f), t.OnMap,
               c.Large(), c.big);
  // Put back so that the next lot starts from the window's own setting and not from this lot's.
  c.interactive = was;
}

}  // namespace

// The raids windows, newest on top; each is modal.
void RaidsUI(Canvas& c, GameManager& gm) {
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  int n = 0;
  const auto windows = gm.UI_.WindowsOf<korvanne::RaidsUI>();
  const int open = static_cast<int>(windows.size());
  for (korvanne::RaidsUI* wp : windows) {
    korvanne::RaidsUI& w = *wp;
    const bool was = c.interactive;
    // Only the last window gets input: with two open, the first sees 1 == 2 and the second 2 == 2.
    // If input was already off, it stays off for them all.
    c.interactive = was && ++n == open;
    const std::string name = ControlName(w, "Form");
    Backdrop(c, name + ".Backdrop", 0.45f);
    // Full width in portrait; in landscape no wider than the portrait layout.
    const float side = std::max(40 * s, (c.W - 1000 * s) / 2);
    const ImVec2 a(side, 150 * s), b(c.W - side, c.H - 100 * s);
    Sheet(c, name, a, b, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
    TextCentered(c.dl, c.Title(), 56 * s, ImVec2(c.W / 2, a.y + 60 * s), Rgba(1, 0.88f, 0.55f),
                 w.Title.text);
    if (w.Container.ItemCounter.shown)
      TextCentered(c.dl, c.Large(), c.big, ImVec2(b.x - 110 * s, a.y + 60 * s), kLabel,
                   w.Container.ItemCounter.text);
    const ImVec2 la(a.x + 30 * s, a.y + 130 * s), lb(b.x - 30 * s, b.y - 170 * s);
    const int lots = w.WindowLots();
    // There is no gap after the last lot: three lots take 3 * 494 - 24 = 1458 layout units.
    const float content = lots * (kLotHeight + kLotGap) * s - kLotGap * s;
    const ScrollArea area = BeginScroll(c, name + ".List", la, lb, content, w.Container.ScrollRect);
    // The container hears of the scroll before the lots are drawn, and only when the area has
    // moved.
    if (area.moved) w.Container.Scroll(area.position);
    for (int i = 0; i < lots; ++i) {
      const float y = area.top + i * (kLotHeight + kLotGap) * s;
      // Lots partly in view are drawn too; whether their buttons work is a stricter test, made in
      // Lot.
      if (!area.Touches(y, y + kLotHeight * s)) continue;
      Lot(c, gm, w, i, ImVec2(la.x, y), lb.x - la.x - 16 * s, area);
      // The count was read before the loop, so going on after the list shrank could index past its
      // end. The break still reaches EndScroll, which closes what BeginScroll opened.
      if (static_cast<int>(w.Container.Lots.size()) != lots) break;  // a press rebuilt the list
    }
    EndScroll(c, area, content);
    if (w.Container.Empty)
      TextWrappedCentered(c.dl, c.Large(), c.big, ImVec2(c.W / 2, (la.y + lb.y) / 2),
                          lb.x - la.x - 80 * s, Rgba(1, 0.95f, 0.85f),
                          t.NextRaidIn + "\n" + w.Container.Empty->Timer.text);
    WindowButton(c, w, "Close", -1, ImVec2(c.W / 2 - 180 * s, b.y - 140 * s),
                 ImVec2(360 * s, 110 * s), Rgba(0.55f, 0.40f, 0.25f, 0.95f), t.Close, c.Large(),
                 c.big);
    // Without this the first window's false would carry over, and the newest one would take no
    // input either.
    c.interactive = was;
  }
}

}  // namespace korvanne::render::views
