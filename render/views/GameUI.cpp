#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "ui/FarmingViews.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

namespace {

void Rage(Canvas& c, const korvanne::RageUI& r, const UiTexts& t) {
  const float s = c.s;
  // As wide as the portrait screen's, so a landscape window keeps it over the instruments.
  const float half = std::min(c.W / 2 - 60 * s, 480 * s);
  const ImVec2 a(c.W / 2 - half, c.H - 330 * s), b(c.W / 2 + half, c.H - 296 * s);
  c.dl->AddRectFilled(a, b, Rgba(0, 0, 0, 0.5f), 12 * s);
  const float f = std::clamp(r.RageProgress.fillAmount, 0.0f, 1.0f);
  c.dl->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * f, b.y),
                      r.RageOn ? Rgba(1.0f, 0.35f, 0.1f) : Rgba(0.95f, 0.6f, 0.2f), 12 * s);
  TextCentered(c.dl, c.Regular(), 26 * s, (a + b) * 0.5f, Rgba(1, 1, 1),
               r.RageOn ? t.Rage + " " + r.Timer.text : t.Rage);
  // The rage call grows as it fades; with motion reduced it only fades, sooner.
  const float life = c.reducedMotion ? 0.6f : 1.2f;
  if (r.RageStartAge < life) {
    const float k = r.RageStartAge / life;
    TextCentered(c.dl, c.Title(), c.huge * (c.reducedMotion ? 1.0f : 1.0f + 0.5f * k),
                 ImVec2(c.W / 2, c.H * 0.42f), Rgba(1.0f, 0.4f, 0.1f, 1.0f - k), t.RageStart);
  }
}

void Instrument(Canvas& c, const MiningButtonControll& b, ImVec2 a, float bw, const UiTexts& t) {
  const float s = c.s;
  if (!b.shown) {  // a place kept for an instrument still locked
    NotePanel(c.dl, "MiningButtons.Locked", {{a.x, a.y}, {a.x + bw, a.y + 230 * s}});
    c.dl->AddRectFilled(a, a + ImVec2(bw, 230 * s), Rgba(0, 0, 0, 0.25f), 20 * s);
    return;
  }
  const ImVec2 m = a + ImVec2(bw / 2, 80 * s);
  const bool levelUp = b.Animator.last == "LevelUp" && b.Animator.age < 0.5f;
  const float pop =
      levelUp && !c.reducedMotion ? std::sin(b.Animator.age / 0.5f * 3.14159f) * 0.25f : 0.0f;
  Panel(c.dl, a, a + ImVec2(bw, 230 * s), s);
  // The strike timer as a shrinking sector behind the icon.
  const float timer = std::clamp(b.MiningProgress.fillAmount, 0.0f, 1.0f);
  if (b.Instrument != ExperienceKind::Player && timer > 0) {
    c.dl->PathLineTo(m);
    c.dl->PathArcTo(m, 62 * s, -1.5708f, -1.5708f + 6.28318f * timer, 32);
    c.dl->PathFillConvex(Rgba(0, 0, 0, 0.45f));
  }
  InstrumentIcon(c.dl, m, 48 * s * (1.0f + pop), b.Instrument);
  TextCentered(c.dl, c.Large(), c.big, m + ImVec2(0, 88 * s), FromColor(b.LVL.color), b.LVL.text);
  const ImVec2 pa = a + ImVec2(16 * s, 200 * s), pb = a + ImVec2(bw - 16 * s, 214 * s);
  c.dl->AddRectFilled(pa, pb, Rgba(0, 0, 0, 0.5f), 6 * s);
  const float fill = std::clamp(b.LVLprogress.fillAmount, 0.0f, 1.0f);
  c.dl->AddRectFilled(pa, ImVec2(pa.x + (pb.x - pa.x) * fill, pb.y),
                      b.Limited ? Rgba(1.0f, 0.55f, 0.3f) : Rgba(0.45f, 0.85f, 0.35f), 6 * s);
  // The call stands above the rage bar, clear of its label in either language.
  if (levelUp)
    TextCentered(c.dl, c.Large(), c.big, m + ImVec2(0, -164 * s), Rgba(1, 0.95f, 0.4f), t.LevelUp);
}

// The potions at work: under the energy panel, right-aligned, one bottle each with its time.
void BuffsPreview(Canvas& c, const korvanne::BuffsPreview& row) {
  if (!row.shown || row.Icons.empty()) return;
  const float s = c.s, r = 38 * s, step = 150 * s;
  // Centre of the first icon, chosen so that the last one ends at the right margin: three icons
  // sit at c.W minus 399, 249 and 99 units. The empty test above also keeps size() - 1 from
  // wrapping round.
  float x = c.W - 24 * s - step / 2 - static_cast<float>(row.Icons.size() - 1) * step;
  const float y = 440 * s;  // below the free boost button
  for (const BuffsPreviewIcon& icon : row.Icons) {
    const ImVec2 m(x, y);
    c.dl->AddCircleFilled(m + ImVec2(3 * s, 5 * s), r * 1.35f, kShadow);
    c.dl->AddCircleFilled(m, r * 1.35f, Rgba(0.15f, 0.12f, 0.18f, 0.9f));
    c.dl->AddCircle(m, r * 1.35f, PotionColor(icon.icon.icon), 0, 4 * s);
    PotionIcon(c.dl, m, r, icon.icon.icon, 1.0f);
    TextCentered(c.dl, c.Regular(), 24 * s, m + ImVec2(0, r * 1.35f + 22 * s), Rgba(1, 1, 1),
                 icon.Timer.text);
    x += step;
  }
}

}  // namespace

void GameUI(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  auto& g = ui.GameUI;
  if (!g.shown) return;
  const UiTexts& t = ui.Texts;
  const float s = c.s;
  // As wide as the longer translation, so the way home reads on one line in either language.
  const float homeW = std::max(250 * s, WidestLabel(c, gm, 13002, c.Large(), c.big) + 48 * s);
  if (Button(c, "SwitchGameMode.ToVillage", ImVec2(24 * s, 40 * s), ImVec2(homeW, 100 * s),
             Rgba(0.55f, 0.40f, 0.25f, 0.95f), t.ToVillage, c.Large(), c.big))
    ui.SwitchGameMode.ToVillage();
  Rage(c, g.RageUI, t);
  BuffsPreview(c, g.BuffsPreview);

  // The instrument row; it takes the taps it covers, so mining stops at its edge.
  const MiningButtonControll* buttons[] = {&ui.MiningButtons.Player, &ui.MiningButtons.Axe,
                                           &ui.MiningButtons.Scythe, &ui.MiningButtons.Pickaxe,
                                           &ui.MiningButtons.Fishrod};
  const float bw = 180 * s, gap = 20 * s;
  float x = c.W / 2 - (5 * bw + 4 * gap) / 2;
  c.hits->Block("MiningButtons", {{x, c.H - 270 * s}, {x + 5 * bw + 4 * gap, c.H - 40 * s}});
  for (const auto* b : buttons) {
    Instrument(c, *b, ImVec2(x, c.H - 270 * s), bw, t);
    x += bw + gap;
  }

  if (g.HoldHint.shown) {
    const float pulse = c.reducedMotion
                            ? 1.0f
                            : 0.5f + 0.5f * std::sin(static_cast<float>(ImGui::GetTime()) * 3.0f);
    const ImVec2 a(c.W / 2 - 420 * s, c.H * 0.56f), b(c.W / 2 + 420 * s, c.H * 0.56f + 90 * s);
    Panel(c.dl, a, b, s, Rgba(0.10f, 0.08f, 0.05f, 0.9f));
    c.dl->AddRect(a, b, Rgba(1.0f, 0.85f, 0.4f, 0.5f + 0.5f * pulse), 18 * s, 0, 4 * s);
    TextCentered(c.dl, c.Large(), 38 * s, (a + b) * 0.5f, Rgba(1, 1, 1), g.HoldHint.text);
  }
  // Cart and chest refusals.
  const float shown = c.reducedMotion ? 0.8f : 1.2f;
  if (g.Animator_CartFull.age < shown)
    TextCentered(c.dl, c.Title(), c.huge, ImVec2(c.W / 2, c.H * 0.3f),
                 Rgba(1.0f, 0.4f, 0.3f, 1.0f - g.Animator_CartFull.age / shown), t.CartFull);
  if (g.Animator_ChestFull.age < shown)
    TextCentered(c.dl, c.Title(), c.huge, ImVec2(c.W / 2, c.H * 0.36f),
                 Rgba(1.0f, 0.8f, 0.3f, 1.0f - g.Animator_ChestFull.age / shown), t.ChestFull);
}

}  // namespace korvanne::render::views
