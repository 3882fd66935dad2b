#pragma once
// Earlier stored texts of the record, kept in the same preferences store: before a save
// replaces the stored text, that text goes into a small ring, and a record that loses a merge
// to a cloud copy is kept there too. Texts that cannot be read are kept aside under keys of
// their own and never overwritten.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/Save.h"
#include "platform/DateTime.h"
#include "platform/Preferences.h"

namespace korvanne {

class Log;

// One backup as a list shows it; Number 1 is the newest.
struct BackupInfo {
  int Number = 0;
  DateTime Time;     // when this text was saved (or, for a lost merge, replaced)
  std::string Kind;  // "save" or "lost merge"
  int64_t Revision = 0;
  int PlayerLevel = 0;
  std::vector<float> Resources;
};

class SaveBackups {
 public:
  static constexpr const char* IndexKey = "Save.Backups";
  static constexpr const char* SlotPrefix = "Save.Backup.";
  static constexpr const char* AsidePrefix = "Save.Unreadable.";
  static constexpr const char* TimeKey = "Save.Time";
  // Kept: the newest Recent, the newest lost merge, the newest of each of the last Hours hours
  // with a save, then the newest of each day, MaxKept in all.
  static constexpr size_t MaxKept = 20;
  static constexpr size_t Recent = 5;
  static constexpr size_t Hours = 8;
  static constexpr const char* SaveKind = "save";
  static constexpr const char* LostMergeKind = "lost merge";

  struct Entry {
    int64_t Id = 0;
    BackupInfo Info;
  };

  // Reads the index; a broken one is logged and read as empty (its slots stay in the store).
  void Load(const IPreferences& prefs, Log& log);
  std::vector<BackupInfo> List() const;
  size_t Size() const { return entries_.size(); }

  // Adds to changes what keeping text as the newest backup takes (its slot, the index, the
  // slots that fall out); call Committed() once the changes are stored.
  void Add(std::vector<PrefChange>& changes, const std::string& text, const Save& record,
           DateTime time, const std::string& kind);
  void Committed() { entries_ = std::move(pending_); }

  // The text of backup number (1 = newest); nullopt when there is none.
  std::optional<std::string> Text(const IPreferences& prefs, int number) const;

  // Which of entries (newest first) the ring keeps, by position.
  static std::vector<size_t> Keep(const std::vector<BackupInfo>& entries);

  // Stores text under the first free aside key; that key, or empty when it could not be stored.
  static std::string KeepAside(IPreferences& prefs, const std::string& text);

 private:
  std::vector<Entry> entries_;  // newest first
  std::vector<Entry> pending_;
};

}  // namespace korvanne
