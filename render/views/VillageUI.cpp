#include <algorithm>
#include <cmath>

#include "farming/Location.h"
#include "game/GameManager.h"
#include "ui/AchievementsUI.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "views/Draw.h"

namespace korvanne::render::views {

void VillageUI(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  auto& v = ui.VillageUI;
  if (!v.shown) return;
  const UiTexts& t = ui.Texts;
  const float s = c.s;
  const float mapW = std::max(250 * s, WidestLabel(c, gm, 13001, c.Large(), c.big) + 48 * s);
  if (Button(c, "SwitchGameMode.ToMap", ImVec2(24 * s, 40 * s), ImVec2(mapW, 100 * s),
             Rgba(0.30f, 0.45f, 0.65f, 0.95f), t.Map, c.Large(), c.big))
    ui.SwitchGameMode.ToMap();

  // The settings, behind a gear under the energy display.
  const ImVec2 gear(c.W - 124 * s, 140 * s), gearSize(100 * s, 100 * s);
  if (Button(c, "VillageUI.Settings", gear, gearSize, Rgba(0.35f, 0.33f, 0.30f, 0.95f), "",
             c.Regular(), c.fs))
    ui.OpenSettings();
  GearIcon(c.dl, gear + gearSize * 0.5f, 34 * s, Rgba(0.92f, 0.90f, 0.85f),
           Rgba(0.35f, 0.33f, 0.30f));

  // The achievements, beside the gear: the badge and how many are earned.
  const ImVec2 badges(c.W - 354 * s, 140 * s), badgesSize(220 * s, 100 * s);
  if (Button(c, "VillageUI.Achievements", badges, badgesSize, Rgba(0.35f, 0.33f, 0.30f, 0.95f), "",
             c.Regular(), c.fs))
    ui.OpenAchievements();
  BadgeIcon(c.dl, badges + ImVec2(45 * s, badgesSize.y / 2), 28 * s, true);
  TextCentered(c.dl, c.Regular(), c.fs, badges + ImVec2(140 * s, badgesSize.y / 2),
               Rgba(0.98f, 0.95f, 0.88f), AchievementsCount(gm));

  // The statistics, beside the achievements.
  const ImVec2 stats(c.W - 484 * s, 140 * s), statsSize(110 * s, 100 * s);
  if (Button(c, "VillageUI.Statistics", stats, statsSize, Rgba(0.35f, 0.33f, 0.30f, 0.95f), "",
             c.Regular(), c.fs))
    ui.OpenStatistics();
  ChartIcon(c.dl, stats + statsSize * 0.5f, 30 * s, Rgba(0.92f, 0.90f, 0.85f));

  // The play button shakes when there is no energy for a run (unless motion is reduced).
  const bool refused = v.PlayButton.last == "NoEnergy";
  float wobble = 0;
  if (refused && v.PlayButton.age < 0.6f && !c.reducedMotion)
    wobble = std::sin(v.PlayButton.age * 50) * 18 * s * (0.6f - v.PlayButton.age);
  if (Button(c, "PlayButton", ImVec2(c.W / 2 - 220 * s + wobble, c.H - 260 * s),
             ImVec2(440 * s, 150 * s), Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Play, c.Title(), c.huge))
    ui.SwitchGameMode.StartGame();
  if (refused && v.PlayButton.age < 1.5f)
    TextCentered(c.dl, c.Large(), c.big, ImVec2(c.W / 2, c.H - 320 * s), Rgba(1, 0.45f, 0.35f),
                 t.NoEnergy);

  // Out of energy: when the next run comes, and what to do meanwhile. Hidden under an open
  // building panel, which takes the lower part of the screen.
  const VillageNudge& n = v.Nudge;
  if (n.OutOfEnergy && !gm.LocationControll_.VillageControll.VillageButtons.Opened()) {
    const float h = n.NextUpgrade.text.empty() ? 210 : 330;
    // Left of the boost buttons; in a wide window no wider than in a tall one.
    const ImVec2 a(24 * s, c.H - (310 + h) * s), size(std::min(c.W - 380 * s, 1020 * s), h * s);
    Panel(c.dl, a, a + size, s, Rgba(0.12f, 0.11f, 0.09f, 0.85f));
    TextWrappedCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 45 * s), size.x - 40 * s,
                        Rgba(1, 0.85f, 0.55f), n.NextRun.text);
    if (n.action != VillageNudge::Action::None &&
        Button(c, "VillageNudge.Action", a + ImVec2(20 * s, 80 * s),
               ImVec2(size.x - 40 * s, 100 * s), Rgba(0.30f, 0.45f, 0.25f, 0.95f),
               n.ActionText.text + "  >", c.Regular(), c.fs))
      ui.VillageUI.Nudge.Press();
    if (!n.NextUpgrade.text.empty())
      TextWrappedCentered(c.dl, c.Regular(), c.fs * 0.85f, a + ImVec2(size.x / 2, 255 * s),
                          size.x - 40 * s, Rgba(1, 1, 1, 0.8f), n.NextUpgrade.text);
  }

  // The village boost by advert: ten times the ticks for a while.
  auto& ads = v.ADS;
  if (Button(c, "VillageUI.ADS", ImVec2(c.W - 330 * s, c.H - 470 * s), ImVec2(300 * s, 100 * s),
             Rgba(0.55f, 0.35f, 0.70f, 0.95f), ads.Label.text, c.Regular(), c.fs, ads.ADS,
             ads.ADSboosted))
    ads.TryWatch();
}

}  // namespace korvanne::render::views
