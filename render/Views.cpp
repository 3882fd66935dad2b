#include "Views.h"

#include <imgui.h>

#include "LayoutCheck.h"
#include "game/GameManager.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render {

namespace {
// Each view's things are told apart in the layout check; one that floats over the rest (gains
// flying to the bar, hints, the tutorial's guide, toasts) lies in a layer of its own.
void NoteView(const char* name, bool floats = false) {
  LayoutLog* log = LayoutRecord();
  if (!log) return;
  log->View(name, floats);
}
}  // namespace

Canvas Views::MakeCanvas(ImDrawList* dl, GameManager& gm, int width, int height, float scale,
                         const ViewFonts& fonts) {
  Canvas c;
  c.W = static_cast<float>(width);
  c.H = static_cast<float>(height);
  c.s = scale;
  c.dl = dl;
  c.fonts = &fonts;
  c.hits = &hits;
  c.fs = 30 * scale;
  c.big = 44 * scale;
  c.huge = 72 * scale;
  c.reducedMotion = gm.UI_.Settings.ReducedMotionOn;
  return c;
}

void Views::Act(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts) {
  hits.BeginFrame();
  begun_ = true;
  // A tap acts while its button is drawn, so one pass would show the views drawn before it in
  // the old state and those after it in the new one. A frame with a tap is drawn once unseen,
  // for the taps to act, before anything (the scene too) is drawn from the state they left.
  if (!hits.HasClicks()) return;
  if (!unseen_) unseen_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  unseen_->_ResetForNewFrame();
  unseen_->PushTextureID(ImGui::GetIO().Fonts->TexID);
  unseen_->PushClipRectFullScreen();
  Canvas c = MakeCanvas(unseen_.get(), gm, width, height, scale, fonts);
  Pass(c, gm);
  hits.Redraw();
}

void Views::Draw(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts) {
  if (!begun_) Act(gm, width, height, scale, fonts);
  begun_ = false;
  Canvas c = MakeCanvas(ImGui::GetForegroundDrawList(), gm, width, height, scale, fonts);
  RecordLayout(layout);
  if (layout) layout->BeginFrame();
  Pass(c, gm);
  hits.EndFrame();
  RecordLayout(nullptr);
}

void Views::Pass(Canvas& c, GameManager& gm) {
  // World-following views first, then the HUDs (the map's labels after the map's HUD, which they
  // keep clear of), the village panels, the windows and the modal
  // layers; the loading screen covers everything.
  NoteView("DamageBars");
  views::DamageBars(c, gm);
  // The HUD, which the markers and labels standing on the scene keep clear of.
  c.hudPass = true;
  NoteView("AvailableResources");
  views::AvailableResources(c, gm);
  NoteView("EnergyView");
  views::EnergyView(c, gm);
  NoteView("VillageUI");
  views::VillageUI(c, gm);
  NoteView("VillageSlider");
  views::VillageSlider(c, gm);
  NoteView("MapUI");
  views::MapUI(c, gm);
  NoteView("BoostButton");
  views::BoostButton(c, gm);
  c.hudPass = false;
  NoteView("MapClickers");
  views::MapClickers(c, gm);
  NoteView("GameUI");
  views::GameUI(c, gm);
  NoteView("ChestLocks", true);
  views::ChestLocks(c, gm);  // over the HUD: it waits for the player
  NoteView("VillagePanels");
  views::VillagePanels(c, gm);
  NoteView("ResourceAdd", true);
  views::ResourceAdd(c, gm);
  NoteView("RaidsUI");
  views::RaidsUI(c, gm);
  NoteView("LeaderboardUI");
  views::LeaderboardUI(c, gm);
  NoteView("HuntsmansUI");
  views::HuntsmansUI(c, gm);
  NoteView("AlchemyUI");
  views::AlchemyUI(c, gm);
  NoteView("MarketUI");
  views::MarketUI(c, gm);
  NoteView("TradeComplete");
  views::TradeComplete(c, gm);
  NoteView("ChestOpened");
  views::ChestOpened(c, gm);
  NoteView("RecordUI");
  views::RecordUI(c, gm);
  NoteView("AchievementsUI");
  views::AchievementsUI(c, gm);
  NoteView("StatisticsUI");
  views::StatisticsUI(c, gm);
  NoteView("FarmingEnd");
  views::FarmingEnd(c, gm);
  NoteView("IdleMining");
  views::IdleMining(c, gm);
  NoteView("X2Complete");
  views::X2Complete(c, gm);
  NoteView("Hints", true);
  NoteWorld(true);  // the hints slide in from the side
  views::Hints(c, gm);
  NoteView("Tutorial", true);
  views::Tutorial(c, gm);
  NoteView("StartTutorial", true);
  views::StartTutorial(c, gm);
  NoteView("StoreConfirm");
  views::StoreConfirm(c, gm);
  NoteView("Settings");
  views::Settings(c, gm);
  NoteView("RateUs");
  views::RateUs(c, gm);
  NoteView("ImportPreview");
  views::ImportPreview(c, gm);
  NoteView("Message");
  views::Message(c, gm);
  NoteView("Advert");
  views::Advert(c, gm);
  NoteView("Toasts", true);
  views::Toasts(c, gm);
  NoteView("LoadingScreen");
  views::LoadingScreen(c, gm);

  const float s = c.s;
  // While the sound is off, a small crossed speaker stays in the corner. In a run the instrument
  // row fills the bottom, so it stands higher, above the rage bar and the row's level-up calls.
  if (gm.UI_.Settings.Muted() && !gm.UI_.Preloader.Form) {
    NoteView("Muted");
    const float bottom = c.H - (gm.UI_.GameUI.shown ? 400 : 24) * s;
    NotePanel(c.dl, "MutedIcon", {{c.W - 76 * s, bottom - 52 * s}, {c.W - 24 * s, bottom}});
    SpeakerIcon(c.dl, ImVec2(c.W - 50 * s, bottom - 26 * s), 22 * s, true, Rgba(1, 1, 1, 0.85f));
  }
  if (showFrameTime) {
    const ImVec2 a(c.W / 2 - 200 * s, 6 * s), b(c.W / 2 + 200 * s, 50 * s);
    c.dl->AddRectFilled(a, b, Rgba(0, 0, 0, 0.6f), 8 * s);
    TextCentered(c.dl, c.Regular(), c.fs, (a + b) * 0.5f, Rgba(1, 1, 0.6f),
                 FrameTimeText(gm.UI_.Texts, frameMs, fps));
  }
}

}  // namespace korvanne::render
