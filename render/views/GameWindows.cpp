#include <string>

#include "core/GameManager.h"
#include "views/Draw.h"
#include "ui/UI.h"

namespace korvanne::render::views {

// The building windows, newest on top; each is modal.
void GameWindows(Canvas& c, GameManager& gm) {
  const float s = c.s;
  int open = 0;
  for (const auto& w : gm.UI_.Windows()) open += w->open ? 1 : 0;
  int n = 0;
  for (const auto& w : gm.UI_.Windows()) {
    if (!w->open) continue;
    // Only the newest window takes taps; the ones under it are only seen.
    c.interactive = n + 1 == open;
    const std::string name = w->WindowName() + "." + std::to_string(n);
    Backdrop(c, name, n == 0 ? 0.35f : 0.0f);
    const ImVec2 size(800 * s, 500 * s),
        a(c.W / 2 - size.x / 2 + 20 * s * n, c.H / 2 - size.y / 2 + 20 * s * n);
    ++n;
    Sheet(c, name + ".Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.96f));
    TextCentered(c.dl, c.Title(), 56 * s, a + ImVec2(size.x / 2, 60 * s), Rgba(1, 0.88f, 0.55f),
                 w->Title.text);
    WindowButton(c, *w, "Close", -1, a + ImVec2(size.x / 2 - 150 * s, size.y - 140 * s),
                 ImVec2(300 * s, 100 * s), Rgba(0.55f, 0.40f, 0.25f, 0.95f), gm.UI_.Texts.Close,
                 c.Large(), c.big);
  }
  c.interactive = true;
}

}  // namespace korvanne::render::views
