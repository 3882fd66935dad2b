/*
 * Stores settings, each an int or a string under a key, in memory or in an SQLite table.
 * SqlitePreferences opens and checks its database in the constructor; a damaged one is moved aside
 * and a new one begun, while one that cannot be used now is left alone. After a failure db_ is
 * null, reads find nothing and writes report or skip. Get, Set, Delete and Apply share three
 * prepared statements, which must be reset between uses. BeginBatch and EndBatch gather writes
 * into one transaction, and Apply makes its changes all or nothing, inside a batch or outside.
 */
#include "platform/Preferences.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace korvanne {

int IPreferences::GetInt(const std::string& key, int def) const {
  auto v = Get(key);
  // A value of the other type counts as absent: the string "5" is not converted and def is
  // returned.
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return def;
}

std::string IPreferences::GetString(const std::string& key, const std::string& def) const {
  auto v = Get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return def;
}

std::optional<PrefValue> MemoryPreferences::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryPreferences::Set(const std::string& key, const PrefValue& value) {
  if (FailWrites) return false;
  values_[key] = value;
  return true;
}

bool MemoryPreferences::Apply(const std::vector<PrefChange>& changes) {
  // Tested before the loop, so a simulated failure leaves the values untouched.
  if (FailWrites) return false;
  for (const auto& c : changes) {
    if (c.value)
      values_[c.key] = *c.value;
    else
      values_.erase(c.key);
  }
  return true;
}

struct SqlitePreferences::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  // Finalizing a null statement does nothing, so this also works when Open failed partway through
  // preparing them.
  ~Statements() {
    sqlite3_finalize(get);
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
  }
};

namespace fs = std::filesystem;

// Renames a group of files under one shared number and returns the new base name, or an empty
// string with the reason in error. With the infix ".corrupt-", p.db and p.db-wal become
// p.db.corrupt-1 and p.db.corrupt-1-wal, so SQLite still finds the journal by its name. The caller
// must pass error empty, because its contents are what tells a failure from a clash.
std::string MoveAside(const std::string& path, const std::string& infix,
                      const std::vector<std::string>& suffixes, std::string& error) {
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path + infix + std::to_string(n);
    bool free = true;
    for (const auto& suffix : suffixes) {
      struct stat st;
      // lstat also sees a link that points nowhere. A failure other than "no such file" counts as
      // taken, since the name may exist.
      if (::lstat((aside + suffix).c_str(), &st) == 0 || errno != ENOENT) free = false;
    }
    if (!free) continue;
    // link() never replaces a file: a name taken since the look above fails here and the
    // next number is tried.
    bool clash = false;
    std::vector<std::string> linked;
    for (const auto& suffix : suffixes) {
      struct stat st;
      // A file of the group that is not there, such as a journal SQLite already removed, is
      // skipped.
      if (::lstat((path + suffix).c_str(), &st) != 0) continue;
      if (::link((path + suffix).c_str(), (aside + suffix).c_str()) != 0) {
        if (errno == EEXIST) {
          clash = true;
        } else {
          error = "cannot move " + path + suffix + " aside: " + std::strerror(errno);
        }
        break;
      }
      linked.push_back(suffix);
    }
    if (clash || !error.empty()) {
      // Removes only the new names made in this round; the originals have not been touched yet.
      for (const auto& suffix : linked) ::unlink((aside + suffix).c_str());
      if (!error.empty()) return "";
      continue;
    }
    // The old names go only after every link is made, so a crash in between leaves the data
    // reachable under at least one name.
    for (const auto& suffix : linked) ::unlink((path + suffix).c_str());
    return aside;
  }
  error = "no free name to move " + path + " aside";
  return "";
}

SqlitePreferences::SqlitePreferences(const std::string& path, Log& log)
    : SqlitePreferences(path, log, Options{}) {}

SqlitePreferences::SqlitePreferences(const std::string& path, Log& log, Options options)
    : path_(path), log_(log), options_(options) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  OpenResult r = Open(error);
  if (r == OpenResult::Ok) return;
  // Even a failed open can leave a handle behind, and SQLite must let go of the files before they
  // are moved.
  Close();
  if (r == OpenResult::Unavailable) {
    // A lock held by another process or a file without write access may pass, so the data is not
    // moved. This object then works without a database.
    failure_ = "the preferences database " + path + " cannot be used now (" + error + ")";
    log_.Error("Preferences: " + failure_ + "; it is left as it is");
    return;
  }
  // Keep the player's data: the database and its journal files go aside, never deleted.
  std::string moveError;
  movedAside_ = MoveAside(path, ".corrupt-", {"", "-wal", "-shm"}, moveError);
  if (movedAside_.empty()) {
    failure_ = "the preferences database " + path + " is damaged (" + error +
               ") and could not be moved aside (" + moveError + ")";
    log_.Error("Preferences: " + failure_);
    return;
  }
  log_.Error("Preferences database " + path + " could not be opened (" + error +
             "); moved aside to " + movedAside_ + ", starting with empty preferences");
  std::string again;
  // The path is free now, so this creates a new database. A second failure of either kind is
  // final: nothing more is moved.
  if (Open(again) != OpenResult::Ok) {
    Close();
    failure_ = "the preferences database " + path + " could not be created (" + again + ")";
    log_.Error("Preferences: " + failure_);
  }
}

SqlitePreferences::~SqlitePreferences() {
  // A batch still open keeps its writes.
  if (db_ && batchOpen_ && !sqlite3_get_autocommit(db_)) Exec("COMMIT");
  Close();
}

void SqlitePreferences::Close() {
  // The statements go first, because sqlite3_close refuses to close a connection that still has
  // unfinalized ones. Calling Close twice does no harm.
  st_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

namespace {
// Only SQLite's own word that the file is damaged moves it aside; anything else may pass.
bool IsDamage(int code) {
  // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
}  // namespace

// Leaves db_ open on failure, so that the caller can still act on the result; the constructor
// calls Close afterwards. Corrupt leads to moving the file, so a doubtful case must be
// Unavailable.
SqlitePreferences::OpenResult SqlitePreferences::Open(std::string& error) {
  auto fail = [&](int code) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  };
  // A database made here holds nothing yet: it is set up without waiting for the disk, and
  // made durable once at the end.
  struct stat before {};
  // An empty file counts as new too, since it holds no data to lose.
  const bool fresh = ::stat(path_.c_str(), &before) != 0 || before.st_size == 0;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           options_.vfs);
  if (rc != SQLITE_OK) return fail(db_ ? sqlite3_extended_errcode(db_) : rc);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite falls back to opening read-only when the system denies writing, and reports success all
  // the same.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "the database file cannot be written";
    return OpenResult::Unavailable;
  }
  // Set before the first query, so that the check below already waits for a lock held elsewhere.
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // quick_check reads every page: a damaged file is caught here, not in the middle of play.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  // A sound database gives a single row "ok"; otherwise the rows describe the damage. A step that
  // yields no row because of an error is judged by its code below, so a lock is not taken for
  // damage.
  bool ok = rc == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  if (!ok) {
    error = "integrity check failed";
    return OpenResult::Corrupt;
  }
  const char* create =
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue "
      "TEXT) WITHOUT ROWID";
  // The synchronous setting comes first because the switch to WAL and the creation of the table
  // already write under it.
  for (const char* sql : {fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL",
                          "PRAGMA journal_mode=WAL", create}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (fresh) {
    // The file itself once; the log's first commit syncs it and the directory. A crash before
    // that leaves a database with nothing in it.
    sqlite3_file* file = nullptr;
    rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc == SQLITE_OK && file && file->pMethods)
      rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    if (rc != SQLITE_OK) return fail(rc);
    // OFF was only for the setup; from here on commits wait for the disk.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // journal_mode answers with the mode it got: anything but WAL means it could not switch
  // (a read-only directory cannot hold the WAL files).
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW) {
    std::string m = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    if (m != "wal") {
      sqlite3_finalize(mode);
      error = "the database cannot be written here (journal mode " + m + ")";
      return OpenResult::Unavailable;
    }
  }
  // Also reached when the prepare failed and mode is null, which is allowed.
  sqlite3_finalize(mode);
  st_ = std::make_unique<Statements>();
  // The upsert overwrites both value columns, so a key that changes from int to string does not
  // keep its old number.
  for (auto [sql, out] : {std::pair{"SELECT ivalue, svalue FROM prefs WHERE key = ?1", &st_->get},
                          std::pair{"INSERT INTO prefs (key, ivalue, svalue) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT(key) DO UPDATE SET ivalue = ?2, svalue = ?3",
                                    &st_->upsert},
                          std::pair{"DELETE FROM prefs WHERE key = ?1", &st_->remove}}) {
    rc = sqlite3_prepare_v2(db_, sql, -1, out, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return OpenResult::Ok;
}

std::optional<PrefValue> SqlitePreferences::Get(const std::string& key) const {
  // Without a database each key looks absent, so GetInt and GetString return their defaults.
  if (!db_) return std::nullopt;
  sqlite3_stmt* s = st_->get;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<PrefValue> out;
  if (sqlite3_step(s) == SQLITE_ROW) {
    // The type is not stored separately: a non-null svalue means a string, otherwise ivalue holds
    // the int. Set keeps this true by writing null to the other column.
    if (sqlite3_column_type(s, 1) != SQLITE_NULL) {
      const unsigned char* text = sqlite3_column_text(s, 1);
      out = PrefValue{std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(s, 1)))};
    } else {
      out = PrefValue{sqlite3_column_int(s, 0)};
    }
  }
  // Ends the read, which would otherwise keep its snapshot of the database open. The text had to
  // be copied before this, as the reset invalidates the pointer.
  sqlite3_reset(s);
  return out;
}

bool SqlitePreferences::Step(sqlite3_stmt* s, const std::string& what) {
  int rc = sqlite3_step(s);
  // Leaves the statement ready to be bound again, after a failure too. The reset keeps the error
  // of the failed step, so the message below still names it.
  sqlite3_reset(s);
  if (rc == SQLITE_DONE) return true;
  log_.Error("Preferences: could not " + what + ": " + sqlite3_errmsg(db_));
  return false;
}

bool SqlitePreferences::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  log_.Error(std::string("Preferences: ") + sql + " failed: " + sqlite3_errmsg(db_));
  return false;
}

void SqlitePreferences::BeginBatch() {
  // Batches nest by counting, and only the outermost one begins a transaction. The count also
  // rises without a database, so that each EndBatch still finds its match.
  if (batchDepth_++ > 0 || !db_) return;
  // Should the transaction not begin, each write commits on its own as outside a batch.
  batchOpen_ = Exec("BEGIN IMMEDIATE");
}

bool SqlitePreferences::EndBatch() {
  // Also true for an inner end, which commits nothing yet, and when the transaction never began
  // and the writes were committed singly.
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchOpen_) return true;
  batchOpen_ = false;
  if (!db_) return false;
  // A failed write may have rolled the whole transaction back already.
  if (sqlite3_get_autocommit(db_)) {
    log_.Error("Preferences: a batch of writes was rolled back");
    return false;
  }
  if (Exec("COMMIT")) return true;
  // A COMMIT that fails, on a lock for instance, can leave the transaction open; later writes
  // would silently join it.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SqlitePreferences::Apply(const std::vector<PrefChange>& changes) {
  if (!db_) return false;
  // Inside a batch a savepoint keeps the all-or-nothing of these changes.
  const bool nested = batchOpen_ && !sqlite3_get_autocommit(db_);
  // SQLite does not nest BEGIN, hence the savepoint. IMMEDIATE takes the write lock now, so
  // waiting for another writer happens here and not midway through the changes.
  if (!Exec(nested ? "SAVEPOINT apply" : "BEGIN IMMEDIATE")) return false;
  auto undo = [&] {
    // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must remove it; earlier
    // writes of the batch survive. If SQLite has already rolled back by itself these commands
    // fail, and that result is ignored.
    sqlite3_exec(db_, nested ? "ROLLBACK TO apply; RELEASE apply" : "ROLLBACK", nullptr, nullptr,
                 nullptr);
  };
  for (const auto& c : changes) {
    bool ok;
    if (!c.value) {
      sqlite3_stmt* s = st_->remove;
      sqlite3_bind_text(s, 1, c.key.c_str(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
      // Deleting a key that is not there succeeds, so it does not undo the other changes.
      ok = Step(s, "delete " + c.key);
    } else {
      ok = Set(c.key, *c.value);
    }
    if (!ok) {
      undo();
      return false;
    }
  }
  // Inside a batch the release only merges the changes into the outer transaction; they reach the
  // file for good when EndBatch commits, and are lost if that fails.
  if (Exec(nested ? "RELEASE apply" : "COMMIT")) return true;
  undo();
  return false;
}

bool SqlitePreferences::Set(const std::string& key, const PrefValue& value) {
  if (!db_) return false;
  sqlite3_stmt* s = st_->upsert;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  // Exactly one of the two columns gets a value, which is how Get tells the types apart. The null
  // must be bound explicitly, because a reset keeps the bindings of the previous call.
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 2, *i);
    sqlite3_bind_null(s, 3);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_null(s, 2);
    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return Step(s, "store " + key);
}

void SqlitePreferences::Delete(const std::string& key) {
  if (!db_) return;
  sqlite3_stmt* s = st_->remove;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  // The caller gets no result here: a failure is only logged by Step. Apply with an empty value
  // reports it.
  Step(s, "delete " + key);
}

}  // namespace korvanne
