/*
 * Carries the record out as text and takes one back in through a preview the player must confirm.
 * Text from a file, the clipboard or a stored backup is first parsed by RecordCopy::Read; a result
 * with a preview opens ImportPreview, any other becomes a MessageWindow and a log line. Nothing in
 * the game's data changes until Confirm is pressed, when ImportPreview::Press hands the copy to
 * Data. Export saves first, so the text holds the current state, and RemoveLeftovers relies on the
 * folder that ExportToFile stored before writing.
 */
#include "ui/Transfer.h"

#include <filesystem>

#include "game/GameManager.h"
#include "platform/Clock.h"
#include "platform/DesktopPaths.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progression/History.h"
#include "record/Data.h"
#include "ui/Counters.h"
#include "ui/RecordUI.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

std::vector<std::string> MessageWindow::WindowTexts() const {
  std::vector<std::string> texts = {Title};
  texts.insert(texts.end(), Lines.begin(), Lines.end());
  return texts;
}

// A lot of 0 or above means a button on a list entry, which this window does not have, so such a
// press is refused.
bool MessageWindow::Press(const std::string& button, int lot) {
  if (!open || button != "Close" || lot >= 0) return false;
  open = false;
  return true;
}

// The argument is moved into Copy, so everything below reads Copy. A backup number other than 0
// changes the title and leaves out the export line.
ImportPreview::ImportPreview(GameManager& gm, RecordCopy::Preview preview, int backup)
    : Copy(std::move(preview)), Backup(backup), gm(gm) {
  const UiTexts& t = gm.UI_.Texts;
  Title = backup ? t.RestoreTitle : t.ImportTitle;
  Lines.push_back(Fill(t.ImportLevel, "{n}", std::to_string(Copy.PlayerLevel())));
  Lines.push_back(Fill(t.ImportSave, "{n}", std::to_string(Copy.Revision())));
  for (size_t i = 0; i < Copy.record.Resources.size() && i < 6; ++i)
    Lines.push_back(t.Resources[i] + " " +
                    CountSteps::Convert(Copy.record.Resources[i], t.Numbers));
  if (!backup)
    Lines.push_back(Copy.exported ? Fill(t.ImportExported, "{time}", ShownTime(gm, *Copy.exported))
                                  : t.ImportOlderKind);
  Lines.push_back(t.ImportUndo);
}

std::vector<std::string> ImportPreview::WindowTexts() const {
  std::vector<std::string> texts = {Title};
  texts.insert(texts.end(), Lines.begin(), Lines.end());
  return texts;
}

// The window is marked closed before any work, so a second press is refused. A true result means
// the press was handled, not that the record was replaced: a failure is told in a message of its
// own.
bool ImportPreview::Press(const std::string& button, int lot) {
  if (!open || lot >= 0 || (button != "Confirm" && button != "Cancel")) return false;
  open = false;
  if (button != "Confirm") return true;
  std::string error;
  if (!Backup) {
    // The history comes along when it reads; the record never waits on it.
    std::optional<History> history;
    // A damaged or unreadable history is only logged. The optional then stays empty and the import
    // goes on with the record alone.
    if (Copy.historyDamaged)
      gm.Log().Warning("The copy's history is damaged; the record comes alone");
    if (!Copy.history.empty()) {
      std::string why;
      if (History h; h.FromText(Copy.history, why))
        history = std::move(h);
      else
        gm.Log().Warning("The copy's history could not be read (" + why +
                         "); the record comes alone");
    }
    std::vector<PrefChange> beside;
    // The history goes to ImportRecord with the record, under its own store key, rather than being
    // written separately afterwards.
    if (history) beside.push_back({History::StoreKey, PrefValue{history->ToText()}});
    if (gm.Data.ImportRecord(Copy.record, error, beside)) {
      // The history in memory is replaced only once the record was taken, so a refused import
      // leaves the running game's history as it was.
      if (history) gm.History = std::move(*history);
      gm.UI_.Toasts.Show(gm.UI_.Texts.Imported);
    } else {
      gm.Log().Error("Record copy not taken: " + error);
      gm.UI_.Transfer.ShowMessage(gm.UI_.Texts.CannotUse, {error});
    }
    return true;
  }
  // Looks the number up again at the moment of confirming. If the backup shown was number 1 and a
  // save has since pushed it to 2, 2 is restored; 0 means it has dropped out of the list, and
  // nothing is restored.
  const int number = BackupId.empty() ? Backup : BackupNumber(gm, BackupId);
  if (!number) error = "the backup shown is no longer kept";
  if (number && gm.Data.RestoreBackup(number, error)) {
    gm.UI_.Toasts.Show(gm.UI_.Texts.Restored);
  } else {
    gm.Log().Error("Backup not restored: " + error);
    gm.UI_.Transfer.ShowMessage(gm.UI_.Texts.CannotUse, {error});
  }
  return true;
}

void RecordTransfer::ShowMessage(std::string title, std::vector<std::string> lines) {
  message_ = std::make_unique<MessageWindow>();
  message_->Title = std::move(title);
  message_->Lines = std::move(lines);
}

std::string RecordTransfer::ExportText() {
  gm.Data.SaveData();
  return RecordCopy::Wrap(gm.Data.ToText(), gm.Clock().UtcNow(), KORVANNE_VERSION,
                          gm.History.ToText());
}

std::string RecordTransfer::DatedPathIn(const std::string& dir) const {
  // A second copy the same day gets a number.
  std::error_code ec;
  const std::string name = RecordCopy::DefaultFileName(gm.Clock().UtcNow());
  // Cuts the five characters of ".json", so the number goes before the extension: the second copy
  // of a day ends in "-2.json", the third in "-3.json".
  const std::string stem = name.substr(0, name.size() - 5);
  std::string target = dir + "/" + name;
  for (int n = 2; std::filesystem::exists(target, ec); ++n)
    target = dir + "/" + stem + "-" + std::to_string(n) + ".json";
  return target;
}

std::optional<std::string> RecordTransfer::ExportToFile(const std::string& path) {
  std::string target = path;
  if (target.empty()) {
    const std::string dir = UserDir("DOCUMENTS", "Documents");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    target = DatedPathIn(dir);
  }
  const std::string text = ExportText();
  // Where a kill could leave the temporary file, for the next start to clear.
  std::error_code ec;
  // Stored as an absolute folder, since a relative one would point elsewhere if the next start had
  // another working directory. It must be stored before the write begins, or a kill during the
  // write would leave no trace of where to look.
  const std::string dir = std::filesystem::absolute(target, ec).parent_path().string();
  if (!ec && gm.Prefs().GetString(ExportDirKey) != dir) gm.Prefs().SetString(ExportDirKey, dir);
  std::string error;
  if (!WriteFileAtomically(target, text, error)) {
    gm.Log().Error("Record not exported: " + error);
    ShowMessage(gm.UI_.Texts.NotExported, {error});
    return std::nullopt;
  }
  gm.Log().Info("Record exported to " + target);
  gm.UI_.Toasts.Show(Fill(gm.UI_.Texts.ExportedTo, "{path}", target));
  return target;
}

void RecordTransfer::RemoveLeftovers() {
  std::vector<std::string> dirs = {UserDir("DOCUMENTS", "Documents")};
  // The last export folder is searched only when it differs from the documents folder, so no
  // folder is gone through twice.
  if (std::string last = gm.Prefs().GetString(ExportDirKey); !last.empty() && last != dirs[0])
    dirs.push_back(last);
  for (const auto& dir : dirs)
    for (const auto& name : RemoveLeftoverTempFiles(dir))
      gm.Log().Info("Removed " + name + ", left by an export that did not finish");
}

// Without a platform clipboard, copy and paste still work inside the game through the one held in
// memory here.
IClipboard& RecordTransfer::Clipboard() {
  IClipboard* desktop = gm.PlatformServices().clipboard;
  return desktop ? *desktop : ownClipboard_;
}

bool RecordTransfer::CopyToClipboard() {
  if (!Clipboard().SetText(ExportText())) {
    gm.Log().Error("The clipboard took no copy of the record");
    return false;
  }
  gm.UI_.Toasts.Show(gm.UI_.Texts.Copied);
  return true;
}

bool RecordTransfer::PasteFromClipboard() {
  return OfferText(Clipboard().GetText().value_or(""));
}

// Unlike Offer, this passes the backup's number to the preview, which makes Confirm restore
// instead of import.
bool RecordTransfer::OfferBackup(int number) {
  std::optional<std::string> text;
  for (const BackupInfo& b : gm.Data.Backups())
    if (b.Number == number) text = gm.Data.BackupText(number);
  RecordCopy::Result r = text ? RecordCopy::Read(*text) : RecordCopy::Result{};
  // A number that is not in the list, or a backup without text, is reported as an empty copy, so
  // the message below has a problem to word.
  if (!text) r.problem = RecordCopy::Problem::Empty;
  if (!r.preview) {
    gm.Log().Warning("Backup " + std::to_string(number) + " cannot be read: " + r.detail);
    ShowMessage(gm.UI_.Texts.CannotUse, {gm.UI_.Texts.CopyProblems[static_cast<int>(r.problem)]});
    return false;
  }
  message_.reset();
  preview_ = std::make_unique<ImportPreview>(gm, *r.preview, number);
  // The number can shift with later saves, so the preview also keeps the backup's identity for
  // Confirm to find it by.
  for (const BackupInfo& b : gm.Data.Backups())
    if (b.Number == number) preview_->BackupId = BackupIdentity(b);
  return true;
}

bool RecordTransfer::OfferFile(const std::string& path) {
  std::error_code ec;
  // The player picked this file: a link to it is fine, what it leads to must be a plain file.
  const auto real = std::filesystem::canonical(path, ec);
  // The size is checked before reading, so an oversized file gets the "too large" message without
  // being loaded. ReadRegularFile has the same limit, which also covers a file that grows in
  // between.
  const auto size = ec ? 0 : std::filesystem::file_size(real, ec);
  if (!ec && size > RecordCopy::MaxBytes) {
    RecordCopy::Result r;
    r.problem = RecordCopy::Problem::TooLarge;
    r.detail = std::to_string(size) + " bytes";
    return Offer(r);
  }
  std::string error;
  auto text = ec ? std::nullopt : ReadRegularFile(real.string(), RecordCopy::MaxBytes, error);
  if (!text) {
    gm.Log().Warning("Record copy not read: " + (ec ? path + ": " + ec.message() : error));
    ShowMessage(gm.UI_.Texts.CannotUse, {Fill(gm.UI_.Texts.UnreadableFile, "{path}", path)});
    return false;
  }
  return Offer(RecordCopy::Read(*text));
}

// Empty text, as from an empty clipboard, takes the same way and is left to RecordCopy::Read to
// judge.
bool RecordTransfer::OfferText(const std::string& text) {
  return Offer(RecordCopy::Read(text));
}

// The log gets the developer's wording with the detail, the player the translated text picked by
// the problem's number, so CopyProblems must keep the order of RecordCopy::Problem.
bool RecordTransfer::Offer(const RecordCopy::Result& result) {
  if (!result.preview) {
    gm.Log().Warning(std::string("Record copy refused: ") + RecordCopy::Describe(result.problem) +
                     (result.detail.empty() ? "" : " (" + result.detail + ")"));
    ShowMessage(gm.UI_.Texts.CannotUse,
                {gm.UI_.Texts.CopyProblems[static_cast<int>(result.problem)]});
    return false;
  }
  // A new preview drops an earlier message, while ShowMessage leaves an open preview in place.
  message_.reset();
  preview_ = std::make_unique<ImportPreview>(gm, *result.preview);
  return true;
}

// The serial of the last notice told is remembered, so a notice that stays pending is shown once,
// and a newer one with another serial is shown again.
void RecordTransfer::Update() {
  if (gm.Data.PendingNotice() == Data::NoticeKind::None || gm.Data.NoticeSerial() == toldNotice_)
    return;
  toldNotice_ = gm.Data.NoticeSerial();
  const UiTexts& t = gm.UI_.Texts;
  const BackupInfo& b = gm.Data.NoticeBackup();
  std::string line;
  switch (gm.Data.PendingNotice()) {
    case Data::NoticeKind::ReadFromBackup:
      line = Fill(Fill(t.NoticeFromBackup, "{time}", ShownTime(gm, b.Time)), "{n}",
                  std::to_string(b.Revision));
      break;
    case Data::NoticeKind::FreshGame:
      line = t.NoticeFresh;
      break;
    case Data::NoticeKind::NotSaved:
      line = t.NoticeNotSaved;
      break;
    case Data::NoticeKind::None:
      return;
  }
  ShowMessage(t.NoticeTitle, {line});
}

}  // namespace korvanne
