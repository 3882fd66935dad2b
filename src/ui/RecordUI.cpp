/*
 * Builds the rows of the record window from the copy folders, the record files found in them and
 * the kept backups, and turns a press on a row into a call on RecordTransfer. Setup reads all of
 * these again and merges the fresh rows into those on show, matching them by id because an index
 * or a backup number can change between two readings. Press picks the transfer call by the row's
 * kind and then runs Setup again. CopyFolders feeds both the export rows and the search for files
 * to import.
 */
#include "ui/RecordUI.h"

#include <algorithm>
#include <filesystem>

#include "game/GameManager.h"
#include "kit/Backups.h"
#include "kit/RecordCopy.h"
#include "platform/Clock.h"
#include "platform/DesktopPaths.h"
#include "record/Data.h"
#include "ui/Counters.h"
#include "ui/Transfer.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

// Tries the three folders in a fixed order with documents first, so looking at the front of the
// list is enough to tell whether documents made it in. Two kinds can resolve to the same
// directory; the second is dropped, since it would give two export rows with one id and list each
// file in it twice.
std::vector<std::pair<std::string, std::string>> CopyFolders(GameManager& gm) {
  const UiTexts& t = gm.UI_.Texts;
  const std::pair<const char*, std::string> kinds[] = {{"DOCUMENTS", t.FolderDocuments},
                                                       {"DESKTOP", t.FolderDesktop},
                                                       {"DOWNLOAD", t.FolderDownloads}};
  const char* fallback[] = {"Documents", "Desktop", "Downloads"};
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < 3; ++i) {
    const std::string dir = UserDir(kinds[i].first, fallback[i]);
    // With an error code, a path that can't be examined counts as no directory instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec) &&
        std::none_of(out.begin(), out.end(), [&](const auto& f) { return f.second == dir; }))
      out.emplace_back(kinds[i].second, dir);
  }
  // The documents folder is where a copy goes by default, so it is offered even before it exists.
  if (out.empty() || out.front().second != UserDir("DOCUMENTS", "Documents"))
    out.insert(out.begin(), {t.FolderDocuments, UserDir("DOCUMENTS", "Documents")});
  return out;
}

// Gathers the matching files of all folders before sorting, so the limit keeps the newest overall
// and not the newest of each folder. A folder that can't be opened, such as a documents folder not
// made yet, sets ec and ends its own loop; the next folder is still searched.
std::vector<std::string> CopiesFound(GameManager& gm, size_t limit) {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  for (const auto& [name, dir] : CopyFolders(gm)) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      const std::string file = it->path().filename().string();
      // rfind with position 0 tests the start of the name alone. Both this prefix and the
      // extension are compared with case.
      if (file.rfind("korvanne-record", 0) != 0 || it->path().extension() != ".json") continue;
      std::error_code e2;
      if (!it->is_regular_file(e2)) continue;
      // If the time can't be read, last_write_time returns the smallest file time, so the file
      // stays in the list but sorts to the end.
      found.emplace_back(it->last_write_time(e2), it->path().string());
    }
  }
  // Pairs compare by time and then by path, so files with equal times still come out in a fixed
  // order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a > b; });
  std::vector<std::string> out;
  for (size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].second);
  return out;
}

// The text doubles as the id of a restore row, which lets Setup match rows and Press find the
// backup again from the row alone. Number is left out because it changes as backups are added.
std::string BackupIdentity(const BackupInfo& b) {
  return "backup " + b.Kind + " " + b.Time.ToIso() + " " + std::to_string(b.Revision);
}

// Compares against the current list at each call, so the number returned should be used at once
// and not stored.
int BackupNumber(GameManager& gm, const std::string& identity) {
  for (const BackupInfo& b : gm.Data.Backups())
    if (BackupIdentity(b) == identity) return b.Number;
  return 0;
}

RecordUI::RecordUI(GameManager& gm) : gm(gm) {}

const char* RecordUI::ButtonOf(LotKind kind) {
  // There is no default case, so a compiler that checks enum switches can point out a kind added
  // without a button name.
  switch (kind) {
    case LotKind::Export:
      return "Export";
    case LotKind::Copy:
      return "Copy";
    case LotKind::Paste:
      return "Paste";
    case LotKind::Import:
      return "Import";
    case LotKind::Restore:
      return "Restore";
  }
  return "";
}

// Shifts the UTC time by the present difference between the local and the UTC clock. With a local
// clock one hour ahead the offset is 3600, and 00:31:22 becomes 01:31:22.
std::string ShownTime(GameManager& gm, DateTime utc) {
  const double offset = gm.Clock().LocalNow().SecondsSince(gm.Clock().UtcNow());
  const std::string iso = utc.AddSeconds(offset).ToIso();  // 2026-12-24T00:31:22Z
  std::string text = gm.UI_.Texts.Numbers.date;
  // The cuts rely on the fixed-width ISO form: in 2026-12-24T01:31:22Z, position 5 holds the month
  // 12, position 11 the hour 01 and position 14 the minute 31. Seconds are dropped.
  const std::pair<const char*, std::string> parts[] = {{"{y}", iso.substr(0, 4)},
                                                       {"{mo}", iso.substr(5, 2)},
                                                       {"{d}", iso.substr(8, 2)},
                                                       {"{h}", iso.substr(11, 2)},
                                                       {"{mi}", iso.substr(14, 2)}};
  for (const auto& [key, value] : parts) text = Fill(text, key, value);
  return text;
}

// Builds a complete fresh list first and decides only at the end whether to take it as it is or to
// merge it into the rows on show. Each row needs an id that is unique and stays the same between
// calls, or the merge can't recognise it.
void RecordUI::Setup() {
  const UiTexts& t = gm.UI_.Texts;
  const Save& s = gm.Data.Record();
  Title = t.RecordTitle;
  Summary = Fill(Fill(t.RecordSummary, "{n}", std::to_string(s.revision)), "{l}",
                 std::to_string(s.Levels.empty() ? 0 : s.Levels[0]));
  std::vector<Lot> fresh;
  for (const auto& [name, dir] : CopyFolders(gm))
    fresh.push_back(
        {LotKind::Export, Fill(t.SaveCopyIn, "{folder}", name), dir, 0, "export " + dir});
  fresh.push_back({LotKind::Copy, t.CopyToClipboard, {}, 0, "copy"});
  fresh.push_back({LotKind::Paste, t.PasteFromClipboard, {}, 0, "paste"});
  for (const std::string& file : CopiesFound(gm, 5))
    fresh.push_back({LotKind::Import,
                     Fill(t.LoadFile, "{file}", std::filesystem::path(file).filename().string()),
                     file, 0, "import " + file});
  for (const BackupInfo& b : gm.Data.Backups()) {
    std::string text = Fill(Fill(Fill(t.BackupLine, "{time}", ShownTime(gm, b.Time)), "{n}",
                                 std::to_string(b.Revision)),
                            "{l}", std::to_string(b.PlayerLevel));
    // Looks at the first six resources at most and leaves out amounts below 1.
    for (size_t k = 0; k < b.Resources.size() && k < 6; ++k)
      if (b.Resources[k] >= 1)
        text += ", " + t.Resources[k] + " " + CountSteps::Convert(b.Resources[k], t.Numbers);
    if (b.Kind == SaveBackups::LostMergeKind) text += " " + t.BackupLostMerge;
    fresh.push_back({LotKind::Restore, text, {}, b.Number, BackupIdentity(b)});
  }
  // With the window closed, or no rows yet, no row can move under the pointer, so the natural
  // order is used.
  if (!open || Lots.empty()) {
    Lots = std::move(fresh);
    return;
  }
  // The rows still there keep their order; the new ones follow.
  std::vector<Lot> kept;
  // Old rows give the order, fresh rows the content. With A, B, C on show and D, A, C read now,
  // the result is A, C, D: B is gone and D goes to the end.
  for (const Lot& old : Lots)
    for (Lot& now : fresh)
      if (!now.id.empty() && now.id == old.id) {
        kept.push_back(std::move(now));
        // An empty id marks the row as taken, for this loop and the one below. The explicit clear
        // is needed because a moved-from string has no guaranteed content.
        now.id.clear();
      }
  for (Lot& now : fresh)
    if (!now.id.empty()) kept.push_back(std::move(now));
  Lots = std::move(kept);
}

std::vector<std::string> RecordUI::LotTexts(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  return {Lots[static_cast<size_t>(lot)].text};
}

std::vector<ButtonState> RecordUI::LotButtons(int lot) const {
  if (lot < 0 || lot >= WindowLots()) return {};
  return {{ButtonOf(Lots[static_cast<size_t>(lot)].kind), Look::Active}};
}

// A negative lot means the window's own buttons, and Close is the one it offers. For a row, the
// kind alone selects the action, as each row has a single button.
bool RecordUI::Press(const std::string& button, int lot) {
  ButtonState state;
  if (!open || !FindButton(*this, button, lot, state)) return false;
  if (lot < 0) {
    Close();
    return true;
  }
  // This is a copy because Setup replaces Lots, which would leave a reference dangling.
  const Lot l = Lots[static_cast<size_t>(lot)];
  RecordTransfer& transfer = gm.UI_.Transfer;
  switch (l.kind) {
    case LotKind::Export: {
      std::error_code ec;
      // The documents row may be offered before its folder exists, so the folder is made before
      // the export. One that already exists is no error.
      std::filesystem::create_directories(l.path, ec);
      transfer.ExportToFile(transfer.DatedPathIn(l.path));
      break;
    }
    case LotKind::Copy:
      transfer.CopyToClipboard();
      break;
    case LotKind::Paste:
      transfer.PasteFromClipboard();
      break;
    case LotKind::Import:
      transfer.OfferFile(l.path);
      break;
    case LotKind::Restore:
      // The backup the row shows, wherever the saves since have moved it.
      if (const int number = BackupNumber(gm, l.id)) transfer.OfferBackup(number);
      break;
  }
  Setup();
  return true;
}

}  // namespace korvanne
