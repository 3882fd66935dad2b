// The village while the energy restores: when the next run comes, the nearest useful action and
// how long the next upgrade is away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/Localization.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "progression/Energy.h"
#include "raids/RaidsStatic.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

struct Nudge : ::testing::Test, test::EconomyGame {
  Nudge() {
    BootNow();
    game->GameControll.ToVillage();
    Frames(1, 0.1f);
    // Past the first Sawmill, with a fed worker and nothing in stock.
    save().BuildingLvls[static_cast<int>(Building::Sawmill)] = 1;
    game->IdleMiningStatic.Setup();
    save().WorkersFood[1] = IdleMiningStatic::Hour12;
    GiveAll(0);
    save().Raids.clear();
  }
  VillageNudge& nudge() { return game->UI_.VillageUI.Nudge; }
  const UiTexts& t() { return game->UI_.Texts; }
  std::string Name(Building b, int level) {
    return game->Localization.GetText(20000 + static_cast<int>(b)) + " " + std::to_string(level);
  }
};

TEST_F(Nudge, OutOfEnergyItSaysWhenTheNextRunComesAndPointsAtTheNearestAction) {
  nudge().Update();
  EXPECT_FALSE(nudge().OutOfEnergy);
  game->Energy.SetEnergyCounter(0);
  game->Energy.SetRestoreTime(125);
  nudge().Update();
  EXPECT_TRUE(nudge().OutOfEnergy);
  EXPECT_EQ(nudge().NextRun.text, Fill(t().OutOfEnergy, "{time}", TimeCalc::ConvertToTime(125)));

  using A = VillageNudge::Action;
  struct Case {
    const char* what;
    std::function<void()> set;
    A action;
    std::function<bool()> arrived;  // where its press leads
  };
  auto panel = [this](Building b, bool general) {
    VillageClicker* open = game->LocationControll_.VillageControll.VillageButtons.Opened();
    return open && open->building == b && open->isGeneral == general;
  };
  const std::vector<Case> cases = {
      {"nothing payable", [] {}, A::None, [] { return true; }},
      {"an upgrade payable",
       [this] {
         Give(ResourceType::Wood, 60);
         Give(ResourceType::Stone, 20);
       },
       A::Upgrade, [=] { return panel(Building::Sawmill, true); }},
      {"hungry workers and their food payable",
       [this] {
         save().WorkersFood[1] = 0;
         Give(ResourceType::Wood, 2);
       },
       A::Feed, [=] { return panel(Building::Sawmill, false); }},
      {"a raid to send",
       [this] {
         Give(ResourceType::Wood, 50);
         Give(ResourceType::Food, 40);
         game->RaidsStatic.AddRaid();
       },
       A::Raid, [this] { return game->UI_._raids && game->UI_._raids->open; }},
      {"a brew to start",
       [this] {
         Give(ResourceType::Wood, 20);
         Give(ResourceType::Food, 30);
       },
       A::Brew, [this] { return game->UI_._alchemy && game->UI_._alchemy->open; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveAll(0);
    save().WorkersFood[1] = IdleMiningStatic::Hour12;
    save().Raids.clear();
    c.set();
    nudge().Update();
    EXPECT_EQ(nudge().action, c.action);
    EXPECT_EQ(nudge().Press(), c.action != A::None);
    EXPECT_TRUE(c.arrived());
    while (game->UI_.CloseTop()) {
    }
  }
  EXPECT_EQ(nudge().action, VillageNudge::Action::Brew);
  EXPECT_EQ(nudge().ActionText.text, t().DoBrew);
}

TEST_F(Nudge, TheNextUpgradeSaysWhenItIsPayableAtTheCurrentIncome) {
  // Only the fed worker earns, and it cuts wood: every upgrade also wants a kind only runs bring.
  nudge().Update();
  EXPECT_EQ(nudge().NextUpgrade.text,
            Fill(Fill(t().NextUpgradeNeeds, "{name}", Name(Building::Sawmill, 3)), "{kind}",
                 t().Resources[static_cast<int>(ResourceType::Stone)]));

  // After a run: its tally comes again every energy restored, on top of the worker's wood.
  game->ResourcesS.LastResources = {120, 30, 60, 0, 0, 0};
  nudge().Update();
  // The Sawmill's 60 wood and 20 stone: the wood is the slower.
  const float period = game->Energy.GetDefaultRestoreTime();
  const float wood = 60 / (game->IdleMiningStatic.Workers[1].tickResources[0] + 120 / period);
  EXPECT_EQ(nudge().NextUpgrade.text,
            Fill(Fill(t().NextUpgradeIn, "{name}", Name(Building::Sawmill, 3)), "{time}",
                 TimeCalc::ConvertToTime(std::ceil(wood))));
  // The next run starts a new tally; the last one still counts for the income.
  game->ResourcesS.UpdateLastResources();
  nudge().Update();
  EXPECT_NE(nudge().NextUpgrade.text.find(Name(Building::Sawmill, 3)), std::string::npos);
  EXPECT_EQ(nudge().NextUpgrade.text.find(t().Resources[2]), std::string::npos);
}

}  // namespace
}  // namespace korvanne
