#pragma once
// Draws the headless views of src/ui, one drawing file per view under views/, in a fixed order
// so that what is drawn later lies on top, on screen and for taps alike. Drawing only; every
// rule lives in the views.
#include <memory>

#include "platform/Hits.h"
#include "views/Kit.h"

namespace korvanne {
class GameManager;
}

namespace korvanne::render {

class LayoutLog;

class Views {
 public:
  // `scale`: UI size relative to the 1080x1920 layout canvas. Act resolves the frame's taps and
  // lets them act, before the scene is drawn; Draw then draws the views as they are now.
  void Act(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts);
  void Draw(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts);
  // Taps go here before the frame; the drawn controls are found here after it.
  Hits hits;
  // The developer overlay (F3): the measured frame time and rate.
  bool showFrameTime = false;
  float frameMs = 0, fps = 0;
  // While set (the click test), every frame's texts, controls and panels are recorded here.
  LayoutLog* layout = nullptr;

 private:
  Canvas MakeCanvas(ImDrawList* dl, GameManager& gm, int width, int height, float scale,
                    const ViewFonts& fonts);
  void Pass(Canvas& c, GameManager& gm);
  std::unique_ptr<ImDrawList> unseen_;  // where the taps' pass draws, never shown
  bool begun_ = false;
};

}  // namespace korvanne::render
