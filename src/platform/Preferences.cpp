#include "platform/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/Log.h"

namespace korvanne {

int IPreferences::GetInt(const std::string& key, int def) const {
  auto v = Get(key);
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

void MemoryPreferences::Set(const std::string& key, const PrefValue& value) {
  values_[key] = value;
}

struct SqlitePreferences::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Statements() {
    sqlite3_finalize(get);
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
  }
};

namespace fs = std::filesystem;

SqlitePreferences::SqlitePreferences(const std::string& path, Log& log) : path_(path), log_(log) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  if (Open(error)) return;
  Close();
  // Keep the player's data: move the database and its journal files aside.
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  movedAside_ = path + ".corrupt-" + std::to_string(stamp);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, movedAside_ + suffix, ec);
  }
  log_.Error("Preferences database " + path + " could not be opened (" + error +
             "); moved aside to " + movedAside_ + ", starting with empty preferences");
  std::string again;
  if (!Open(again)) {
    Close();
    log_.Error("Preferences database " + path + " could not be created (" + again +
               "); preferences will not be kept");
  }
}

SqlitePreferences::~SqlitePreferences() {
  Close();
}

void SqlitePreferences::Close() {
  st_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SqlitePreferences::Open(std::string& error) {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  auto exec = [&](const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
      error = msg ? msg : sqlite3_errmsg(db_);
      sqlite3_free(msg);
      return false;
    }
    return true;
  };
  // quick_check reads every page: a damaged file is caught here, not in the middle of play.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  if (!ok) error = "integrity check failed";
  sqlite3_finalize(check);
  if (!ok) return false;
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
      !exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
            "ivalue INTEGER, svalue TEXT) WITHOUT ROWID"))
    return false;
  st_ = std::make_unique<Statements>();
  if (sqlite3_prepare_v2(db_, "SELECT ivalue, svalue FROM prefs WHERE key = ?1", -1, &st_->get,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs (key, ivalue, svalue) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET ivalue = ?2, svalue = ?3",
                         -1, &st_->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st_->remove, nullptr) !=
          SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

std::optional<PrefValue> SqlitePreferences::Get(const std::string& key) const {
  if (!db_) return std::nullopt;
  sqlite3_stmt* s = st_->get;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<PrefValue> out;
  if (sqlite3_step(s) == SQLITE_ROW) {
    if (sqlite3_column_type(s, 1) != SQLITE_NULL) {
      const unsigned char* text = sqlite3_column_text(s, 1);
      out = PrefValue{std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(s, 1)))};
    } else {
      out = PrefValue{sqlite3_column_int(s, 0)};
    }
  }
  sqlite3_reset(s);
  return out;
}

void SqlitePreferences::Set(const std::string& key, const PrefValue& value) {
  if (!db_) return;
  sqlite3_stmt* s = st_->upsert;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 2, *i);
    sqlite3_bind_null(s, 3);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_null(s, 2);
    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(s) != SQLITE_DONE)
    log_.Error("Preferences: could not store " + key + ": " + sqlite3_errmsg(db_));
  sqlite3_reset(s);
}

void SqlitePreferences::Delete(const std::string& key) {
  if (!db_) return;
  sqlite3_stmt* s = st_->remove;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(s);
  sqlite3_reset(s);
}

}  // namespace korvanne
