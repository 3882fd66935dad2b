/*
 * Loads string settings from a JSON file into a map and answers lookups from it, falling back to
 * the caller's default or nullopt. FromFile hands back a usable object even when the file cannot
 * be read or parsed; the map is then empty.
 */
#include "platform/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

namespace korvanne {

BuildSettings BuildSettings::FromFile(const std::string& path, Log& log) {
  BuildSettings s;
  std::string error;
  bool missing = false;
  auto text = ReadRegularFile(path, MaxFileBytes, error, &missing);
  if (!text) {
    if (!missing) log.Error("BuildSettings " + error + "; using the defaults");
    return s;
  }
  try {
    auto j = nlohmann::json::parse(*text);
    // Thrown inside the try so that valid JSON of another shape, such as [1], is logged like a
    // syntax error.
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (auto& [k, v] : j.items()) {
      // A value of another type costs only its own key.
      if (v.is_string())
        s.values_[k] = v.get<std::string>();
      else
        log.Warning("BuildSettings " + path + ": " + k + " is not text; ignored");
    }
  } catch (const std::exception& e) {
    log.Error("BuildSettings " + path + " could not be read (" + e.what() +
              "); using the defaults");
  }
  return s;
}

std::string BuildSettings::Get(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

std::optional<std::string> BuildSettings::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace korvanne
