#pragma once
// What the village's windows share: the modal frame with its title and close button, cards,
// cost rows, a scroll list, and the icons of potions, chests, lock picks and packs.
#include <functional>
#include <string>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Kit.h"

namespace korvanne::render::views {

// The window on top of everything that waits for the player takes the taps; those under it
// are only seen.
bool IsTop(GameManager& gm, const Window& w);

// Draws every open window of kind W, oldest first, with `draw`.
template <typename W, typename Draw>
void EachOpen(Canvas& c, GameManager& gm, Draw draw) {
  for (const auto& p : gm.UI_.AllWindows())
    if (auto* w = dynamic_cast<W*>(p.get()); w && w->open) {
      c.interactive = IsTop(gm, *w);
      draw(*w);
    }
  c.interactive = true;
}

struct Frame {
  ImVec2 a, b;  // the sheet
  float y = 0;  // below the title
};
// A modal window: dims what lies under it, draws the sheet and its title, and the close button
// (the window's "Close") in the top corner.
Frame WindowFrame(Canvas& c, Window& w, const std::string& title, ImVec2 size,
                  ImU32 fill = Rgba(0.16f, 0.13f, 0.10f));
// What something gave (an opened chest, a bought pack): a modal panel with its title, an icon
// drawn by `icon` at the given centre, the resources, and the window's Close as a big button.
void ResultPanel(Canvas& c, Window& w, const std::string& title, ImU32 fill,
                 const ResourcesShow& list, const UiTexts& t,
                 const std::function<void(ImVec2 centre, float radius)>& icon);
// A rounded card inside a window.
void Card(Canvas& c, ImVec2 a, ImVec2 b, ImU32 fill = Rgba(0.26f, 0.21f, 0.16f, 0.95f));
// Resource rows in `columns` columns, amounts in the rows' colours; returns the y below them.
float CostRows(Canvas& c, const ResourcesShow& list, ImVec2 topLeft, float width, int columns = 3);

// A vertical scroll list between a and b holding `content` pixels: follows the wheel and a
// drag that began in it. `offset` (layout units, kept by the view) is clamped and returned in
// pixels; `position` is the view's scroll position, 1 at the top, 0 at the bottom.
float ScrollList(Canvas& c, const std::string& name, ImVec2 a, ImVec2 b, float content,
                 float& offset, float& position);

// A window's button inside a scroll list between clipA and clipB: only the part the list shows
// takes taps.
void ListButton(Canvas& c, Window& w, const std::string& button, int lot, ImVec2 pos, ImVec2 size,
                ImVec2 clipA, ImVec2 clipB, ImU32 color, const std::string& label);

ImU32 PotionColor(int potion);
// A bottle filled to `fill` (0..1) with the potion's colour.
void PotionIcon(ImDrawList* dl, ImVec2 c, float r, int potion, float fill);
void ChestIcon(ImDrawList* dl, ImVec2 c, float r, float alpha = 1.0f);
void LockPickIcon(ImDrawList* dl, ImVec2 c, float r);
void EnergyIcon(ImDrawList* dl, ImVec2 c, float r);
// A market pack: coins for the bank's packs (more for the bigger ones), a crate of its main
// resource for goods.
void PackIcon(ImDrawList* dl, ImVec2 c, float r, int pack, int mainKind);

}  // namespace korvanne::render::views
