#pragma once
// Small drawn icons of the map's places, for the raids window's lots and the map's labels.
#include <string>

#include "views/Kit.h"

namespace korvanne::render {

// `icon` is a raid place's icon ("raid_forest", "raid_lake", ...), "home" or "rival".
void PlaceIcon(ImDrawList* dl, ImVec2 c, float r, const std::string& icon);
// A trophy, for the leaderboard's button.
void TrophyIcon(ImDrawList* dl, ImVec2 c, float r);

}  // namespace korvanne::render
