#pragma once
// The player's own copy of the record, to keep or to move to another machine: the record's
// stored text wrapped with a small header (format, game version, export time, a SHA-256 of
// the text), so that a damaged, cut-short or foreign file is recognised before it is applied.
// A copy of the older, bare form (the stored JSON alone) is read as well. A copy may also carry
// the village's history (its own text and checksum); one without it, or with a damaged one,
// still gives its record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/Save.h"
#include "platform/DateTime.h"

namespace korvanne {

class RecordCopy {
 public:
  static constexpr int FormatVersion = 1;
  static constexpr const char* FormatName = "korvanne-record";
  static constexpr size_t MaxBytes = 1024 * 1024;

  enum class Problem {
    None,
    Empty,        // nothing at all
    TooLarge,     // over MaxBytes
    NotACopy,     // not JSON, or JSON that is neither a copy nor a record
    Damaged,      // the text does not match its checksum, or the copy is cut short
    NewerFormat,  // written by a newer game
    NotARecord,   // the record inside is refused by the record's own reading
  };

  // What a copy holds, as the player sees it before applying it.
  struct Preview {
    Save record;
    std::string text;                  // the record's stored text, as it will be stored
    std::optional<DateTime> exported;  // absent in the bare form
    std::string gameVersion;           // absent in the bare form
    // The history's stored text; empty when the copy has none or it does not match its checksum
    // (historyDamaged).
    std::string history;
    bool historyDamaged = false;
    int64_t Revision() const { return record.revision; }
    int PlayerLevel() const { return record.Levels.empty() ? 0 : record.Levels[0]; }
  };

  struct Result {
    std::optional<Preview> preview;
    Problem problem = Problem::None;
    std::string detail;  // for the developer log: which member, which byte
  };

  // The copy of a stored record text.
  static std::string Wrap(const std::string& recordText, DateTime exported,
                          const std::string& gameVersion, const std::string& historyText = {});
  // Reads a copy (wrapped or bare); never throws.
  static Result Read(const std::string& text);
  // The file name a copy made now gets by default: korvanne-record-2026-12-23.json.
  static std::string DefaultFileName(DateTime now);
  // A short English description of a problem, for the console and the log.
  static const char* Describe(Problem p);
};

// Lower-case hex SHA-256 of the bytes.
std::string Sha256Hex(const std::string& bytes);

}  // namespace korvanne
