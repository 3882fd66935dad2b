/*
 * Gives the console its commands for looking at the village's record and for replacing it. Each
 * command checks its words, gets the game from the Console when it runs, writes to the console's
 * output and refuses with a CommandError. The numbers that 'backups' prints are the ones 'restore'
 * takes. 'export' and 'import' share the UI's transfer object and read the raw line instead of the
 * split words; 'import' only opens a preview, and the record changes when that is confirmed.
 */
#include <sstream>

#include "Console.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "kit/Format.h"
#include "progression/Achievements.h"
#include "record/Data.h"
#include "ui/AchievementsUI.h"
#include "ui/Statistics.h"
#include "ui/UI.h"

namespace korvanne {

namespace {

// A file name is the rest of the line after the command, spaces and all; quotes around it
// ("my saves/a b.json") are taken off.
std::string PathArgument(const std::string& line, const std::string& command) {
  // Cuts at the first place the command word occurs, so the line must contain it. From: import "my
  // saves/a b.json", the steps below leave my saves/a b.json.
  std::string rest = line.substr(line.find(command) + command.size());
  const auto first = rest.find_first_not_of(" \t");
  // Nothing but blanks gives an empty name: 'export' passes it on to get the default name, while
  // 'import' refuses it.
  if (first == std::string::npos) return "";
  // A character that is not blank is known to exist, so the second search cannot fail. For two
  // blanks, a.json and one more blank, first is 2, last is 7 and the length is 6.
  rest = rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
  // The size test keeps a single quote mark from counting as both the opening and the closing one.
  // Only one outer pair is removed.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
    rest = rest.substr(1, rest.size() - 2);
  return rest;
}

}  // namespace

// The handlers capture nothing and ask the Console for its game at each run, so they hold no
// reference to a particular game between commands.
void AddRecordCommands(Console& console) {
  console.AddCommand(
      "stats",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: stats");
        GameManager& gm = c.Game();
        if (!gm.Started()) throw CommandError("the game is not started (use 'start')");
        const VillageStatistics s = GatherStatistics(gm);
        // Json is the ordered kind, so keys are printed in the order they are assigned here;
        // moving these lines changes the output.
        Json j;
        // Made an object at once, so that a village without counters prints {} and not null. The
        // buildings array below is started as an array for the same reason.
        Json counters = Json::object();
        for (const auto& [name, value] : s.counters) counters[name] = value;
        j["counters"] = counters;
        j["levels"] = s.levels;
        j["score"] = s.score;
        j["incomePerHour"] = s.incomePerHour;
        Json buildings = Json::array();
        for (const auto& b : s.buildings) {
          Json o;
          o["building"] = BuildingName(b.building);
          o["level"] = b.level;
          o["available"] = b.available;
          o["top"] = b.top;
          // A building without production has neither "perHour" nor "fed", so readers of this
          // output must allow for both keys being absent.
          if (!b.perHour.empty()) {
            o["perHour"] = b.perHour;
            o["fed"] = b.fed;
          }
          // Seconds at this rate; null when the income cannot pay it.
          o["upgradeIn"] = b.upgradeIn >= 0 ? Json(b.upgradeIn) : Json(nullptr);
          buildings.push_back(o);
        }
        j["buildings"] = buildings;
        c.Out() << j.dump() << "\n";
      },
      "the village's statistics as JSON: the record's counters, levels, score, income per hour, "
      "and per building its workers' production per hour and the seconds until its next "
      "upgrade is paid at this rate (null: the income cannot pay it)");
  console.AddCommand(
      "achievements",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: achievements");
        GameManager& gm = c.Game();
        if (!gm.Started()) throw CommandError("the game is not started (use 'start')");
        // What the record reaches now is unlocked now, as the next frame would do.
        gm.Achievements.Update();
        // The index into this list also identifies the achievement in UnlockedAt, AchievementName
        // and AchievementDescription, so the loop must follow the list's own order.
        const auto& all = Achievements::All();
        c.Out() << "achievements " << AchievementsCount(gm) << "\n";
        for (size_t i = 0; i < all.size(); ++i) {
          // Empty while the achievement is locked. A line then reads: id, "locked", progress and
          // target such as 3 / 10, the name and the description.
          const auto at = gm.Achievements.UnlockedAt(i);
          c.Out() << all[i].id << "  " << (at ? "unlocked " + at->ToIso() : std::string("locked"))
                  << "  " << Achievements::Progress(gm.Data.Record(), all[i]) << " / "
                  << all[i].target << "  " << AchievementName(gm, i) << ": "
                  << AchievementDescription(gm, i) << "\n";
        }
      },
      "each achievement: unlocked (and when) or locked, its progress, its name and what it asks");
  console.AddCommand(
      "backups",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: backups");
        auto list = c.Game().Data.Backups();
        if (list.empty()) c.Out() << "(no backups)\n";
        for (const auto& b : list) {
          // The number printed is the backup's own Number, not a count made by this loop, so it
          // can be given to 'restore' as it is.
          c.Out() << b.Number << ". " << b.Time.ToIso() << " save " << b.Revision << " level "
                  << b.PlayerLevel << " resources";
          for (float r : b.Resources) c.Out() << " " << FormatFloat(r);
          // The kind is shown only when it differs from an ordinary save, which keeps the usual
          // lines short.
          if (b.Kind != SaveBackups::SaveKind) c.Out() << " (" << b.Kind << ")";
          c.Out() << "\n";
        }
      },
      "the earlier stored records, newest first: time, save count, player level, resources");
  console.AddCommand(
      "restore",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        int number = 0;
        // The word count is tested first, so w[1] is read only when it exists. A word that does
        // not start with a number gives the usage message.
        if (w.size() != 2 || !(std::istringstream(w[1]) >> number))
          throw CommandError("usage: restore N (see 'backups')");
        std::string error;
        // On failure RestoreBackup leaves the reason in 'error', and that becomes the command's
        // message.
        if (!c.Game().Data.RestoreBackup(number, error)) throw CommandError(error);
        c.Out() << "restored backup " << number << "; saved as save "
                << c.Game().Data.Record().revision << "\n";
      },
      "restore N: takes backup N as the record and saves it (the record it replaces becomes a "
      "backup)");
  console.AddCommand(
      "export",
      [](Console& c, const std::vector<std::string>&, const std::string& line) {
        // The result holds the path really written to, which is worth printing because with an
        // empty argument the caller did not choose it.
        auto written = c.Game().UI_.Transfer.ExportToFile(PathArgument(line, "export"));
        if (!written) throw CommandError("the record was not exported (see 'ui')");
        c.Out() << "exported save " << c.Game().Data.Record().revision << " to " << *written
                << "\n";
      },
      "export [FILE]: saves, then writes the player's own copy of the record to FILE (default: a "
      "dated name in the documents folder); FILE may hold spaces");
  console.AddCommand(
      "import",
      [](Console& c, const std::vector<std::string>&, const std::string& line) {
        const std::string path = PathArgument(line, "import");
        // There is no default file to read, so an empty name stops here, before the UI is
        // involved.
        if (path.empty()) throw CommandError("usage: import FILE");
        // Opens the preview (or the message saying why not); 'press Confirm' applies it.
        if (!c.Game().UI_.Transfer.OfferFile(path))
          throw CommandError("the copy cannot be used (see 'ui')");
      },
      "import FILE: reads a copy of a record and shows it; 'press Confirm' takes it as the "
      "record (the present one becomes a backup); FILE may hold spaces");
  console.AddCommand(
      "notice",
      [](Console& c, const std::vector<std::string>& w, const std::string&) {
        if (w.size() != 1) throw CommandError("usage: notice");
        // Taking the notice also removes it, so it is kept in a local before printing, and a
        // second 'notice' reports nothing unless something new has come up.
        std::string notice = c.Game().Data.TakeNotice();
        c.Out() << (notice.empty() ? "(nothing to tell)" : notice) << "\n";
      },
      "what the game has to tell the player once (a record that could not be read, a save that "
      "failed), then nothing");
}

}  // namespace korvanne
