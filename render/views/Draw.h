#pragma once
// One drawing function per view of the window layer, each in its own file. They only draw what
// the view state holds and hand taps back to the view's own operations.
#include <string>
#include <vector>

#include "views/Kit.h"

namespace korvanne {
class GameManager;
}

namespace korvanne::render::views {

// The world-following views of a run: damage bars and the chests' lock panels.
void DamageBars(Canvas& c, GameManager& gm);
void ChestLocks(Canvas& c, GameManager& gm);
// The resource bar (village and farming) and the energy, cart and chest display.
void AvailableResources(Canvas& c, GameManager& gm);
void EnergyView(Canvas& c, GameManager& gm);
// The village HUD: play, the village boost advert and the way to the map.
void VillageUI(Canvas& c, GameManager& gm);
void MapUI(Canvas& c, GameManager& gm);
// The map's markers: the player's sector, raids with their travel lines, the rivals.
void MapClickers(Canvas& c, GameManager& gm);
// The village's slider with its two arrows.
void VillageSlider(Canvas& c, GameManager& gm);
void BoostButton(Canvas& c, GameManager& gm);
// The farming HUD: the way home, rage, the instrument buttons, refusals, the first-run hint.
void GameUI(Canvas& c, GameManager& gm);
// Markers over the buildings and the open building's panel.
void VillagePanels(Canvas& c, GameManager& gm);
// The name a building's marker is drawn under ("VillageClicker.Sawmill").
std::string VillageClickerZone(Building b);
void ResourceAdd(Canvas& c, GameManager& gm);
void RaidsUI(Canvas& c, GameManager& gm);
void LeaderboardUI(Canvas& c, GameManager& gm);
// The village's windows and the panels they open.
void HuntsmansUI(Canvas& c, GameManager& gm);
void AlchemyUI(Canvas& c, GameManager& gm);
void MarketUI(Canvas& c, GameManager& gm);
void TradeComplete(Canvas& c, GameManager& gm);
void ChestOpened(Canvas& c, GameManager& gm);
void FarmingEnd(Canvas& c, GameManager& gm);
void IdleMining(Canvas& c, GameManager& gm);  // the welcome-back summary
void X2Complete(Canvas& c, GameManager& gm);
// The settings panel (from the village's gear button) and the rating prompt.
void Settings(Canvas& c, GameManager& gm);
void RateUs(Canvas& c, GameManager& gm);
// "Your record": copies, the clipboard and the backups.
void RecordUI(Canvas& c, GameManager& gm);
void AchievementsUI(Canvas& c, GameManager& gm);
void StatisticsUI(Canvas& c, GameManager& gm);
// Three bars, the statistics' sign.
void ChartIcon(ImDrawList* dl, ImVec2 c, float r, ImU32 ink);
// An achievement's badge: a medal with a star, in gold when earned, grey while locked.
void BadgeIcon(ImDrawList* dl, ImVec2 c, float r, bool earned, float alpha = 1.0f);
// The desktop test store's confirm dialog.
void StoreConfirm(Canvas& c, GameManager& gm);
void Toasts(Canvas& c, GameManager& gm);
// The preview of a copy to import, and a message that waits for an OK.
void ImportPreview(Canvas& c, GameManager& gm);
void Message(Canvas& c, GameManager& gm);
// The level hints that slide in and stack; the tutorial's bubbles and its start pages.
void Hints(Canvas& c, GameManager& gm);
void Tutorial(Canvas& c, GameManager& gm);
// Where the guide's arrow stands for `target`: above it, unless that leaves no room at the top
// or covers another of `zones`' controls while the place below is free.
Rect TutorialArrowArea(const Rect& target, const std::vector<Zone>& zones, float s, float height);
void StartTutorial(Canvas& c, GameManager& gm);
// The desktop test advert's overlay.
void Advert(Canvas& c, GameManager& gm);
void LoadingScreen(Canvas& c, GameManager& gm);

}  // namespace korvanne::render::views
