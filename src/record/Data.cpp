#include "record/Data.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/Presentation.h"
#include "online/Online.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Uuid.h"
#include "progression/Achievements.h"
#include "progression/ExpirienceController.h"
#include "services/Analytics.h"
#include "village/Village.h"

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
  auto& prefs = gm.Prefs();
  backups_.Load(prefs, gm.Log());
  const std::optional<PrefValue> value = prefs.Get(SaveKey);
  // Nothing stored and no backup: the first start.
  if (!value && backups_.Size() == 0) return;
  const std::string* stored = value ? std::get_if<std::string>(&*value) : nullptr;
  std::string text = stored ? *stored : std::string();
  if (stored && !stored->empty()) {
    try {
      Save parsed = ParseSave(text);
      auto time = DateTime::ParseIso(prefs.GetString(SaveBackups::TimeKey, ""));
      stored_ = Stored{text, time.value_or(DateTime{}), parsed};
      Merge(parsed);
      return;
    } catch (const SaveFormatError& e) {
      gm.Log().Error(std::string("Save record not loaded: ") + e.what());
    }
  } else {
    gm.Log().Error(!value   ? "Save record not loaded: it is missing while backups are kept"
                   : stored ? "Save record not loaded: it is empty"
                            : "Save record not loaded: it is not text");
  }
  // The stored text stays as it was, under a key of its own, before anything saves over it.
  if (value && !stored) text = std::to_string(std::get<int>(*value));
  std::string aside = text.empty() ? std::string() : KeepAside(text);
  std::string kept = text.empty()    ? "there was nothing to keep"
                     : aside.empty() ? "it could not be kept aside"
                                     : "it is kept unchanged as \"" + aside + "\"";
  for (const auto& b : backups_.List()) {
    auto backup = backups_.Text(prefs, b.Number);
    if (!backup) continue;
    try {
      Merge(ParseSave(*backup));
    } catch (const SaveFormatError& e) {
      gm.Log().Error("Save backup " + std::to_string(b.Number) + " not loaded: " + e.what());
      continue;
    }
    SetNotice(NoticeKind::ReadFromBackup,
              "The saved game could not be read (" + kept +
                  "). The game goes on from the backup of " + b.Time.ToIso() + " (save " +
                  std::to_string(b.Revision) + ").",
              b);
    return;
  }
  SetNotice(NoticeKind::FreshGame,
            "The saved game could not be read (" + kept + "). A new game begins.");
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
  // A record played on here that loses to another copy is kept (a fresh one has nothing).
  if (parsed.revision >= _save.revision && stored_) {
    std::vector<PrefChange> changes;
    backups_.Add(changes, ToText(), _save, gm.Clock().UtcNow(), SaveBackups::LostMergeKind);
    if (gm.Prefs().Apply(changes))
      backups_.Committed();
    else
      gm.Log().Error("Save backups: the record that lost the merge could not be kept");
  }
  Merge(parsed);
}

void Data::Merge(const Save& parsed) {
  if (parsed.revision >= _save.revision) {
    MergeSave(_save, parsed, [this](int32_t score) { SetScore(score); });
    _save.InitiateTime = gm.Clock().UtcNow();
  }
  gm.Presentation.DiscardTutorial();
}

std::string Data::KeepAside(const std::string& text) {
  std::string key = SaveBackups::KeepAside(gm.Prefs(), text);
  if (key.empty())
    gm.Log().Error("Save record could not be kept aside");
  else
    gm.Log().Warning("Save record that cannot be read kept as " + key);
  return key;
}

void Data::SetNotice(NoticeKind kind, const std::string& text, const BackupInfo& backup) {
  notice_ = text;
  noticeKind_ = kind;
  ++noticeSerial_;
  noticeBackup_ = backup;
  gm.Log().Warning(text);
}

std::optional<std::string> Data::BackupText(int number) const {
  return backups_.Text(gm.Prefs(), number);
}

bool Data::RestoreBackup(int number, std::string& error) {
  auto list = backups_.List();
  if (number < 1 || static_cast<size_t>(number) > list.size()) {
    error = "there is no backup " + std::to_string(number) + " (there are " +
            std::to_string(list.size()) + ")";
    return false;
  }
  auto text = backups_.Text(gm.Prefs(), number);
  if (!text) {
    error = "backup " + std::to_string(number) + " is missing from the store";
    return false;
  }
  Save parsed;
  try {
    parsed = ParseSave(*text);
  } catch (const SaveFormatError& e) {
    error = "backup " + std::to_string(number) + " cannot be read: " + e.what();
    return false;
  }
  if (!Adopt(parsed, _save.revision)) {
    error = "backup " + std::to_string(number) +
            " was not restored: the game could not be saved (is the disk full?)";
    return false;
  }
  gm.Log().Info("Restored the backup of " + list[static_cast<size_t>(number) - 1].Time.ToIso() +
                " (save " + std::to_string(parsed.revision) + ")");
  return true;
}

bool Data::ImportRecord(const Save& imported, std::string& error) {
  // The record as it is now becomes the newest backup at the next save; without that save
  // the import could not be undone, so it is not taken.
  if (!SaveData()) {
    error = "the copy was not taken: the game could not be saved (is the disk full?)";
    return false;
  }
  // A merge only ever takes a cloud copy at or above ours, so ours is at or above every cloud
  // copy this game has seen: above ours is above those too.
  if (!Adopt(imported, _save.revision)) {
    error = "the copy was not taken: the game could not be saved (is the disk full?)";
    return false;
  }
  gm.Log().Info("Imported a record (save " + std::to_string(imported.revision) + ")");
  return true;
}

bool Data::Adopt(const Save& parsed, int64_t atLeast) {
  const Save before = _save;
  // Whatever its revision: the save below raises ours past both, so this copy wins next time.
  const int64_t revision = std::max(atLeast, parsed.revision);
  MergeSave(_save, parsed, [this](int32_t score) { SetScore(score); });
  _save.Notifications = parsed.Notifications;
  _save.Raids = parsed.Raids;
  _save.revision = revision;
  _save.InitiateTime = gm.Clock().UtcNow();
  if (!Commit()) {
    // Not stored: the game goes on with the record it had, not one a restart would lose.
    _save = before;
    SetScore(before.Score);
    return false;
  }
  SendToCloud();
  // What the rules derive from the record follows it, as after a cloud merge; the workers
  // follow the new building levels.
  if (gm.Started()) {
    gm.UnlockProgress.UpdateUnlock();
    gm.IdleMiningStatic.Setup();
  }
  return true;
}

bool Data::SaveData() {
  const bool stored = Commit();
  // The cloud copy is written even when the local store failed: it may hold what this disk
  // cannot.
  SendToCloud();
  gm.Enemies_.SubmitBest();
  return stored;
}

bool Data::Commit() {
  // Saturates: a record never reaches a revision it would refuse to read back.
  if (_save.revision < record::MaxRevision) _save.revision += 1;
  lastText_ = SaveToText(_save);
  const DateTime now = gm.Clock().UtcNow();
  // The record, its time and the backup of the text it replaces land together or not at all.
  std::vector<PrefChange> changes{{SaveKey, PrefValue{lastText_}},
                                  {SaveBackups::TimeKey, PrefValue{now.ToIso()}},
                                  {Achievements::StoreKey, PrefValue{gm.Achievements.ToText()}}};
  if (stored_)
    backups_.Add(changes, stored_->text, stored_->record, stored_->time, SaveBackups::SaveKind);
  if (gm.Prefs().Apply(changes)) {
    if (stored_) backups_.Committed();
    stored_ = Stored{lastText_, now, _save};
    if (saveFailed_) gm.Log().Info("The game is saved again");
    saveFailed_ = false;
    return true;
  }
  gm.Log().Error("Save record not stored; it stays in memory until the next save");
  if (!saveFailed_)
    SetNotice(NoticeKind::NotSaved,
              "The game could not be saved (is the disk full?). It tries again at the next save.");
  saveFailed_ = true;
  return false;
}

void Data::SendToCloud() {
  if (gm.GameServicesManager.IsAuthenticated())
    gm.GameServicesManager.WriteSaveData(std::vector<uint8_t>(lastText_.begin(), lastText_.end()));
}

DateTime Data::GetPauseTime() const {
  return UnpackTime(_save.PauseTime);
}

void Data::SetPauseTime(DateTime time) {
  _save.PauseTime = PackTime(time);
}

void Data::SetScore(int32_t value) {
  _save.Score = value;
  gm.Enemies_.SubmitScore(static_cast<int64_t>(value));
}

bool Data::MarkWatched(const std::string& id) {
  auto& watched = _save.Notifications;
  if (std::find(watched.begin(), watched.end(), id) != watched.end()) return false;
  watched.push_back(id);
  return true;
}

}  // namespace korvanne
