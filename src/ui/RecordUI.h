#pragma once
// "Your record", opened from the settings panel: save a copy to a folder of the player's, copy
// it to the clipboard, load a copy from the clipboard or from a file found in those folders,
// and the backups the game keeps, each of which can be restored. Loading and restoring show
// what they would bring first.
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "ui/TemplateWindow.h"

namespace korvanne {

class GameManager;
struct BackupInfo;

class RecordUI : public TemplateWindow {
 public:
  explicit RecordUI(GameManager& gm);

  enum class LotKind { Export, Copy, Paste, Import, Restore };
  struct Lot {
    LotKind kind;
    std::string text;
    std::string path;  // the folder to save in, or the file to load
    int backup = 0;    // the backup's number when the list was read
    std::string id;    // what the lot acts on, whatever its place in the list
  };
  std::string Title, Summary;
  std::vector<Lot> Lots;
  float scrollOffset = 0, scrollPosition = 1;  // the list, as the window scrolls it

  // Reads the folders and the backups again; after every export, import and restore. While
  // the window is open the rows keep their places: a row still there stays where it was and
  // new rows come after, so a tap never lands on a row that moved under the pointer.
  void Setup();

  std::string WindowName() const override { return "RecordUI"; }
  std::vector<std::string> WindowTexts() const override { return {Title, Summary}; }
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return static_cast<int>(Lots.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  std::vector<ButtonState> LotButtons(int lot) const override;
  bool Press(const std::string& button, int lot) override;
  // The button name of each kind of lot: "Export", "Copy", "Paste", "Import", "Restore".
  static const char* ButtonOf(LotKind kind);

 private:
  GameManager& gm;
};

// The folders a copy is saved in or looked for, as (name shown, path): documents, desktop and
// downloads, those that exist.
std::vector<std::pair<std::string, std::string>> CopyFolders(GameManager& gm);
// A time as the player reads it: on their own clock, to the minute, in their language's order
// ("2026-12-24 00:31", "24.12.2026 00:31").
std::string ShownTime(GameManager& gm, DateTime utc);
// A backup by what it holds (its kind, time and save count), not by its place in the list,
// which moves with every save.
std::string BackupIdentity(const BackupInfo& b);
// The backup's present number, or 0 when it is no longer kept.
int BackupNumber(GameManager& gm, const std::string& identity);
// Copies of a record in those folders, newest first, at most `limit`.
std::vector<std::string> CopiesFound(GameManager& gm, size_t limit);

}  // namespace korvanne
