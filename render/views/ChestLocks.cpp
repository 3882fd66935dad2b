#include <algorithm>
#include <cfloat>
#include <string>

#include "farming/Chests.h"
#include "game/GameManager.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void ChestLocks(Canvas& c, GameManager& gm) {
  const auto& g = gm.UI_.GameUI;
  if (!g.shown) return;
  const UiTexts& t = gm.UI_.Texts;
  const float s = c.s;
  int n = 0;
  for (const auto& p : g.ChestPanels) {
    // A fixed place above the rage bar and the instruments, clear of the corner buttons; a
    // second chest in play waits above the first.
    // As wide as its title needs, with some air: the Russian one is longer.
    const std::string title =
        t.PickLocks + "  (" + t.LockPicks + ": " + std::to_string(p.lockPicks) + ")";
    const float titleW = c.Regular()->CalcTextSizeA(c.fs, FLT_MAX, 0, title.c_str()).x;
    const ImVec2 size(std::max(420 * s, titleW + 60 * s), 170 * s);
    const ImVec2 a(c.W / 2 - size.x / 2, c.H - 350 * s - size.y - (size.y + 16 * s) * n);
    const std::string panel = "ChestLock." + std::to_string(n++);
    Sheet(c, panel, a, a + size);
    TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 28 * s), kLabel, title);
    const float left = (size.x - 360 * s) / 2;  // the three locks, centred
    for (int i = 0; i < 3; ++i) {
      const ImVec2 lp = a + ImVec2(left + i * 125 * s, 55 * s), ls(110 * s, 100 * s);
      const int form = p.form[static_cast<size_t>(i)];
      NoteControl(c.dl, panel + "." + std::to_string(i), RectOf(lp, ls));
      if (c.hits->Button(panel + "." + std::to_string(i), RectOf(lp, ls), form == 0) && p.chest)
        p.chest->Locks[static_cast<size_t>(i)]->TryOpen(i);
      const ImU32 body = form == 0   ? Rgba(0.75f, 0.62f, 0.30f)
                         : form == 3 ? Rgba(0.70f, 0.22f, 0.20f)
                                     : Rgba(0.35f, 0.72f, 0.35f);
      const ImVec2 lc = lp + ls * 0.5f;
      c.dl->AddRectFilled(lc + ImVec2(-30 * s, -5 * s), lc + ImVec2(30 * s, 38 * s), body, 6 * s);
      // The shackle: shut, lifted when open.
      const float lift = form == 1 || form == 2 ? 14 * s : 0;
      c.dl->PathArcTo(lc + ImVec2(0, -8 * s - lift), 20 * s, 3.14159f, 6.28318f);
      c.dl->PathStroke(Rgba(0.8f, 0.8f, 0.85f), 0, 7 * s);
      if (form == 0) c.dl->AddCircleFilled(lc + ImVec2(0, 14 * s), 6 * s, Rgba(0.2f, 0.15f, 0.1f));
      if (form == 2)
        TextCentered(c.dl, c.Regular(), 22 * s, lc + ImVec2(0, 16 * s), Rgba(1, 1, 1), t.LockPick);
      if (form == 3)
        TextCentered(c.dl, c.Large(), 36 * s, lc + ImVec2(0, 16 * s), Rgba(1, 1, 1), "X");
    }
  }
}

}  // namespace korvanne::render::views
