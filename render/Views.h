#pragma once
// Draws the headless views of src/ui with Dear ImGui: the loading screen, the village and
// farming HUDs, the run summary, the doubled-reward panel, the chest lock panels, damage bars,
// gain popups and the building windows. Drawing only; every rule lives in the views.
#include <string>

#include <glm/vec2.hpp>

struct ImFont;

namespace korvanne {
class GameManager;
}

namespace korvanne::render {

struct ViewFonts {
  ImFont* regular = nullptr;
  ImFont* large = nullptr;
  ImFont* title = nullptr;
};

class Views {
 public:
  // `scale`: UI size relative to a 540x960 window.
  void Draw(GameManager& gm, int width, int height, float scale, const ViewFonts& fonts);
  // Where the resource bar's row of a kind sits on screen (ImGui coordinates), for the popups
  // that fly into it and for checks.
  glm::vec2 BarRow(int kind) const;
  bool showFrameTime = false;
  float frameMs = 0;

 private:
  // Markers over the village buildings and the open building's panel.
  void DrawVillagePanels(GameManager& gm, float W, float H, const ViewFonts& fonts);
  glm::vec2 barOrigin_{0.0f};
  float barRow_ = 0;
  float scale_ = 1;
};

}  // namespace korvanne::render
