#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvanne {

class Log;

using PrefValue = std::variant<int, std::string>;

// One change of a batch: a value to store, or none to delete the key.
struct PrefChange {
  std::string key;
  std::optional<PrefValue> value;
};

// Small values by key, one key space for integers and strings. Every Set is durable when it
// returns, except inside a batch: there the writes become durable together when it ends.
class IPreferences {
 public:
  virtual ~IPreferences() = default;
  // Writes until the matching EndBatch are one transaction, so a burst of them (the start of
  // the game) costs one sync instead of one each; batches nest, the outermost one commits.
  // Reads inside a batch see its writes. EndBatch is false when the batch could not be stored.
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }
  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  // False when the value could not be stored (logged); what was stored before stays.
  virtual bool Set(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  // All of the changes or none of them.
  virtual bool Apply(const std::vector<PrefChange>& changes) = 0;

  bool HasKey(const std::string& key) const { return Get(key).has_value(); }
  // A stored value of the other type reads as the default, as a missing key does.
  int GetInt(const std::string& key, int def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool SetInt(const std::string& key, int value) { return Set(key, PrefValue{value}); }
  bool SetString(const std::string& key, const std::string& value) {
    return Set(key, PrefValue{value});
  }
};

class MemoryPreferences final : public IPreferences {
 public:
  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override { values_.erase(key); }
  bool Apply(const std::vector<PrefChange>& changes) override;
  // Makes every later write fail, as a full disk does.
  bool FailWrites = false;

 private:
  std::map<std::string, PrefValue> values_;
};

// SQLite in WAL mode with synchronous=FULL: each Set is its own committed transaction, or part
// of the batch's.
class SqlitePreferences final : public IPreferences {
 public:
  struct Options {
    int busyTimeoutMs = 5000;   // another process inside a transaction
    const char* vfs = nullptr;  // SQLite's default
  };
  // A database that SQLite reports as corrupt, or as not a database at all, is moved aside
  // under a new name (never deleted, never over another file) and an empty one is started;
  // the log says where the old one went. A database that cannot be used for a passing reason
  // (locked by another process, a full disk, a read-only directory) is left as it is:
  // IsOpen() is false and Failure() says why, so the caller can refuse to start a fresh record
  // over it.
  SqlitePreferences(const std::string& path, Log& log);
  SqlitePreferences(const std::string& path, Log& log, Options options);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  bool Apply(const std::vector<PrefChange>& changes) override;
  void BeginBatch() override;
  bool EndBatch() override;
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Failure() const { return failure_; }
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  enum class OpenResult { Ok, Corrupt, Unavailable };
  OpenResult Open(std::string& error);
  void Close();
  bool Step(sqlite3_stmt* s, const std::string& what);
  bool Exec(const char* sql);
  struct Statements;
  std::string path_;
  Log& log_;
  Options options_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> st_;
  std::string movedAside_;
  std::string failure_;
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // the outermost batch holds a transaction
};

// One batch for a scope.
class PrefsBatch {
 public:
  explicit PrefsBatch(IPreferences& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
  ~PrefsBatch() { prefs_.EndBatch(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  IPreferences& prefs_;
};

// Moves a file aside to "<path><infix><n>" with the first n whose name is free, never
// replacing a file; the suffixes (journal files) follow under the same name. Returns the new
// name, or empty when nothing could be moved (error says why).
std::string MoveAside(const std::string& path, const std::string& infix,
                      const std::vector<std::string>& suffixes, std::string& error);

}  // namespace korvanne
