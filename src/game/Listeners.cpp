/*
 * Wires the rules to what reacts to them. One half subscribes to the record's signals and feeds
 * back what the record needs from higher up: a new save's enemies, the achievements stored with
 * it, the cloud copy. The other half turns events from the hub into calls on the views, sound and
 * analytics. Handlers capture only the game and look up their target when they fire, so the game
 * object has to outlive the signals it is subscribed to.
 */
#include "game/Listeners.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/Presentation.h"
#include "online/Online.h"
#include "platform/Preferences.h"
#include "progression/Achievements.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "services/Analytics.h"
#include "services/Sound.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// The record's needs from above it.
void ConnectRecord(GameManager& gm) {
  // This alias serves only for subscribing; it is a local, so handlers reach the record's owner
  // through gm instead.
  auto& data = gm.Data;
  data.UserIdSet.Subscribe([&gm](const std::string& id) { gm.Analytics_.SetUserId(id); });
  data.Created.Subscribe([&gm](Save& save) { save.Enemies = gm.Enemies_.BuildEmpty(); });
  data.ScoreSet.Subscribe(
      [&gm](int32_t score) { gm.Enemies_.SubmitScore(static_cast<int64_t>(score)); });
  // The achievements' times land with the record, so the two never disagree after a crash.
  data.Committing.Subscribe([&gm](std::vector<PrefChange>& changes) {
    // Only append here: the history adds its own entry through the same signal, and the list
    // belongs to the whole save.
    changes.push_back({Achievements::StoreKey, PrefValue{gm.Achievements.ToText()}});
  });
  data.Written.Subscribe([&gm](const std::string& text) {
    // Without a sign-in the text is skipped, not queued, so the cloud gets nothing until a later
    // write. The bytes are the text's own, with no terminator added.
    if (gm.GameServicesManager.IsAuthenticated())
      gm.GameServicesManager.WriteSaveData(std::vector<uint8_t>(text.begin(), text.end()));
  });
  data.Saved.Subscribe([&gm] { gm.Enemies_.SubmitBest(); });
  // As after a cloud merge: unlocks follow the levels, the workers the building levels.
  data.Taken.Subscribe([&gm] {
    gm.UnlockProgress.UpdateUnlock();
    gm.IdleMiningStatic.Setup();
  });
}

// The views, analytics and sound, in the order the rules announce.
void ConnectHub(GameManager& gm) {
  auto& hub = gm.Events();
  hub.ResourcesChanged.Subscribe([&gm](const event::ResourcesChanged& e) {
    // The flag governs the display alone; the history hears the same event either way. Spent
    // amounts are not passed on.
    if (e.shown) gm.Presentation.AddResources(e.gained);
  });
  hub.ElementStruck.Subscribe(
      [&gm](const event::ElementStruck& e) { gm.SoundController_.Mining(e.instrument); });
  hub.ElementCut.Subscribe(
      [&gm](const event::ElementCut& e) { gm.SoundController_.Mined(e.instrument); });
  hub.ChestFound.Subscribe([&gm](const event::ChestFound&) { gm.Analytics_.ChestsGetted(); });
  hub.ChestsOpened.Subscribe([&gm](const event::ChestsOpened& e) {
    gm.Presentation.ChestOpened(e.resources, e.chests);
    // The panel opens in both cases; only the analytics call differs.
    if (e.all)
      gm.Analytics_.OpenAllChests();
    else
      gm.Analytics_.OpenChest();
  });
  hub.LevelReached.Subscribe([&gm](const event::LevelReached& e) {
    // The first levels come too quickly to celebrate.
    if (e.level >= 2) {
      gm.AudioController_.PlayLevelUp();
      gm.Presentation.LevelUp(e.kind);
    }
    // Stands outside the check above, so level 1 is reported too, and without its kind.
    gm.Analytics_.Level(e.level);
  });
  hub.BuildingUpgraded.Subscribe([&gm](const event::BuildingUpgraded& e) {
    gm.AudioController_.Upgrade();
    // Two overloads, both called for each upgrade: one bare, one with the building and its level.
    gm.Analytics_.BuildingUpgraded();
    gm.Analytics_.BuildingUpgraded(e.building, e.level);
  });
  hub.WorkersFed.Subscribe([&gm](const event::WorkersFed&) { gm.Analytics_.WorkersFeeded(); });
  hub.RaidSent.Subscribe([&gm](const event::RaidSent&) { gm.Analytics_.RaidSended(); });
  hub.PotionUsed.Subscribe([&gm](const event::PotionUsed&) { gm.Analytics_.PotionUsed(); });
  hub.Purchase.Subscribe(
      [&gm](const event::Purchase& e) { gm.Presentation.TradeSuccesfull(e.product, e.got); });
  hub.AdvertRequested.Subscribe([&gm](const event::AdvertRequested& e) {
    // The match is exact, including case; a placement with another name goes unreported.
    if (e.placement == "ResourcesX2") gm.Analytics_.LevelEndX2Clicked();
    if (e.placement == "rewardedVideo") gm.Analytics_.AlchemicBoostClicked();
  });
  hub.RecordLoaded.Subscribe(
      [&gm](const event::RecordLoaded&) { gm.Presentation.DiscardTutorial(); });
}

}  // namespace

void ConnectListeners(GameManager& gm) {
  ConnectRecord(gm);
  ConnectHub(gm);
}

}  // namespace korvanne
