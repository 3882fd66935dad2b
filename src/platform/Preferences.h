#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace korvanne {

class Log;

using PrefValue = std::variant<int, std::string>;

// Small values by key, one key space for integers and strings. Every Set is durable when it
// returns.
class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  virtual void Set(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;

  bool HasKey(const std::string& key) const { return Get(key).has_value(); }
  // A stored value of the other type reads as the default, as a missing key does.
  int GetInt(const std::string& key, int def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int value) { Set(key, PrefValue{value}); }
  void SetString(const std::string& key, const std::string& value) { Set(key, PrefValue{value}); }
};

class MemoryPreferences final : public IPreferences {
 public:
  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override { values_.erase(key); }

 private:
  std::map<std::string, PrefValue> values_;
};

// SQLite in WAL mode with synchronous=FULL: each Set is its own committed transaction.
class SqlitePreferences final : public IPreferences {
 public:
  // A database that cannot be opened or fails its integrity check is moved aside (never
  // deleted) and an empty one is started; the log says where the old one went.
  SqlitePreferences(const std::string& path, Log& log);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  bool Open(std::string& error);
  void Close();
  struct Statements;
  std::string path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> st_;
  std::string movedAside_;
};

}  // namespace korvanne
