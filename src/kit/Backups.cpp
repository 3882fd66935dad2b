/*
 * Keeps a ring of earlier record texts in the preferences store: one slot per backup and a JSON
 * index that lists them newest first. Load fills the list from the index. Add puts a new text in
 * front, lets Keep choose the survivors and describes the writes as changes without storing them;
 * the new list waits in pending_ until Committed swaps it in. If the changes are not stored, skip
 * Committed and the list still matches the store.
 */
#include "kit/Backups.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace korvanne {

using json = nlohmann::json;

namespace {

// Buckets follow UTC, not local time. With 3600, second 7300 gives 2.03 and so bucket 2, which
// covers 7200 up to 10800.
int64_t Bucket(DateTime t, int64_t seconds) {
  return static_cast<int64_t>(std::floor(t.ToUnixSeconds() / static_cast<double>(seconds)));
}

json IndexJson(const std::vector<SaveBackups::Entry>& entries) {
  json a = json::array();
  for (const auto& e : entries) {
    json resources = json::array();
    // JSON has no NaN or infinity: they would be written as null, and Load would then fail on the
    // number and drop the whole list.
    for (float r : e.Info.Resources) resources.push_back(std::isfinite(r) ? r : 0.0f);
    a.push_back({{"id", e.Id},
                 {"time", e.Info.Time.ToIso()},
                 {"kind", e.Info.Kind},
                 {"revision", e.Info.Revision},
                 {"level", e.Info.PlayerLevel},
                 {"resources", resources}});
  }
  return a;
}

}  // namespace

void SaveBackups::Load(const IPreferences& prefs, Log& log) {
  entries_.clear();
  std::string text = prefs.GetString(IndexKey, "");
  if (text.empty()) return;
  try {
    json a = json::parse(text);
    if (!a.is_array()) throw std::runtime_error("not a list");
    // The ring never holds more than MaxKept: entries past that are damage, not backups.
    if (a.size() > MaxKept) {
      log.Error("Save backups: the list has " + std::to_string(a.size()) +
                " entries; only the first " + std::to_string(MaxKept) + " are read");
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(MaxKept), a.end());
    }
    // A missing or mistyped field throws, so one bad entry discards the entire list, including
    // entries already read.
    for (const auto& e : a) {
      Entry entry;
      entry.Id = e.at("id").get<int64_t>();
      auto time = DateTime::ParseIso(e.at("time").get<std::string>());
      if (!time) throw std::runtime_error("a backup has no time");
      entry.Info.Time = *time;
      entry.Info.Kind = e.at("kind").get<std::string>();
      entry.Info.Revision = e.at("revision").get<int64_t>();
      entry.Info.PlayerLevel = e.at("level").get<int>();
      entry.Info.Resources = e.at("resources").get<std::vector<float>>();
      entries_.push_back(std::move(entry));
    }
  } catch (const std::exception& e) {
    entries_.clear();
    log.Error(std::string("Save backups: the list cannot be read (") + e.what() +
              "); starting a new one");
  }
}

std::vector<BackupInfo> SaveBackups::List() const {
  std::vector<BackupInfo> out;
  for (size_t i = 0; i < entries_.size(); ++i) {
    out.push_back(entries_[i].Info);
    // Numbers come from the position and are not stored, so a backup's number shifts as newer ones
    // arrive.
    out.back().Number = static_cast<int>(i) + 1;
  }
  return out;
}

std::vector<size_t> SaveBackups::Keep(const std::vector<BackupInfo>& entries) {
  std::vector<bool> kept(entries.size(), false);
  size_t count = 0;
  auto keep = [&](size_t i) {
    if (!kept[i] && count < MaxKept) {
      kept[i] = true;
      ++count;
    }
  };
  // The passes run in order of priority, since each uses up part of the same MaxKept.
  for (size_t i = 0; i < entries.size() && i < Recent; ++i) keep(i);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Kind == LostMergeKind) {
      keep(i);
      break;
    }
  // One per hour for the last hours with a save, then one per day; a bucket already held by
  // a kept backup needs no other.
  auto perBucket = [&](int64_t seconds, size_t buckets) {
    std::set<int64_t> held;
    // Hours already covered count towards the limit: if all kept backups fall in one hour, the
    // hourly pass can add seven more.
    for (size_t i = 0; i < entries.size(); ++i)
      if (kept[i]) held.insert(Bucket(entries[i].Time, seconds));
    // Entries are newest first, so the first to open a bucket is the newest in it.
    for (size_t i = 0; i < entries.size() && held.size() < buckets && count < MaxKept; ++i)
      if (held.insert(Bucket(entries[i].Time, seconds)).second) keep(i);
  };
  perBucket(3600, Hours);
  perBucket(86400, MaxKept);
  // Positions come out ascending, which Add relies on.
  std::vector<size_t> out;
  for (size_t i = 0; i < entries.size(); ++i)
    if (kept[i]) out.push_back(i);
  return out;
}

void SaveBackups::Add(std::vector<PrefChange>& changes, const std::string& text, const Save& record,
                      DateTime time, const std::string& kind) {
  Entry e;
  e.Id = 1;
  // One above the highest listed id, so a new slot cannot overwrite a listed one: 7, 6 and 3 give
  // 8.
  for (const auto& old : entries_) e.Id = std::max(e.Id, old.Id + 1);
  e.Info.Time = time;
  e.Info.Kind = kind;
  e.Info.Revision = record.revision;
  e.Info.PlayerLevel = record.Levels.empty() ? 0 : record.Levels[0];
  e.Info.Resources = record.Resources;
  std::vector<Entry> all;
  all.push_back(e);
  all.insert(all.end(), entries_.begin(), entries_.end());
  std::vector<BackupInfo> infos;
  for (const auto& x : all) infos.push_back(x.Info);
  std::vector<size_t> keep = Keep(infos);
  pending_.clear();
  size_t k = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // Walks both lists together. With 0, 1 and 3 kept out of four, position 2 does not match the
    // awaited 3, so its slot is cleared.
    if (k < keep.size() && keep[k] == i) {
      pending_.push_back(all[i]);
      ++k;
    } else {
      changes.push_back({SlotPrefix + std::to_string(all[i].Id), std::nullopt});
    }
  }
  // The new entry is at position 0, which Keep retains first, so the loop has not cleared this
  // slot.
  changes.push_back({SlotPrefix + std::to_string(e.Id), PrefValue{text}});
  changes.push_back({IndexKey, PrefValue{IndexJson(pending_).dump()}});
}

std::optional<std::string> SaveBackups::Text(const IPreferences& prefs, int number) const {
  // Checked before the cast, as 0 minus 1 would wrap to a huge index.
  if (number < 1 || static_cast<size_t>(number) > entries_.size()) return std::nullopt;
  auto v = prefs.Get(SlotPrefix + std::to_string(entries_[static_cast<size_t>(number) - 1].Id));
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

// Each occupied key is compared before moving on, so the same text is not stored twice. Empty
// means the write failed or every key up to 99999 holds another text.
std::string SaveBackups::KeepAside(IPreferences& prefs, const std::string& text) {
  for (int n = 1; n < 100000; ++n) {
    std::string key = AsidePrefix + std::to_string(n);
    if (prefs.HasKey(key)) {
      if (prefs.GetString(key, "") == text) return key;  // kept already, at an earlier start
      continue;
    }
    return prefs.SetString(key, text) ? key : "";
  }
  return "";
}

}  // namespace korvanne
