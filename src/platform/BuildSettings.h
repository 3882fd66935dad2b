#pragma once
// Build settings (advert unit id, leaderboard id, store link, codec keys, price texts...): a
// default compiled in, overridden by the settings file when it names the key.
#include <map>
#include <optional>
#include <string>

namespace korvanne {

class Log;

class BuildSettings {
 public:
  static constexpr size_t MaxFileBytes = 1024 * 1024;
  BuildSettings() = default;
  // Reads a JSON object of string values. A missing file is fine; a broken one (not JSON,
  // numbers beyond any range, not a regular file, larger than MaxFileBytes) is logged and
  // ignored so the defaults stand.
  static BuildSettings FromFile(const std::string& path, Log& log);

  std::string Get(const std::string& key, const std::string& def) const;
  std::optional<std::string> Find(const std::string& key) const;
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace korvanne
