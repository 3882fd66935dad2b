#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Backups.h"
#include "kit/Save.h"

namespace korvanne {

class GameManager;

// Owns the one record: creates it fresh, merges stored records into it, writes it.
class Data {
 public:
  static constexpr const char* SaveKey = "Save";

  explicit Data(GameManager& gm) : gm(gm) {}

  // The record, to read. Views, the window and the headless player read it here and change it
  // only through the rules' operations.
  const Save& Record() const { return _save; }
  // The record, to change: for the rules that own its fields, and for the console's tools
  // (`set`, the record's fields). The layer check refuses it in ui/, sim/ and render/.
  Save& EditRecord() { return _save; }

  void Initialize();
  void LoadData();
  void LoadData(const std::string& text);
  void LoadData(const std::vector<uint8_t>& bytes);
  void Load(const std::string& text);
  // Throws SaveFormatError for text that is not a record.
  Save ParseSave(const std::string& text) const;
  // False when the store did not take it (the player is told once; it stays in memory).
  bool SaveData();
  DateTime GetPauseTime() const;
  void SetPauseTime(DateTime time);
  void SetScore(int32_t value);

  // Adds id to the hints and prompts the player has seen (Notifications) unless it is there;
  // true when it was not, so each is shown once per record.
  bool MarkWatched(const std::string& id);

  // The record as SaveData writes it, without saving.
  std::string ToText() const { return SaveToText(_save); }

  // Earlier stored texts, newest first (see SaveBackups).
  std::vector<BackupInfo> Backups() const { return backups_.List(); }
  // The stored text of backup number (1 = newest); nothing when it is missing.
  std::optional<std::string> BackupText(int number) const;
  // Takes backup number (1 = newest) as the record, as a merge does but whatever its revision,
  // and saves it; the text it replaces becomes a backup in turn. False with the reason in error
  // (also when the store did not take it: the record in memory is then unchanged).
  bool RestoreBackup(int number, std::string& error);
  // Takes an imported copy as the record and saves it. The current record is saved first, so it
  // is the newest backup afterwards and the import can be undone; the copy's revision is raised
  // past the current one (and so past every cloud copy merged so far), so the next merge keeps
  // the import. False with the reason in error when it could not be stored; the record in
  // memory is then unchanged.
  bool ImportRecord(const Save& imported, std::string& error);
  // Keeps a text that cannot be read as a record under a key of its own; the key, or empty.
  std::string KeepAside(const std::string& text);

  // Something the player must be told once (a record that could not be read, a save that could
  // not be stored); the window shows it and takes it. `Notice` is the developer's wording; the
  // window words it from the kind and the backup it names.
  enum class NoticeKind { None, ReadFromBackup, FreshGame, NotSaved };
  const std::string& Notice() const { return notice_; }
  NoticeKind PendingNotice() const { return noticeKind_; }
  int NoticeSerial() const { return noticeSerial_; }  // grows with every notice
  const BackupInfo& NoticeBackup() const { return noticeBackup_; }
  std::string TakeNotice() {
    noticeKind_ = NoticeKind::None;
    return std::exchange(notice_, std::string());
  }

 private:
  Save _save;
  void Merge(const Save& parsed);
  // Takes parsed as the whole record whatever its revision, and saves it above atLeast; when
  // the store fails, the record goes back to what it was and the answer is false.
  bool Adopt(const Save& parsed, int64_t atLeast);
  // Raises the revision and stores the record with the backup of the text it replaces.
  bool Commit();
  // The text last committed (or tried) to the cloud, when signed in.
  void SendToCloud();
  void SetNotice(NoticeKind kind, const std::string& text, const BackupInfo& backup = {});
  // The text under the "Save" key, as the next save finds it: backed up before it is replaced.
  struct Stored {
    std::string text;
    DateTime time;
    Save record;
  };
  GameManager& gm;
  SaveBackups backups_;
  std::optional<Stored> stored_;
  std::string lastText_;
  bool saveFailed_ = false;
  std::string notice_;
  NoticeKind noticeKind_ = NoticeKind::None;
  int noticeSerial_ = 0;
  BackupInfo noticeBackup_;
};

}  // namespace korvanne
