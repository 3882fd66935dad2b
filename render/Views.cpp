#include "Views.h"

#include <imgui.h>

#include "core/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render {

void Views::Draw(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts) {
  Canvas c;
  c.W = static_cast<float>(width);
  c.H = static_cast<float>(height);
  c.s = scale;
  c.dl = ImGui::GetForegroundDrawList();
  c.fonts = &fonts;
  c.hits = &hits;
  c.fs = 30 * scale;
  c.big = 44 * scale;
  c.huge = 72 * scale;
  c.reducedMotion = gm.UI_.Settings.ReducedMotionOn;

  hits.BeginFrame();
  // World-following views first, then the HUDs, the village panels, the windows and the modal
  // layers; the loading screen covers everything.
  views::DamageBars(c, gm);
  views::AvailableResources(c, gm);
  views::EnergyView(c, gm);
  views::VillageUI(c, gm);
  views::VillageSlider(c, gm);
  views::MapClickers(c, gm);
  views::MapUI(c, gm);
  views::BoostButton(c, gm);
  views::GameUI(c, gm);
  views::ChestLocks(c, gm);  // over the HUD: it waits for the player
  views::VillagePanels(c, gm);
  views::ResourceAdd(c, gm);
  views::RaidsUI(c, gm);
  views::LeaderboardUI(c, gm);
  views::HuntsmansUI(c, gm);
  views::AlchemyUI(c, gm);
  views::MarketUI(c, gm);
  views::TradeComplete(c, gm);
  views::ChestOpened(c, gm);
  views::RecordUI(c, gm);
  views::AchievementsUI(c, gm);
  views::StatisticsUI(c, gm);
  views::FarmingEnd(c, gm);
  views::IdleMining(c, gm);
  views::X2Complete(c, gm);
  views::Hints(c, gm);
  views::Tutorial(c, gm);
  views::StartTutorial(c, gm);
  views::StoreConfirm(c, gm);
  views::Settings(c, gm);
  views::RateUs(c, gm);
  views::ImportPreview(c, gm);
  views::Message(c, gm);
  views::Advert(c, gm);
  views::Toasts(c, gm);
  views::LoadingScreen(c, gm);

  const float s = scale;
  // While the sound is off, a small crossed speaker stays in the corner.
  if (gm.UI_.Settings.Muted() && !gm.UI_.Preloader.Form)
    SpeakerIcon(c.dl, ImVec2(c.W - 50 * s, c.H - 50 * s), 22 * s, true, Rgba(1, 1, 1, 0.85f));
  if (showFrameTime) {
    const ImVec2 a(c.W / 2 - 200 * s, 6 * s), b(c.W / 2 + 200 * s, 50 * s);
    c.dl->AddRectFilled(a, b, Rgba(0, 0, 0, 0.6f), 8 * s);
    TextCentered(c.dl, c.Regular(), c.fs, (a + b) * 0.5f, Rgba(1, 1, 0.6f),
                 FrameTimeText(gm.UI_.Texts, frameMs, fps));
  }
  hits.EndFrame();
}

}  // namespace korvanne::render
