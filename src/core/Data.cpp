#include "core/Data.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Uuid.h"

namespace korvanne {

void Data::Initialize() {
  _save = Save{};
  _save.UserId = NewUuid();
  gm.Analytics_.SetUserId(_save.UserId);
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

void Data::Load(const std::string& text) {
  if (text.empty()) return;
  Save parsed;
  try {
    parsed = ParseSave(text);
  } catch (const SaveFormatError& e) {
    // A broken record changes nothing; start-up goes on with what is in memory.
    gm.Log().Error(std::string("Save record not loaded: ") + e.what());
    return;
  }
  if (parsed.revision >= _save.revision) {
    MergeSave(_save, parsed, [this](int32_t score) { SetScore(score); });
    _save.InitiateTime = gm.Clock().UtcNow();
  }
  gm.UI_.Notifications.DiscardTutorial();
}

void Data::SaveData() {
  // Saturates: a record never reaches a revision it would refuse to read back.
  if (_save.revision < record::MaxRevision) _save.revision += 1;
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
