/*
 * Turns the pointer into game actions once per frame. Update first runs down the strike timers,
 * then, while the button is held and no touch is on a widget, either drags the camera or calls
 * Mining, depending on the game mode. Mining casts a ray from the pointer and strikes the element
 * or clicks the chest it meets.
 */
#include "farming/ClickController.h"

#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/MiningControll.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Camera.h"
#include "platform/Input.h"

namespace korvanne {

void ClickController::Update() {
  // Comes before the early returns so that cooldowns keep running while nothing is pressed.
  gm.MiningControll.UpdateCulldowns(gm.GameTime.DeltaTime);
  const Input& input = gm.Input;
  if (!input.GetButton()) return;
  // Any finger on a widget blocks mining and panning for every finger this frame.
  for (const auto& t : input.touches)
    if (input.IsPointerOverWidget(t.fingerId)) return;
  const glm::vec2 delta = input.touches.empty() ? glm::vec2(0.0f) : input.touches[0].deltaPosition;
  switch (gm.GameControll.Mode) {
    case GameControll::GameModes::Village:
      // The camera moves against the finger: a drag of 100 to the right gives an offset of -1.5.
      gm.Presentation.CameraOffset({-0.015f * delta.x, 0.0f, 0.0f}, true);
      break;
    case GameControll::GameModes::Map:
      gm.Presentation.CameraOffset({-0.02f * delta.x, 0.0f, -0.02f * delta.y}, true);
      break;
    case GameControll::GameModes::Farming:
      Mining();
      break;
  }
}

void ClickController::Mining() {
  const Camera* camera = gm.Presentation.Camera();
  if (!camera) return;
  lastRay = camera->ScreenPointToRay(gm.Input.mousePosition);
  lastHit = gm.Scene.Raycast(lastRay);
  if (!lastHit) return;
  SceneObject* hit = lastHit->object;
  if (auto* element = hit->GetComponent<Element>()) {
    // CanMine also reports a full cart, so a strike refused for that reason still tells the
    // player.
    if (gm.MiningControll.CanMine(element->Instrument)) {
      gm.MiningControll.MineElement(element->Instrument);
      element->Cut();
    }
  }
  if (auto* chest = hit->GetComponent<ElementChest>()) chest->Click();
}

}  // namespace korvanne
