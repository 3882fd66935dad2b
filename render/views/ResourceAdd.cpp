#include <algorithm>

#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render::views {

// Each gain rises from where it happened, then flies into its row of the resource bar. With
// motion reduced it shows beside its row and fades.
void ResourceAdd(Canvas& c, GameManager& gm) {
  const float s = c.s;
  for (const auto& p : gm.UI_.ResourceMinedForm.Popups()) {
    const float t = std::clamp(p->age, 0.0f, 1.0f);
    const ImVec2 start(p->origin.x, c.H - p->origin.y);
    for (size_t i = 0; i < p->Rows.size(); ++i) {
      NoteFloat();  // each gain flies on its own
      const ImVec2 from = start + ImVec2(0, -70 * s * static_cast<float>(i));
      const ImVec2 rise = from + ImVec2(0, -90 * s);
      const int kind = std::clamp(p->kinds[i], 0, 6);
      const ImVec2 to =
          c.barOrigin + ImVec2(0, c.barRow * static_cast<float>(c.barVisibleBefore[kind]));
      ImVec2 at;
      if (c.reducedMotion) {
        const float alpha = std::clamp(1.0f - t / 0.6f, 0.0f, 1.0f);
        at = to + ImVec2(260 * s, 0);
        TextAt(c.dl, c.Large(), c.big, at + ImVec2(-20 * s, -c.big / 2), Rgba(1, 1, 1, alpha),
               "+" + p->Rows[i].Count.text);
        continue;
      }
      if (t < 0.35f) {
        const float k = t / 0.35f;
        at = from + (rise - from) * (1 - (1 - k) * (1 - k));
      } else {
        const float k = (t - 0.35f) / 0.65f;
        at = rise + (to - rise) * (k * k);
      }
      const float alpha = t < 0.85f ? 1.0f : (1.0f - t) / 0.15f;
      ResourceIcon(c.dl, at, 26 * s, p->kinds[i], alpha);
      TextAt(c.dl, c.Large(), c.big, at + ImVec2(32 * s, -c.big / 2), Rgba(1, 1, 1, alpha),
             "+" + p->Rows[i].Count.text);
    }
  }
}

}  // namespace korvanne::render::views
