/*
 * Implements sign-in, cloud saves and leaderboards behind one callback interface: offline, in a
 * shared local directory, and as a test double, with a factory that chooses the service from flags
 * and settings. The methods do their work or decide their result when called, but hand the answer
 * to Later, and it reaches the caller when Poll runs the queue. The local service must be signed
 * in before it serves saves or scores. It keeps one file per saved game and one JSON file for all
 * boards; its writers take a lock on the directory, while readers rely on files being replaced by
 * rename.
 */
#include "platform/GameServices.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include "platform/HttpGameServices.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace korvanne {

namespace fs = std::filesystem;

// The switch has no default, so a compiler that checks enum switches can point out a new status.
// "Unknown" is left for a value outside the enumerators.
const char* SavedGameRequestStatusName(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success:
      return "Success";
    case SavedGameRequestStatus::TimeoutError:
      return "TimeoutError";
    case SavedGameRequestStatus::InternalError:
      return "InternalError";
    case SavedGameRequestStatus::AuthenticationError:
      return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
      return "BadInputError";
    case SavedGameRequestStatus::ConflictError:
      return "ConflictError";
  }
  return "Unknown";
}

// The queue is swapped out before anything runs, so a callback may queue further work without
// disturbing the loop. What it adds waits for the next Poll, which also keeps a callback that
// always asks again from looping here forever.
void GameServicesBase::Poll() {
  std::deque<std::function<void()>> now;
  now.swap(due_);
  for (auto& f : now) f();
}

// --- offline --------------------------------------------------------------------------------

void OfflineGameServices::Authenticate(AuthDone done) {
  // Even a certain refusal goes through Later, so callers see the same order of events as with a
  // working service: the call returns first, the answer follows from Poll.
  Later([done = std::move(done)] {
    if (done) done(false);
  });
}

// Answers as the other services do when nobody is signed in, so the game needs no special case for
// being offline.
void OfflineGameServices::OpenWithAutomaticConflictResolution(const std::string&, DataSource,
                                                              ConflictResolutionStrategy,
                                                              OpenDone done) {
  Later([done = std::move(done)] {
    if (done) done(SavedGameRequestStatus::AuthenticationError, std::nullopt);
  });
}

void OfflineGameServices::ReadBinaryData(const SavedGameMetadata&, ReadDone done) {
  Later([done = std::move(done)] {
    if (done) done(SavedGameRequestStatus::AuthenticationError, {});
  });
}

void OfflineGameServices::CommitUpdate(const SavedGameMetadata&, const SavedGameMetadataUpdate&,
                                       std::vector<uint8_t>, CommitDone done) {
  Later([done = std::move(done)] {
    if (done) done(SavedGameRequestStatus::AuthenticationError, std::nullopt);
  });
}

void OfflineGameServices::LoadScores(const ScorePageRequest&, ScoresDone done) {
  Later([done = std::move(done)] {
    if (done) done(false, {});
  });
}

void OfflineGameServices::ReportScore(int64_t, const std::string&, const std::string&,
                                      ReportDone done) {
  Later([done = std::move(done)] {
    if (done) done(false);
  });
}

// --- local directory ------------------------------------------------------------------------

namespace {

using json = nlohmann::json;

// Saved-game names are chosen by the game, but a name is still never allowed to leave saves/.
bool SafeName(const std::string& name) {
  // Neither a dot nor a slash is in the allowed set, so "..", an absolute path or a hidden file
  // cannot be formed. PlayerFolder relies on the limit of 64 as well.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Refuses control characters only: bytes from 0x80 up pass, so UTF-8 text does too, but its
// validity is not checked. Empty text passes, and callers that need some must test for it.
bool PrintableText(const std::string& s, size_t maxBytes) {
  if (s.size() > maxBytes) return false;
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Checks the shape 0000-00-00, not the calendar: "2024-99-99" passes. The fixed width with leading
// zeros is what lets days be compared as plain strings elsewhere, as "2024-03-09" < "2024-03-10".
bool IsDay(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// One writer at a time across processes sharing the directory. The lock file is opened
// without following a link, so a planted symlink cannot send it out of the directory.
class DirectoryLock {
 public:
  // Waits until the present holder lets go, so Held() is false only when the lock file cannot be
  // opened or locked. The lock ends with this object's scope.
  explicit DirectoryLock(const std::string& dir) : lock_(dir + "/.lock", true) {}
  bool Held() const { return lock_.Held(); }
  const std::string& Error() const { return lock_.Error(); }

 private:
  FileLock lock_;
};

// Temporary file beside the target, written and flushed, then renamed over it: a reader sees
// the old file or the new one, never half of one.
bool AtomicWrite(const std::string& path, const void* data, size_t size, std::string& error) {
  // The process id separates processes and the counter separates writes within one, so two writes
  // to the same target do not share a temporary file.
  static int counter = 0;
  std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
  // O_EXCL makes the open fail if anything has this name, a link included, so nothing already
  // there is written into.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    // Left by a crashed process that had our pid: the name is ours, the file is not.
    ::unlink(tmp.c_str());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  // write may take only part of the data; p and left move on together until nothing remains.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot flush " + tmp + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself must survive a crash too.
  int dfd = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing the directory is best effort. The new file is already in place, so a failure here
  // does not turn the result into an error.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// The version is the file's modification time in clock ticks, and 0 when there is no file or it
// cannot be asked. A saved game that was never written therefore opens with version 0.
int64_t VersionOf(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

// Best first; equal scores by player id so every profile sees the same order.
void SortRows(std::vector<LocalGameServices::BoardRow>& rows) {
  // The order also decides who is cut from a full day in KeepBestPerDay, so the tie rule must not
  // depend on the order of rows in the file.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a.Score != b.Score) return a.Score > b.Score;
    return a.Player < b.Player;
  });
}

// Needs rows sorted by SortRows, since only neighbours are compared. One entry is pushed per row,
// so out.back() is the row before: scores 90, 80, 80, 70 give the third row the second's rank 2,
// and the fourth gets 4 from its position.
std::vector<ScoreEntry> Ranked(const std::vector<LocalGameServices::BoardRow>& rows) {
  std::vector<ScoreEntry> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // Equal scores share a rank (1, 2, 2, 4).
    int rank =
        (i > 0 && rows[i].Score == rows[i - 1].Score) ? out.back().Rank : static_cast<int>(i) + 1;
    out.push_back({rows[i].Player, rows[i].Score, rank, rows[i].Metadata});
  }
  return out;
}

// The first ten characters of the ISO text are the date, the form IsDay accepts and the board rows
// store.
std::string DayOf(DateTime t) {
  return t.ToIso().substr(0, 10);
}

}  // namespace

// Nothing is checked or created here; Authenticate does both, so a bad directory or id shows up as
// a failed sign-in.
LocalGameServices::LocalGameServices(std::string directory, std::string playerName,
                                     std::string playerId, IClock& clock, Log& log)
    : dir_(std::move(directory)),
      playerName_(std::move(playerName)),
      playerId_(std::move(playerId)),
      clock_(clock),
      log_(log) {}

std::string LocalGameServices::PlayerFolder() const {
  // A saved game belongs to its player: each id has a folder of its own. An id that is not a
  // plain name is hashed, so it can neither leave saves/ nor outgrow a file name.
  if (SafeName(playerId_)) return dir_ + "/saves/" + playerId_;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // SHA-256 gives 32 bytes, so the name is "id-" and 64 hex digits, 67 characters. That is longer
  // than SafeName allows, so no plain id can land in a hashed id's folder.
  EVP_Digest(playerId_.data(), playerId_.size(), digest, &size, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string name = "id-";
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    name += hex[digest[i] >> 4];
    name += hex[digest[i] & 15];
  }
  return dir_ + "/saves/" + name;
}

// Joins the name unchecked; callers must have passed it through SafeName first.
std::string LocalGameServices::SavedGamePath(const std::string& filename) const {
  return PlayerFolder() + "/" + filename;
}

// One file holds the boards of all players sharing the directory, so a change must read, edit and
// rewrite it under the DirectoryLock.
std::string LocalGameServices::BoardFilePath() const {
  return dir_ + "/leaderboards.json";
}

std::string LocalGameServices::Today() const {
  return DayOf(clock_.UtcNow());
}

// Checks run at once and the first one that fails gives the logged reason, but signedIn_ changes
// only when Poll delivers the answer. Until then the other methods still go by the old state. A
// later failed attempt also signs the player out.
void LocalGameServices::Authenticate(AuthDone done) {
  std::string why;
  if (dir_.empty()) {
    why = "no cloud directory is set";
  } else if (playerId_.empty()) {
    why = "no player id is set (--player-id or the setting GameServices.PlayerId)";
  } else if (!PrintableText(playerId_, 128)) {
    why = "the player id must be 1 to 128 printable bytes";
  } else if (!PrintableText(playerName_, 256)) {
    why = "the player name must be at most 256 printable bytes";
  } else {
    std::error_code ec;
    // An existing folder is no error. Creating it here matters to the writers: neither the lock
    // file nor a temporary file would create a missing directory.
    fs::create_directories(PlayerFolder(), ec);
    if (ec) why = "cannot create " + PlayerFolder() + ": " + ec.message();
  }
  bool ok = why.empty();
  if (!ok) log_.Error("Sign-in failed: " + why);
  Later([this, ok, done = std::move(done)] {
    signedIn_ = ok;
    if (done) done(ok);
  });
}

// The data source and the conflict strategy are ignored. A name with no file yet opens
// successfully, so a first save can go through the same open and commit as later ones.
void LocalGameServices::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource,
                                                            ConflictResolutionStrategy,
                                                            OpenDone done) {
  // One file per name: every read is from the directory itself, and the newest rename is the
  // most recently saved version by construction.
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  std::optional<SavedGameMetadata> descriptor;
  if (!signedIn_)
    status = SavedGameRequestStatus::AuthenticationError;
  else if (!SafeName(filename))
    status = SavedGameRequestStatus::BadInputError;
  else
    descriptor = SavedGameMetadata{filename, VersionOf(SavedGamePath(filename))};
  Later([status, descriptor, done = std::move(done)] {
    if (done) done(status, descriptor);
  });
}

// Keeps "nothing saved yet" apart from "cannot be read": a missing file is a success with zero
// bytes, while a file that is too large, not regular or unreadable is an error. Reporting the
// second as empty would make a stored game look like a fresh start.
void LocalGameServices::ReadBinaryData(const SavedGameMetadata& descriptor, ReadDone done) {
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  std::vector<uint8_t> bytes;
  if (!signedIn_) {
    status = SavedGameRequestStatus::AuthenticationError;
  } else if (!SafeName(descriptor.Filename)) {
    status = SavedGameRequestStatus::BadInputError;
  } else {
    std::string path = SavedGamePath(descriptor.Filename);
    std::string error;
    bool missing = false;
    auto text = ReadRegularFile(path, MaxSavedGameBytes, error, &missing);
    if (text) {
      bytes.assign(text->begin(), text->end());
    } else if (!missing) {
      log_.Error("Saved game not read: " + error);
      status = SavedGameRequestStatus::BadInputError;
    }
    // No file yet: an empty saved game, zero bytes.
  }
  // The lambda is mutable so that the bytes can be moved on to the caller instead of copied; each
  // queued answer runs once.
  Later([status, bytes = std::move(bytes), done = std::move(done)]() mutable {
    if (done) done(status, std::move(bytes));
  });
}

// The size limit is the one ReadBinaryData reads with, so a saved game accepted here is not too
// large to be read back. The descriptor's version is not compared with the file: the last commit
// wins.
void LocalGameServices::CommitUpdate(const SavedGameMetadata& descriptor,
                                     const SavedGameMetadataUpdate&, std::vector<uint8_t> bytes,
                                     CommitDone done) {
  SavedGameRequestStatus status = SavedGameRequestStatus::Success;
  std::optional<SavedGameMetadata> next;
  if (!signedIn_) {
    status = SavedGameRequestStatus::AuthenticationError;
  } else if (!SafeName(descriptor.Filename) || bytes.size() > MaxSavedGameBytes) {
    status = SavedGameRequestStatus::BadInputError;
  } else {
    std::string path = SavedGamePath(descriptor.Filename);
    std::string error;
    // Held to the end of this branch, so the version taken after the write belongs to this write
    // and not to that of another process using the lock.
    DirectoryLock lock(dir_);
    if (!lock.Held()) {
      log_.Error("Saved game not written: cannot lock " + dir_);
      status = SavedGameRequestStatus::InternalError;
    } else if (!AtomicWrite(path, bytes.data(), bytes.size(), error)) {
      log_.Error("Saved game not written: " + error);
      status = SavedGameRequestStatus::InternalError;
    } else {
      next = SavedGameMetadata{descriptor.Filename, VersionOf(path)};
    }
  }
  Later([status, next, done = std::move(done)] {
    if (done) done(status, next);
  });
}

// There are three outcomes to tell apart. No file gives empty boards; a file that cannot be read
// gives nullopt with damaged false, and must be left alone; a file that was read but is not a
// board file gives nullopt with damaged true, which lets ReportScore move it aside. Bad entries
// inside a sound file are only skipped and counted.
std::optional<LocalGameServices::Boards> LocalGameServices::ReadBoards(bool* damaged) {
  if (damaged) *damaged = false;
  Boards boards;
  std::string path = BoardFilePath();
  std::string error;
  bool missing = false;
  auto text = ReadRegularFile(path, MaxBoardFileBytes, error, &missing);
  if (!text) {
    if (missing) return boards;
    // Too large, a pipe, unreadable: other players' entries may be in it, so it stays.
    log_.Error("Leaderboard file not read: " + error);
    return std::nullopt;
  }
  // A damaged byte costs only the entry it is in: it reads as U+FFFD, which no entry may hold.
  if (!IsValidUtf8(*text)) text = ValidUtf8(*text);
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches together with JSON of the wrong shape.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("boards") || !j["boards"].is_object()) {
    log_.Error("Leaderboard file " + path + " is not a leaderboard file");
    if (damaged) *damaged = true;
    return std::nullopt;
  }
  size_t skipped = 0;
  auto mended = [](const std::string& t) { return t.find("\xEF\xBF\xBD") != std::string::npos; };
  for (auto& [id, rows] : j["boards"].items()) {
    // A board that is not an array, or whose id was damaged, counts as one skipped entry however
    // many rows it has.
    if (!rows.is_array() || mended(id)) {
      ++skipped;
      continue;
    }
    auto& out = boards[id];
    // Each player may have one row per day on a board. The first good one in the file is kept and
    // later ones are skipped; ReportScore relies on this when it looks for today's row.
    std::set<std::pair<std::string, std::string>> seen;
    for (auto& r : rows) {
      auto str = [&](const char* k) { return r.contains(k) && r[k].is_string(); };
      // The parser stores non-negative integers as unsigned, so 9223372036854775808, one above
      // INT64_MAX, would turn negative when read as int64_t and is refused. A score written as
      // 12.0 is not an integer and is refused too. Metadata may be absent or null.
      if (!r.is_object() || !str("player") || !str("day") || !r.contains("score") ||
          !r["score"].is_number_integer() ||
          (r["score"].is_number_unsigned() && r["score"].get<uint64_t>() > INT64_MAX) ||
          (r.contains("metadata") && !r["metadata"].is_string() && !r["metadata"].is_null())) {
        ++skipped;
        continue;
      }
      BoardRow row{r["player"].get<std::string>(), r["day"].get<std::string>(),
                   r["score"].get<int64_t>(), std::nullopt};
      // Damaged metadata costs the whole row, unlike metadata that is merely too long, which is
      // dropped while the score stays.
      bool damagedMetadata = r.contains("metadata") && r["metadata"].is_string() &&
                             mended(r["metadata"].get_ref<const std::string&>());
      // The insert into seen stands last in the chain, so a row refused for another reason does
      // not claim its player and day and block a good row after it.
      if (!PrintableText(row.Player, 128) || row.Player.empty() || mended(row.Player) ||
          damagedMetadata || !IsDay(row.Day) || !seen.insert({row.Player, row.Day}).second) {
        ++skipped;
        continue;
      }
      if (r.contains("metadata") && r["metadata"].is_string()) {
        auto m = r["metadata"].get<std::string>();
        // An absurdly long string is kept out; the score stays.
        if (m.size() <= MaxMetadataChars) row.Metadata = std::move(m);
      }
      out.push_back(std::move(row));
    }
  }
  if (skipped > 0)
    log_.Error("Leaderboard file " + path + ": " + std::to_string(skipped) +
               " bad entries skipped");
  return boards;
}

// Rewrites the whole file, so the caller must hold the DirectoryLock from before its ReadBoards;
// otherwise a score written in between would be lost. Entries that ReadBoards skipped are not in
// boards and leave the file with this write.
bool LocalGameServices::WriteBoards(const Boards& boards) {
  json j;
  j["boards"] = json::object();
  for (const auto& [id, rows] : boards) {
    json a = json::array();
    for (const auto& r : rows) {
      json o = {{"player", r.Player}, {"day", r.Day}, {"score", r.Score}};
      if (r.Metadata) o["metadata"] = *r.Metadata;
      a.push_back(std::move(o));
    }
    j["boards"][id] = std::move(a);
  }
  // By default dump throws on invalid UTF-8; with replace it writes U+FFFD for the bad byte, and
  // one odd string cannot stop the others from being saved.
  std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string error;
  if (!AtomicWrite(BoardFilePath(), text.data(), text.size(), error)) {
    log_.Error("Leaderboard not written: " + error);
    return false;
  }
  return true;
}

// A read, change and write of the whole board file under one lock, which is held until the new
// file is in place. The answer is true when the file was written, even if the score was lower than
// the day's best and changed nothing.
void LocalGameServices::ReportScore(int64_t score, const std::string& boardId,
                                    const std::string& metadata, ReportDone done) {
  bool ok = false;
  if (signedIn_ && !boardId.empty()) {
    DirectoryLock lock(dir_);
    bool damaged = false;
    // Without the lock nothing is read, so boards stays empty and the report fails without
    // touching the file.
    std::optional<Boards> boards = lock.Held() ? ReadBoards(&damaged) : std::nullopt;
    if (lock.Held() && !boards && damaged) {
      // Keep the broken file for a look, and start a fresh one.
      std::string aside = BoardFilePath() + ".broken." +
                          std::to_string(static_cast<int64_t>(clock_.UtcNow().ToUnixSeconds()));
      std::error_code ec;
      // Still under the lock, so no other reporting process can put a good file there in the
      // meantime. If the rename fails, boards stays unset and the report fails rather than
      // overwrite the broken file.
      fs::rename(BoardFilePath(), aside, ec);
      if (!ec) {
        log_.Error("Leaderboard file moved aside to " + aside);
        boards = Boards{};
      }
    }
    if (boards) {
      std::string today = Today();
      // The oldest day itself is kept: if KeptDays were 7 and today the 10th, rows of the 3rd
      // would stay and those of the 2nd would go. Only the reported board is pruned.
      std::string oldest = DayOf(clock_.UtcNow().AddSeconds(-KeptDays * 86400.0));
      auto& rows = (*boards)[boardId];
      std::erase_if(rows, [&](const BoardRow& r) { return r.Day < oldest; });
      auto it = std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) {
        return r.Player == playerId_ && r.Day == today;
      });
      std::optional<std::string> meta;
      // Metadata over the limit is left out, but the score still counts.
      if (metadata.size() <= MaxMetadataChars) meta = metadata;
      if (it == rows.end()) {
        rows.push_back({playerId_, today, score, meta});
      } else if (score >= it->Score) {
        // The day's best stays; an equal score takes the newer metadata (a changed name).
        it->Score = score;
        it->Metadata = meta;
      }
      // Runs after the last use of the iterator, because it rebuilds rows. On a full day it may
      // drop the row just added, and the report still counts as done.
      KeepBestPerDay(rows);
      ok = WriteBoards(*boards);
    }
  }
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

// Groups rows by day and cuts each day to its best MaxEntriesPerDay, so a busy day cannot push out
// another day's scores. The result is ordered by day, oldest first, and best first within a day,
// because the map walks its keys in order.
void LocalGameServices::KeepBestPerDay(std::vector<BoardRow>& rows) {
  std::map<std::string, std::vector<BoardRow>> days;
  for (auto& r : rows) days[r.Day].push_back(std::move(r));
  rows.clear();
  for (auto& [day, list] : days) {
    SortRows(list);
    if (list.size() > MaxEntriesPerDay) list.resize(MaxEntriesPerDay);
    for (auto& r : list) rows.push_back(std::move(r));
  }
}

// An empty day means today. An unknown board or a day without scores gives an empty list; nullopt
// is kept for a board file that could not be read. Neither sign-in nor the lock is needed, since a
// rename always leaves a whole file to read.
std::optional<std::vector<ScoreEntry>> LocalGameServices::DayEntries(const std::string& boardId,
                                                                     const std::string& day) {
  auto boards = ReadBoards();
  if (!boards) return std::nullopt;
  std::string d = day.empty() ? Today() : day;
  std::vector<BoardRow> rows;
  if (auto it = boards->find(boardId); it != boards->end())
    for (const auto& r : it->second)
      if (r.Day == d) rows.push_back(r);
  SortRows(rows);
  return Ranked(rows);
}

// Filters the board by days, reduces it to one row per player, ranks the whole result and only
// then cuts out the page, so ranks are those of the full board. A readable file with no matching
// scores is a success with an empty page.
void LocalGameServices::LoadScores(const ScorePageRequest& request, ScoresDone done) {
  bool ok = false;
  std::vector<ScoreEntry> page;
  if (signedIn_ && request.RowCount > 0) {
    if (auto boards = ReadBoards()) {
      ok = true;
      std::vector<BoardRow> rows;
      std::string today = Today();
      // Any span other than weekly or all-time stays at today alone. Weekly goes back six days,
      // which makes seven with today: on 2024-03-09 it starts at 2024-03-03. The all-time start
      // sorts before every real day.
      std::string from = today;
      if (request.TimeSpan == LeaderboardTimeSpan::Weekly)
        from = DayOf(clock_.UtcNow().AddSeconds(-6 * 86400.0));
      else if (request.TimeSpan == LeaderboardTimeSpan::AllTime)
        from = "0000-00-00";
      // Each player's best over the span; there are no friends here, so the social
      // collection is the public one.
      std::map<std::string, BoardRow> best;
      if (auto it = boards->find(request.BoardId); it != boards->end()) {
        for (const auto& r : it->second) {
          // Days after today are left out too; a process whose clock runs ahead may have written
          // them.
          if (r.Day < from || r.Day > today) continue;
          // try_emplace leaves r untouched if the player already has a row, so the comparison
          // below decides. A tie keeps the row met first.
          auto [at, inserted] = best.try_emplace(r.Player, r);
          if (!inserted && r.Score > at->second.Score) at->second = r;
        }
      }
      for (auto& [_, r] : best) rows.push_back(std::move(r));
      SortRows(rows);
      auto ranked = Ranked(rows);
      // At most 25 rows and never more than there are: asking for 100 gives 25 on a board of 30
      // and 7 on a board of 7. RowCount is positive here, so the cast cannot wrap.
      size_t count =
          std::min<size_t>(static_cast<size_t>(std::min(request.RowCount, 25)), ranked.size());
      size_t start = 0;
      if (request.Start == LeaderboardStart::PlayerCentered) {
        auto me = std::find_if(ranked.begin(), ranked.end(),
                               [&](const ScoreEntry& e) { return e.UserId == playerId_; });
        // Without a score of the player today, the page is the top of the board.
        if (me != ranked.end()) {
          // Puts the player in the middle, then shifts the page to stay within the board. With 30
          // rows and a count of 25, half is 12: index 14 starts at 2, index 3 starts at 0, and
          // index 20 would start at 8 but is held to 5 so that the page stays full. The
          // subtraction cannot wrap, as count is at most the number of rows.
          size_t at = static_cast<size_t>(me - ranked.begin());
          size_t half = count / 2;
          start = at > half ? at - half : 0;
          start = std::min(start, ranked.size() - count);
        }
      }
      page.assign(ranked.begin() + static_cast<std::ptrdiff_t>(start),
                  ranked.begin() + static_cast<std::ptrdiff_t>(start + count));
    }
  }
  Later([ok, page = std::move(page), done = std::move(done)]() mutable {
    if (done) done(ok, std::move(page));
  });
}

// --- test double ----------------------------------------------------------------------------

void FakeGameServices::Authenticate(AuthDone done) {
  // SignInSucceeds is read when Poll delivers the answer, not at the call, so a test may still
  // change it in between.
  Later([this, done = std::move(done)] {
    signedIn_ = SignInSucceeds;
    if (done) done(signedIn_);
  });
}

void FakeGameServices::OpenWithAutomaticConflictResolution(const std::string& filename,
                                                           DataSource source,
                                                           ConflictResolutionStrategy strategy,
                                                           OpenDone done) {
  // The call is recorded before its outcome is decided, so refused opens are counted as well.
  ++Opens;
  OpenedNames.push_back(filename);
  LastSource = source;
  LastStrategy = strategy;
  // Being signed out overrides the status the test has set, as it does in the local service.
  auto status = signedIn_ ? OpenStatus : SavedGameRequestStatus::AuthenticationError;
  std::optional<SavedGameMetadata> d;
  if (status == SavedGameRequestStatus::Success) d = SavedGameMetadata{filename, version_};
  Later([status, d, done = std::move(done)] {
    if (done) done(status, d);
  });
}

void FakeGameServices::ReadBinaryData(const SavedGameMetadata&, ReadDone done) {
  ++Reads;
  auto status = signedIn_ ? ReadStatus : SavedGameRequestStatus::AuthenticationError;
  // Stored is copied at the time of the call, so a commit made before the next Poll does not
  // change this answer. The bytes are passed along even with an error status.
  Later([status, bytes = Stored, done = std::move(done)]() mutable {
    if (done) done(status, std::move(bytes));
  });
}

void FakeGameServices::CommitUpdate(const SavedGameMetadata& descriptor,
                                    const SavedGameMetadataUpdate&, std::vector<uint8_t> bytes,
                                    CommitDone done) {
  // A copy, because bytes is moved into Stored below. Refused commits are recorded too; only
  // successful ones change Stored and raise the version.
  Commits.push_back(bytes);
  auto status = signedIn_ ? CommitStatus : SavedGameRequestStatus::AuthenticationError;
  std::optional<SavedGameMetadata> d;
  if (status == SavedGameRequestStatus::Success) {
    Stored = std::move(bytes);
    d = SavedGameMetadata{descriptor.Filename, ++version_};
  }
  Later([status, d, done = std::move(done)] {
    if (done) done(status, d);
  });
}

void FakeGameServices::LoadScores(const ScorePageRequest& request, ScoresDone done) {
  Loads.push_back(request);
  bool ok = signedIn_ && LoadSucceeds;
  Later([ok, page = ok ? Page : std::vector<ScoreEntry>{}, done = std::move(done)]() mutable {
    if (done) done(ok, std::move(page));
  });
}

void FakeGameServices::ReportScore(int64_t score, const std::string& boardId,
                                   const std::string& metadata, ReportDone done) {
  // Notes whether the player was signed in at the time of the call, so a test can tell a report
  // made too early from one the service refused.
  Reports.push_back({score, boardId, metadata, signedIn_});
  bool ok = signedIn_ && ReportSucceeds;
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

// --- configuration --------------------------------------------------------------------------

GameServicesConfig GameServicesConfigFrom(const BuildSettings* settings,
                                          const std::map<std::string, std::string>& flags) {
  // A flag that is present wins even when its value is empty, so an empty flag can switch off what
  // the settings file sets. Without settings the fallback is empty text.
  auto pick = [&](const char* flag, const char* setting) {
    if (auto it = flags.find(flag); it != flags.end()) return it->second;
    return settings ? settings->Get(setting, "") : std::string();
  };
  // The values are matched to the fields by position, so this order must follow that of
  // GameServicesConfig.
  return {pick("services", "GameServices.Url"), pick("ca-file", "GameServices.CaFile"),
          pick("cloud-dir", "GameServices.CloudDir"),
          pick("player-name", "GameServices.PlayerName"),
          pick("player-id", "GameServices.PlayerId")};
}

// A service URL comes first, then a cloud directory, then offline play. The online service needs
// preferences; with a URL but no prefs the choice falls through to the other two.
std::unique_ptr<IGameServices> CreateGameServices(const GameServicesConfig& config, IClock& clock,
                                                  Log& log, IPreferences* prefs) {
  std::string url = config.Url;
#ifdef __EMSCRIPTEN__
  // The page's own server is the service (korvanne-services --web serves both).
  if (url.empty()) {
    // Yields an empty string where there is no page or it was not loaded over http or https, such
    // as under node, and the choice then goes on without a URL. The text is copied at once,
    // because emscripten may reuse the buffer on the next such call.
    const char* origin = emscripten_run_script_string(
        "typeof location !== 'undefined' && /^https?:$/.test(location.protocol) ? "
        "location.origin : ''");
    url = origin ? origin : "";
  }
#endif
  if (!url.empty() && prefs) {
    HttpGameServices::Options options;
    options.Url = url;
    options.CaFile = config.CaFile;
    auto online = std::make_unique<HttpGameServices>(options, *prefs, log);
    // --player-name chooses the name rivals see, as the console's 'services name' does.
    if (!config.PlayerName.empty() && !online->SetPlayerName(config.PlayerName))
      log.Error("The player name must be 1 to 32 characters of valid UTF-8; keeping \"" +
                EscapeInvalidUtf8(online->StoredName()) + "\"");
    // Returned even if the name was refused: a bad name is logged and does not cost the player the
    // online service.
    return online;
  }
  if (config.CloudDir.empty()) return std::make_unique<OfflineGameServices>();
  return std::make_unique<LocalGameServices>(config.CloudDir, config.PlayerName, config.PlayerId,
                                             clock, log);
}

}  // namespace korvanne
