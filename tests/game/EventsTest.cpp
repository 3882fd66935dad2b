// The events hub: a short session played on the committed data, with every announcement
// recorded and held against what the record itself did.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "alchemy/Alchemy.h"
#include "alchemy/RewardedAds.h"
#include "data/ItemMapper.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "market/Market.h"
#include "platform/Preferences.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

using test::TestGame;

// Copies what the hub announces into lists, in the order it was told. The callbacks hold this
// object's address, so a Recorder must stay where it was built. The subscriptions are declared
// after the lists and so are destroyed first; no callback can reach a list that is already gone.
struct Recorder {
  explicit Recorder(GameEvents& hub) {
    changes = Subscription<const event::ResourcesChanged&>(
        hub.ResourcesChanged, [this](const event::ResourcesChanged& e) { changed.push_back(e); });
    starts = Subscription<const event::RunStarted&>(
        hub.RunStarted, [this](const event::RunStarted& e) { started.push_back(e); });
    ends = Subscription<const event::RunEnded&>(
        hub.RunEnded, [this](const event::RunEnded& e) { ended.push_back(e); });
  }
  // Net change per kind told for one source (or all, when none is given), in double.
  std::array<double, 6> Net(std::optional<ResourceSource> only = std::nullopt) const {
    // Summed in double so that many small float changes do not pile up rounding error. A kind that
    // gained 5 in one event and spent 2 in another comes out as 3.
    std::array<double, 6> net{};
    for (const auto& e : changed)
      if (!only || e.source == *only)
        for (size_t k = 0; k < 6; ++k) net[k] += double(e.gained[k]) - double(e.spent[k]);
    return net;
  }
  int Count(ResourceSource s) const {
    int n = 0;
    for (const auto& e : changed) n += e.source == s;
    return n;
  }
  std::vector<event::ResourcesChanged> changed;
  std::vector<event::RunStarted> started;
  std::vector<event::RunEnded> ended;
  Subscription<const event::ResourcesChanged&> changes;
  Subscription<const event::RunStarted&> starts;
  Subscription<const event::RunEnded&> ends;
};

// Reads the record directly and not through the events, which gives the tests an independent
// figure to hold the announcements against.
std::array<double, 6> Have(TestGame& t) {
  std::array<double, 6> r{};
  for (size_t k = 0; k < 6; ++k) r[k] = t.save().Resources[k];
  return r;
}

// Cuts every live element the unlocked instruments reach; the number cut.
int CutAll(GameManager& gm) {
  int cut = 0;
  for (Element* e : gm.LocationControll_.LiveElements()) {
    if (e->IsCut() || !gm.ElementsMapper.CheckUnlockedInstrument(e->Instrument)) continue;
    // Stops once the load reaches its maximum, so the number cut stays comparable with the carts
    // the run reports.
    if (gm.Energy.ResourcesCapacityCurrent >= gm.Energy.ResourcesCapacityMax()) break;
    // An element can take several strikes; the bound keeps one that does not fall from hanging the
    // test, and it is then left out of the count.
    for (int strike = 0; strike < 1000 && !e->IsCut(); ++strike) e->Cut();
    cut += e->IsCut();
  }
  return cut;
}

TEST(Events, SessionAnnouncesEveryChangeOfResourcesWithItsSource) {
  TestGame t;
  GameManager& gm = t.Boot();
  Recorder rec(gm.Events());
  // Taken after subscribing and before the first change, so the sum of all events must equal the
  // end minus this start.
  const auto start = Have(t);
  for (int k = 0; k < 6; ++k) gm.ResourcesS.SetResource(k, 5000.0f);  // a cheat: Other

  // A run: cut what stands, then home, and the doubling advert pays the tally again.
  gm.GameControll.PlayGame();
  ASSERT_EQ(rec.started.size(), 1u);
  EXPECT_EQ(rec.started[0].run, t.save().Runs);
  t.Frames(30, 0.1f);
  const int cut = CutAll(gm);
  ASSERT_GT(cut, 0);
  // A copy, because the comparisons below come after calls that may change the live tally.
  const std::vector<float> tally = gm.ResourcesS.LastResources;
  t.Frames(20, 0.1f);
  gm.GameControll.ToVillage();
  ASSERT_EQ(rec.ended.size(), 1u);
  EXPECT_EQ(rec.ended[0].tally, Resources(tally));
  EXPECT_EQ(rec.ended[0].carts, cut);
  EXPECT_EQ(rec.ended[0].chests, 0);
  // 30 frames and then 20 frames of 0.1 s make a run of 5 seconds.
  EXPECT_NEAR(rec.ended[0].seconds, 5.0, 1e-6);
  gm.RewardedAds.ResourcesIncreased();
  // Coming home pays the tally once and the advert pays it once more, both told as Farming: a
  // tally of 12 must show as 24.
  for (size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(rec.Net(ResourceSource::Farming)[k], 2.0 * tally[k], 1e-3) << "kind " << k;
  gm.GameControll.ToVillage();  // already home: no second end
  EXPECT_EQ(rec.ended.size(), 1u);

  // The village: an upgrade, fed workers producing online and while away, their doubling,
  // chests, a raid, a potion and a market pack.
  ASSERT_TRUE(gm.VillageBuildings.UpgradeBuilding(Building::Sawmill));
  t.Frames(3, 0.5f);  // a tick: the workers' table follows the new level
  ASSERT_TRUE(gm.IdleMiningStatic.FeedWorkers(static_cast<int>(Building::Sawmill)));
  t.Frames(30, 0.5f);
  gm.OnApplicationPause(true);
  // Counted after the pause, so the entry at this index is the first thing told on coming back.
  const size_t beforeAway = rec.changed.size();
  t.clock.Advance(3600);
  gm.OnApplicationPause(false);
  ASSERT_GT(rec.changed.size(), beforeAway);
  EXPECT_EQ(rec.changed[beforeAway].source, ResourceSource::Workers);  // made while away
  EXPECT_GT(rec.changed[beforeAway].gained.Wood(), 10.0f);
  gm.RewardedAds.IdleResourcesIncreased();
  // Written straight into the record: the chests themselves are not a resource, and what they hold
  // is told when they are opened.
  t.save().Huntsmans[1].Chests = 2;
  ASSERT_TRUE(gm.HuntsmansStatic.OpenAllChests());
  Raid raid;
  raid.Rank = 1;
  t.save().Raids.push_back(raid);
  // The raid is taken through its stages by hand, with no waiting. Each call looks up back()
  // afresh, so none of them depends on a reference kept from before.
  gm.RaidsStatic.StartRaid(t.save().Raids.back());
  gm.RaidsStatic.Complete(t.save().Raids.back());
  gm.RaidsStatic.Claim(t.save().Raids.back());
  ASSERT_TRUE(gm.AlchemyStatic.CraftPotion(0));
  const int pack = 100;  // the first gold pack
  auto info = gm.ItemMapper.Data->GetPackInfo(pack);
  // Guards the premise of the next step: the pack must cost gold, so that buying it both spends
  // and gains.
  ASSERT_TRUE(info && info->Type == PackType::Market && info->PriceGold > 0);
  ASSERT_TRUE(gm.MarketStatic.ApplyPack(pack));

  // What was told adds up to what the record did, and each source was told.
  const auto end = Have(t);
  const auto net = rec.Net();
  for (size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(net[k], end[k] - start[k], 1e-2 * std::max(1.0, std::abs(end[k]))) << "kind " << k;
  for (auto s : {ResourceSource::Farming, ResourceSource::Workers, ResourceSource::Raids,
                 ResourceSource::Chests, ResourceSource::Market, ResourceSource::Adverts,
                 ResourceSource::Upgrades, ResourceSource::Alchemy, ResourceSource::Other})
    EXPECT_GT(rec.Count(s), 0) << "source " << static_cast<int>(s);
  for (const auto& e : rec.changed) {
    // An announcement must carry some change, and a loss is a positive amount under spent, not a
    // negative gain.
    EXPECT_FALSE(e.gained.IsZero() && e.spent.IsZero());
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(e.gained[k] >= 0 && e.spent[k] >= 0);
  }
  // Workers both ate (food bought) and produced.
  bool fed = false, produced = false;
  // Feeding and producing share one source, so the direction of the change is what tells them
  // apart.
  for (const auto& e : rec.changed) {
    if (e.source != ResourceSource::Workers) continue;
    fed = fed || !e.spent.IsZero();
    produced = produced || !e.gained.IsZero();
  }
  EXPECT_TRUE(fed && produced);
}

// A refused payment changes nothing and tells nothing.
TEST(Events, RefusedPaymentsAreNotTold) {
  TestGame t;
  GameManager& gm = t.Boot();
  Recorder rec(gm.Events());
  for (int k = 0; k < 6; ++k) gm.ResourcesS.SetResource(k, 0.0f);
  // Setting the resources to zero can itself be announced; those entries must go before the
  // refusals are checked.
  rec.changed.clear();
  EXPECT_FALSE(gm.VillageBuildings.UpgradeBuilding(Building::Sawmill));
  EXPECT_FALSE(gm.AlchemyStatic.CraftPotion(0));
  EXPECT_FALSE(gm.ResourcesS.SubtractResources({1, 0, 0, 0, 0, 0}, ResourceSource::Other));
  gm.GameControll.ToMap({0, 0, 0});  // not on a run: no end
  t.Frames(5, 1.0f);                 // no fed workers: nothing made
  EXPECT_TRUE(rec.changed.empty());
  EXPECT_TRUE(rec.ended.empty());
}

// A record taken whole (an import, a restore) tells its difference as Other, once; one the store
// refused changed nothing and tells nothing.
TEST(Events, TakingAWholeRecordTellsItsDifference) {
  TestGame t;
  GameManager& gm = t.Boot();
  // Set before the recorder listens, so the differences below start from these amounts.
  t.save().Resources = {10, 20, 0, 0, 0, 0};
  Recorder rec(gm.Events());
  Save copy = t.save();
  copy.Resources = {110, 5, 0, 0, 0, 0};
  std::string error;
  // The cast is unchecked and holds as long as the default store of TestGame is a
  // MemoryPreferences. The refused import comes first, so the one event counted later belongs to
  // the accepted import alone.
  static_cast<MemoryPreferences&>(*t.prefs).FailWrites = true;
  EXPECT_FALSE(gm.Data.ImportRecord(copy, error));
  EXPECT_TRUE(rec.changed.empty());
  static_cast<MemoryPreferences&>(*t.prefs).FailWrites = false;
  ASSERT_TRUE(gm.Data.ImportRecord(copy, error)) << error;
  ASSERT_EQ(rec.changed.size(), 1u);
  EXPECT_EQ(rec.changed[0].source, ResourceSource::Other);
  // Kind 0 goes from 10 to 110, a gain of 100; kind 1 goes from 20 to 5, a spend of 15. Both sides
  // travel in one event.
  EXPECT_EQ(rec.changed[0].gained, Resources(100, 0, 0, 0, 0, 0));
  EXPECT_EQ(rec.changed[0].spent, Resources(0, 15, 0, 0, 0, 0));
}

// Every event of a signal, kept for the test to read.
template <typename E>
struct Heard {
  Heard(Signal<const E&>& s) : sub(s, [this](const E& e) { all.push_back(e); }) {}  // NOLINT
  // Declared before the subscription, so it is built before the first callback and outlives the
  // last. The callback holds this object's address, so a Heard must not be copied or moved.
  std::vector<E> all;
  Subscription<const E&> sub;
};

// Each rule tells what it did once, with what it did; the refused ones tell nothing.
TEST(Events, RulesAnnounceWhatTheyDid) {
  TestGame t;
  GameManager& gm = t.Boot();
  auto& hub = gm.Events();
  for (int k = 0; k < 6; ++k) gm.ResourcesS.SetResource(k, 5000.0f);

  Heard<event::BuildingUpgraded> upgraded(hub.BuildingUpgraded);
  // Read before the upgrade, since afterwards the same call would be asked about the next level.
  const Resources cost = *gm.ItemMapper.Data->GetUpgradeCost(Building::Sawmill);
  ASSERT_TRUE(gm.VillageBuildings.UpgradeBuilding(Building::Sawmill));
  ASSERT_EQ(upgraded.all.size(), 1u);
  EXPECT_EQ(upgraded.all[0].building, Building::Sawmill);
  EXPECT_EQ(upgraded.all[0].level, 1);
  EXPECT_EQ(upgraded.all[0].cost, cost);

  Heard<event::WorkersFed> fed(hub.WorkersFed);
  t.Frames(3, 0.5f);
  // Taken after the frames, so that the difference below holds the food alone.
  const Resources before = gm.ResourcesS.GetAllResources();
  ASSERT_TRUE(gm.IdleMiningStatic.FeedWorkers(1));
  // No building has this number; the refusal must not add a second event.
  EXPECT_FALSE(gm.IdleMiningStatic.FeedWorkers(99));
  ASSERT_EQ(fed.all.size(), 1u);
  EXPECT_EQ(fed.all[0].building, Building::Sawmill);
  EXPECT_GT(fed.all[0].workers, 0);
  EXPECT_EQ(fed.all[0].food, before - Resources(gm.ResourcesS.GetAllResources()));

  Heard<event::ChestsOpened> opened(hub.ChestsOpened);
  t.save().Huntsmans[1].Chests = 3;
  ASSERT_TRUE(gm.HuntsmansStatic.OpenChest());
  // Of three chests the first call opens one and this one the remaining two; the call after it
  // finds none and must stay silent.
  ASSERT_TRUE(gm.HuntsmansStatic.OpenAllChests());
  EXPECT_FALSE(gm.HuntsmansStatic.OpenChest());
  ASSERT_EQ(opened.all.size(), 2u);
  EXPECT_EQ(opened.all[0].chests, 1);
  EXPECT_FALSE(opened.all[0].all);
  EXPECT_EQ(opened.all[1].chests, 2);
  EXPECT_TRUE(opened.all[1].all);
  // LastOpened still describes the second opening, because the refused third one leaves it alone.
  EXPECT_EQ(opened.all[1].resources, Resources(gm.HuntsmansStatic.LastOpened));

  Heard<event::RaidSent> sent(hub.RaidSent);
  Heard<event::RaidClaimed> claimed(hub.RaidClaimed);
  Raid raid;
  raid.Rank = 1;
  t.save().Raids.push_back(raid);
  // Taken after push_back, which may move the vector's storage. It stays valid as long as no raid
  // is added.
  Raid& r = t.save().Raids.back();
  gm.RaidsStatic.StartRaid(r);
  gm.RaidsStatic.StartRaid(r);  // already out
  gm.RaidsStatic.Complete(r);
  // Copied once the raid is complete and before the claim, so the event is compared with what was
  // there to collect.
  const Resources loot = r.Resources;
  gm.RaidsStatic.Claim(r);
  gm.RaidsStatic.Claim(r);  // already claimed
  ASSERT_EQ(sent.all.size(), 1u);
  EXPECT_EQ(sent.all[0].raid, 1);
  EXPECT_FALSE(sent.all[0].cost.IsZero());
  ASSERT_EQ(claimed.all.size(), 1u);
  EXPECT_EQ(claimed.all[0].loot, loot);

  Heard<event::PotionCrafted> crafted(hub.PotionCrafted);
  Heard<event::PotionUsed> used(hub.PotionUsed);
  ASSERT_TRUE(gm.AlchemyStatic.CraftPotion(0));
  EXPECT_TRUE(crafted.all.empty());  // paid, not yet made
  // Steps the brewing on by one second at a time until the event arrives; the bound ends the loop
  // if it does not come, and the next check then fails.
  for (int i = 0; i < 10000 && crafted.all.empty(); ++i) gm.AlchemyStatic.UpdateTick(1.0f);
  ASSERT_EQ(crafted.all.size(), 1u);
  EXPECT_EQ(crafted.all[0].potion, 0);
  EXPECT_EQ(crafted.all[0].cost, Resources(gm.ItemMapper.Data->GetPotionRecipe(0)->Cost));
  ASSERT_TRUE(gm.AlchemyStatic.UsePotion(0));
  // One potion was made and the line above used it, so this call has nothing to use and must not
  // be told.
  EXPECT_FALSE(gm.AlchemyStatic.UsePotion(0));
  ASSERT_EQ(used.all.size(), 1u);
  EXPECT_EQ(used.all[0].bonus, gm.ItemMapper.Data->GetPotionRecipe(0)->BonusType);

  Heard<event::LevelReached> levels(hub.LevelReached);
  gm.ExpirienceController.SetExp(ExperienceKind::Player, 1e4f, true);
  ASSERT_FALSE(levels.all.empty());
  // So much experience can pass several levels in one call, so just the last announcement is held
  // against the final level.
  EXPECT_EQ(levels.all.back().kind, ExperienceKind::Player);
  EXPECT_EQ(levels.all.back().level, gm.ExpirienceController.GetLVL(ExperienceKind::Player));

  Heard<event::Purchase> bought(hub.Purchase);
  ASSERT_TRUE(gm.MarketStatic.ApplyPack(100));
  ASSERT_EQ(bought.all.size(), 1u);
  EXPECT_EQ(bought.all[0].product, 100);
  // Gold is the fifth kind, index 4, and the sole one this pack may charge.
  EXPECT_EQ(bought.all[0].paid,
            Resources(0, 0, 0, 0, gm.ItemMapper.Data->GetPackInfo(100)->PriceGold, 0));
  EXPECT_FALSE(bought.all[0].got.IsZero());

  Heard<event::AdvertRequested> asked(hub.AdvertRequested);
  Heard<event::AdvertWatched> watched(hub.AdvertWatched);
  gm.RewardedAds.ShowReward(AdsManager::placements::ResourcesX2);
  // Stands in for the advert platform reporting the reward, which has to follow the request made
  // above.
  gm.RewardedAds.OnAdRewarded({});
  ASSERT_EQ(asked.all.size(), 1u);
  EXPECT_EQ(asked.all[0].placement, "ResourcesX2");
  ASSERT_FALSE(watched.all.empty());
  EXPECT_EQ(watched.all.back().placement, "ResourcesX2");

  Heard<event::RecordSaved> saved(hub.RecordSaved);
  Heard<event::RecordLoaded> loaded(hub.RecordLoaded);
  ASSERT_TRUE(gm.Data.SaveData());
  ASSERT_EQ(saved.all.size(), 1u);
  // The event carries the revision after the save, not the one before it.
  EXPECT_EQ(saved.all[0].saves, t.save().revision);
  Save older = t.save();
  // Revision 1 is behind the running record, so the loaded text is announced but not taken.
  older.revision = 1;
  gm.Data.LoadData(SaveToText(older));
  ASSERT_EQ(loaded.all.size(), 1u);
  EXPECT_TRUE(loaded.all[0].fromCloud);
  EXPECT_FALSE(loaded.all[0].taken);  // ours is newer
}

}  // namespace
}  // namespace korvanne
