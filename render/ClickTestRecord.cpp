// The click test's steps for the player's own copy of the record: saving a copy in a folder,
// the clipboard, loading a copy back with its preview, and restoring a backup.
#include <filesystem>
#include <optional>

#include "ClickTest.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/Clipboard.h"
#include "platform/DesktopPaths.h"
#include "progression/Achievements.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/AchievementsUI.h"
#include "ui/RecordUI.h"
#include "ui/Statistics.h"
#include "ui/Transfer.h"
#include "ui/UI.h"

namespace korvanne::render {

namespace {

// Counts the entries whose names begin with the copy's prefix. Errors go to the error code instead
// of being thrown: a missing folder gives 0, and a failure partway gives the count so far.
size_t CopiesIn(const std::string& dir) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    n += it->path().filename().string().rfind("korvanne-record", 0) == 0 ? 1 : 0;
  return n;
}

// The first lot of a kind in the open record window; -1 when there is none.
bool SameRect(const Rect& a, const Rect& b) {
  return a.min == b.min && a.max == b.max;
}

// The first lot of a kind in the open record window; -1 when there is none.
int LotOf(UI& ui, RecordUI::LotKind kind) {
  // The window can be closed while a step is waiting, and then there are no lots to search.
  if (!ui._record) return -1;
  for (size_t i = 0; i < ui._record->Lots.size(); ++i)
    if (ui._record->Lots[i].kind == kind) return static_cast<int>(i);
  return -1;
}

}  // namespace

void ClickTest::BuildRecord() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  using K = RecordUI::LotKind;
  const std::string documents = UserDir("DOCUMENTS", "Documents");
  auto lot = [this, &ui](K kind) {
    const int i = LotOf(ui, kind);
    return i >= 0 && ClickWindow(ui._record, RecordUI::ButtonOf(kind), i);
  };

  Add(
      "the gear opens the settings for the record", [this] { return Click("VillageUI.Settings"); },
      [&ui] { return ui.Settings.shown; });
  Add(
      "the record button opens the record's window", [this] { return Click("Settings.Record"); },
      [&ui] { return ui._record && ui._record->open && !ui.Settings.shown; }, 30, "60_record.png");
  auto before = std::make_shared<size_t>(0);
  auto saved = std::make_shared<Save>();
  Add(
      "save a copy in the documents folder",
      [lot, before, documents] {
        *before = CopiesIn(documents);
        return lot(K::Export);
      },
      [documents, before, &gm, saved] {
        if (CopiesIn(documents) != *before + 1) return false;
        *saved = gm.Data.Record();  // the record as the copy holds it
        return true;
      });
  Add(
      "copy it to the clipboard", [lot] { return lot(K::Copy); },
      [&gm] {
        auto text = gm.PlatformServices().clipboard ? gm.PlatformServices().clipboard->GetText()
                                                    : std::nullopt;
        return text && text->find("korvanne-record") != std::string::npos;
      });
  Add(
      "paste shows what the copy holds", [lot] { return lot(K::Paste); },
      [&ui] { return ui.Transfer.Preview() != nullptr; }, 30, "61_paste_preview.png");
  Add(
      "cancel keeps the record",
      [this, &ui] { return ClickWindow(ui.Transfer.Preview(), "Cancel"); },
      [&ui] { return ui.Transfer.Preview() == nullptr; });
  Add(
      "pasting something else says why it cannot be used",
      [&gm, lot] {
        if (gm.PlatformServices().clipboard) gm.PlatformServices().clipboard->SetText("hello");
        return lot(K::Paste);
      },
      [&ui] { return ui.Transfer.Message() != nullptr && ui.Transfer.Preview() == nullptr; }, 30,
      "61_not_a_copy.png");
  Add(
      "the message's button closes it",
      [this, &ui] { return ClickWindow(ui.Transfer.Message(), "Close"); },
      [&ui] { return ui.Transfer.Message() == nullptr; });
  // Play on a little, so the copy differs from the record it goes back into.
  auto played = std::make_shared<int64_t>(0);
  Add(
      "the copy in the documents folder shows in the list",
      [&gm, played] {
        gm.ResourcesS.AddResource(0, 777);
        gm.Data.SaveData();
        *played = gm.Data.Record().revision;
        return true;
      },
      [&ui] {
        if (ui._record) ui._record->Setup();
        return LotOf(ui, K::Import) >= 0;
      });
  Add(
      "loading it shows what it holds", [lot] { return lot(K::Import); },
      [&ui] { return ui.Transfer.Preview() != nullptr; }, 30, "62_import_preview.png");
  Add(
      "confirming loads it above the present save count",
      [this, &ui] { return ClickWindow(ui.Transfer.Preview(), "Confirm"); },
      [&gm, &ui, saved, played] {
        return ui.Transfer.Preview() == nullptr && gm.Data.Record().revision > *played &&
               gm.Data.Record().Resources[0] == saved->Resources[0];
      });
  Add(
      "the record before the load is a backup, and restoring it shows it",
      [this, &ui, &gm, played, settled = std::make_shared<std::optional<Rect>>()] {
        if (!ui._record) return false;
        ui._record->Setup();
        // The newest backup from before the load holds the 777 wood played since the copy. The
        // rows shown before keep their places, so it joins the list at the end: the wheel
        // scrolls down to it.
        for (size_t i = 0; i < ui._record->Lots.size(); ++i) {
          const auto& l = ui._record->Lots[i];
          if (l.kind != K::Restore) continue;
          for (const BackupInfo& b : gm.Data.Backups()) {
            if (BackupIdentity(b) != l.id || b.Revision != *played) continue;
            const int lot = static_cast<int>(i);
            // A scrolled list may still be moving: click only once the row stood still
            // for a frame, or the press lands where it was.
            const std::string name = ControlName(*ui._record, "Restore", lot);
            if (host_.Controls().Reachable(name)) {
              std::optional<Rect> now;
              for (const Zone& z : host_.Controls().LastFrame())
                if (z.name == name) now = z.rect;
              const bool still = now && *settled && SameRect(**settled, *now);
              *settled = now;
              return still && ClickWindow(*ui._record, "Restore", lot);
            }
            settled->reset();
            MoveTo({host_.Width() * 0.5f, host_.Height() * 0.5f});
            Xdotool({"click", "5"});
            return false;
          }
        }
        return false;
      },
      [&ui] { return ui.Transfer.Preview() != nullptr && ui.Transfer.Preview()->Backup > 0; }, 30,
      "63_restore_preview.png");
  Add(
      "confirming brings the record back",
      [this, &ui] { return ClickWindow(ui.Transfer.Preview(), "Confirm"); },
      [&gm, &ui, saved] {
        return ui.Transfer.Preview() == nullptr &&
               gm.Data.Record().Resources[0] == saved->Resources[0] + 777;
      });
  Add(
      "the record's window closes", [this, &ui] { return ClickWindow(ui._record, "Close"); },
      [&ui] { return ui._record == nullptr; });

  // The achievements the hour of play earned, from the badge button in the village HUD.
  Add(
      "the badge button opens the achievements", [this] { return Click("VillageUI.Achievements"); },
      [&ui, &gm] {
        if (!ui._achievements || !ui._achievements->open) return false;
        const auto& badges = ui._achievements->Badges;
        // The first run is long past: its badge is earned, and a locked one shows its progress.
        const auto& all = Achievements::All();
        size_t earned = 0, locked = all.size();
        for (size_t i = 0; i < all.size(); ++i) {
          if (std::string(all[i].id) == "runs_1") earned = i;
          if (!badges[i].unlocked && locked == all.size()) locked = i;
        }
        return badges.size() == all.size() && badges[earned].unlocked && locked < all.size() &&
               badges[locked].progress.find(" / ") != std::string::npos &&
               gm.Achievements.UnlockedCount() > 0;
      },
      30, "64_achievements.png");
  Add(
      "the achievements close", [this, &ui] { return ClickWindow(ui._achievements, "Close"); },
      [&ui] { return ui._achievements == nullptr; });

  // The statistics: the same counters the console's `stats` prints, a card per building.
  Add(
      "the chart button opens the statistics", [this] { return Click("VillageUI.Statistics"); },
      [&ui, &gm] {
        if (!ui._statistics || !ui._statistics->open) return false;
        const VillageStatistics s = GatherStatistics(gm);
        const auto& w = *ui._statistics;
        return w.Cards.size() == s.buildings.size() && w.Counters.size() == s.counters.size() + 1 &&
               w.Counters[1].second == std::to_string(gm.Data.Record().Runs) &&
               gm.Data.Record().Runs > 0;
      },
      30, "65_statistics.png");
  Add(
      "the statistics close", [this, &ui] { return ClickWindow(ui._statistics, "Close"); },
      [&ui] { return ui._statistics == nullptr; });
}

}  // namespace korvanne::render
