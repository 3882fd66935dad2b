#pragma once
// The player's own copy of the record: export to a file or the clipboard, import from a file
// (or a file dropped on the window) or pasted text with a preview to confirm, and the messages
// that tell the player what happened. The record's wording of a problem is the developer's;
// these views word it for the player in their language.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/RecordCopy.h"
#include "platform/Clipboard.h"
#include "ui/Window.h"

namespace korvanne {

class GameManager;

// A message that waits for the player's OK: a copy that cannot be used, a record that could
// not be read at start, a save that failed.
class MessageWindow : public Window {
 public:
  std::string Title;
  std::vector<std::string> Lines;
  bool open = true;

  std::string WindowName() const override { return "Message"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { open = false; }
};

// What a copy (or a backup) holds, shown before it replaces the record.
class ImportPreview : public Window {
 public:
  // backup: the backup's number when this restores one, else 0 (an imported copy).
  ImportPreview(GameManager& gm, RecordCopy::Preview preview, int backup = 0);
  RecordCopy::Preview Copy;
  int Backup = 0;
  // The backup shown, by what it holds: Confirm restores that one even when saves since have
  // moved it in the list.
  std::string BackupId;
  std::string Title;
  std::vector<std::string> Lines;  // level, save count, resources, export time
  bool open = true;

  std::string WindowName() const override { return "ImportPreview"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override {
    return {{"Confirm", Look::Active}, {"Cancel", Look::Active}};
  }
  bool Press(const std::string& button, int lot) override;
  void CloseWindow() override { open = false; }

 private:
  GameManager& gm;
};

class RecordTransfer {
 public:
  explicit RecordTransfer(GameManager& gm) : gm(gm) {}
  // The folder of the last export, whose unfinished temporary file a start removes.
  static constexpr const char* ExportDirKey = "Transfer.ExportDir";

  // Removes what an export killed halfway left behind; once at start.
  void RemoveLeftovers();

  // Saves, then writes the copy to path; an empty path is a dated name in the documents folder
  // that never replaces a file. The path written, or nullopt (the player is told why).
  std::optional<std::string> ExportToFile(const std::string& path = {});
  // A dated name for a copy in dir that no file has yet: korvanne-record-2026-12-23(-2).json.
  std::string DatedPathIn(const std::string& dir) const;
  // Saves, then the copy as text, for the clipboard.
  std::string ExportText();
  // The copy to the clipboard (says so in a toast), and a copy pasted from it.
  bool CopyToClipboard();
  bool PasteFromClipboard();
  // The preview of backup number (1 = newest) before it is restored; false when it cannot be
  // read (the player is told).
  bool OfferBackup(int number);
  // Reads a copy and opens its preview, or a message saying why it cannot be used. True when
  // the preview opened.
  bool OfferFile(const std::string& path);
  bool OfferText(const std::string& text);

  // The windows now open (at most one of each), for the window stack.
  ImportPreview* Preview() const { return preview_ && preview_->open ? preview_.get() : nullptr; }
  MessageWindow* Message() const { return message_ && message_->open ? message_.get() : nullptr; }
  void ShowMessage(std::string title, std::vector<std::string> lines);
  // Tells the player, once, what the record has to tell (see Data::PendingNotice).
  void Update();

 private:
  bool Offer(const RecordCopy::Result& result);
  IClipboard& Clipboard();
  GameManager& gm;
  MemoryClipboard ownClipboard_;
  std::unique_ptr<ImportPreview> preview_;
  std::unique_ptr<MessageWindow> message_;
  int toldNotice_ = 0;
};

}  // namespace korvanne
