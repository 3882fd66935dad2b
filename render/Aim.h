#pragma once
// Where on screen a scripted player should put the finger: a live, unlocked element or a chest
// in view, clear of the HUD at the top and bottom.
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

namespace korvanne {
class GameManager;
}

namespace korvanne::render {

struct Target {
  uint64_t id = 0;         // the scene object, to keep following the same one
  glm::vec2 screen{0.0f};  // screen point, origin bottom-left
};

// The element `keep` while it is still standing in view, else the one nearest the middle.
std::optional<Target> ElementInView(GameManager& gm, float width, float height, uint64_t keep = 0);
std::optional<Target> ChestInView(GameManager& gm, float width, float height);

}  // namespace korvanne::render
