/*
 * Keeps the player's record in _save and moves it to and from storage. Initialize must run first,
 * because it gives the lists the lengths that later loads fill. Every LoadData overload ends in
 * Load, which parses the text into a separate record and merges it only if its revision is not
 * behind the one in memory. SaveData raises that revision and writes the text to preferences, and
 * to the game services when signed in.
 */
#include "core/Data.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Presentation.h"
#include "online/Online.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Uuid.h"
#include "services/Analytics.h"

namespace korvanne {

void Data::Initialize() {
  _save = Save{};
  _save.UserId = NewUuid();
  gm.Analytics_.SetUserId(_save.UserId);
  // These lengths are what CopyEntries respects: a list left empty here would take nothing from a
  // stored record.
  const int n = gm.Constants.ResourcesTypesCount;
  _save.Resources.assign(n, 0.0f);
  _save.Expiriences.assign(Save::ExperienceCount, 0.0f);
  _save.Levels.assign(Save::ExperienceCount, 0);
  _save.BuildingLvls.assign(Save::BuildingCount, 0);
  _save.Potions.assign(Save::PotionCount, Potion{});
  _save.Notifications.clear();
  _save.Raids.clear();
  _save.Huntsmans.assign(Save::HuntsmanCount, Huntsman{});
  _save.WorkersFood.assign(Save::WorkersFoodCount, 0.0f);
  _save.Enemies = gm.Enemies_.BuildEmpty();
  _save.Energy = 10;
}

void Data::LoadData() {
  Load(gm.Prefs().GetString(SaveKey, ""));
}

void Data::LoadData(const std::string& text) {
  Load(text);
}

void Data::LoadData(const std::vector<uint8_t>& bytes) {
  Load(std::string(bytes.begin(), bytes.end()));
}

Save Data::ParseSave(const std::string& text) const {
  return SaveFromText(text);
}

namespace {
// Entry by entry from the stored array; the record keeps its own length, so extra stored
// entries are dropped rather than written past the end.
template <typename T>
void CopyEntries(const std::vector<T>& from, std::vector<T>& to) {
  // With 5 stored entries and 3 here, the first 3 are copied; with 2 stored, the third keeps its
  // present value.
  size_t n = std::min(from.size(), to.size());
  std::copy_n(from.begin(), n, to.begin());
}
}  // namespace

void Data::Load(const std::string& text) {
  // No stored record, as on a first start: the record in memory stays as it is.
  if (text.empty()) return;
  Save parsed;
  try {
    parsed = ParseSave(text);
  } catch (const SaveFormatError& e) {
    // A broken record changes nothing; start-up goes on with what is in memory.
    gm.Log().Error(std::string("Save record not loaded: ") + e.what());
    return;
  }
  // With revision 7 in memory, a stored 6 is ignored, while 7 or 8 is merged. This decides between
  // the local copy and the one that arrives later from the game services.
  if (parsed.revision >= _save.revision) {
    _save.revision = parsed.revision;
    // Goes through SetScore so that Enemies_ gets the player's points as well.
    SetScore(parsed.Score);
    CopyEntries(parsed.Resources, _save.Resources);
    CopyEntries(parsed.Expiriences, _save.Expiriences);
    CopyEntries(parsed.Levels, _save.Levels);
    CopyEntries(parsed.BuildingLvls, _save.BuildingLvls);
    CopyEntries(parsed.Potions, _save.Potions);
    // Notifications and Raids start empty and have no fixed length, so CopyEntries would copy
    // nothing into them. They are replaced whole, and an empty stored list leaves the present one.
    if (!parsed.Notifications.empty()) _save.Notifications = parsed.Notifications;
    CopyEntries(parsed.WorkersFood, _save.WorkersFood);
    if (!parsed.Raids.empty()) _save.Raids = parsed.Raids;
    CopyEntries(parsed.Huntsmans, _save.Huntsmans);
    _save.PauseTime = parsed.PauseTime;
    _save.VillageBoost = parsed.VillageBoost;
    _save.Energy = parsed.Energy;
    _save.InitiateTime = gm.Clock().UtcNow();
    _save.Sessions = parsed.Sessions;
    _save.Runs = parsed.Runs;
    _save.ChestsGetted = parsed.ChestsGetted;
    _save.OpenChest = parsed.OpenChest;
    _save.OpenAllChests = parsed.OpenAllChests;
    _save.RaidSended = parsed.RaidSended;
    _save.WorkersFeeded = parsed.WorkersFeeded;
    _save.PotionUsed = parsed.PotionUsed;
    _save.BuildingUpgraded = parsed.BuildingUpgraded;
  }
  gm.Presentation.DiscardTutorial();
}

void Data::SaveData() {
  // Raised before the text is made, so the stored revision equals the one in memory and passes the
  // check in Load.
  _save.revision += 1;
  std::string text = SaveToText(_save);
  gm.Prefs().SetString(SaveKey, text);
  if (gm.GameServicesManager.IsAuthenticated())
    gm.GameServicesManager.WriteSaveData(std::vector<uint8_t>(text.begin(), text.end()));
}

DateTime Data::GetPauseTime() const {
  return UnpackTime(_save.PauseTime);
}

void Data::SetPauseTime(DateTime time) {
  _save.PauseTime = PackTime(time);
}

void Data::SetScore(int32_t value) {
  _save.Score = value;
  gm.Enemies_.SetPlayerPoints("", static_cast<int64_t>(value));
}

}  // namespace korvanne
