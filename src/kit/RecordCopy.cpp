#include "kit/RecordCopy.h"

#include <openssl/evp.h>

#include <cstdio>

#include <nlohmann/json.hpp>

namespace korvanne {

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  std::string hex;
  char buf[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

std::string RecordCopy::Wrap(const std::string& recordText, DateTime exported,
                             const std::string& gameVersion, const std::string& historyText) {
  // Header first, then the record's own text as a string, so the checksum covers exactly the
  // bytes that will be stored again.
  nlohmann::ordered_json j;
  j["format"] = FormatName;
  j["version"] = FormatVersion;
  j["game"] = gameVersion;
  j["exported"] = exported.ToIso();
  j["sha256"] = Sha256Hex(recordText);
  j["record"] = recordText;
  // Older games read past these members.
  if (!historyText.empty()) {
    j["historySha256"] = Sha256Hex(historyText);
    j["history"] = historyText;
  }
  return j.dump(1) + "\n";
}

RecordCopy::Result RecordCopy::Read(const std::string& text) {
  Result r;
  auto fail = [&r](Problem p, std::string detail) {
    r.problem = p;
    r.detail = std::move(detail);
    return r;
  };
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return fail(Problem::Empty, "");
  if (text.size() > MaxBytes)
    return fail(Problem::TooLarge, std::to_string(text.size()) + " bytes");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    // A copy cut short reads as broken JSON; say damaged when it began as one of ours.
    const bool ours = text.find(FormatName) != std::string::npos;
    return fail(ours ? Problem::Damaged : Problem::NotACopy, e.what());
  }
  if (!j.is_object()) return fail(Problem::NotACopy, "not a JSON object");
  Preview p;
  if (j.contains("format")) {
    if (!j["format"].is_string() || j["format"].get<std::string>() != FormatName)
      return fail(Problem::NotACopy, "format is not " + std::string(FormatName));
    if (!j.contains("version") || !j["version"].is_number_integer())
      return fail(Problem::Damaged, "no format version");
    if (j["version"].get<int64_t>() > FormatVersion)
      return fail(Problem::NewerFormat, "format version " + j["version"].dump());
    if (j["version"].get<int64_t>() < 1) return fail(Problem::Damaged, "format version below 1");
    for (const char* key : {"game", "exported", "sha256", "record"})
      if (!j.contains(key) || !j[key].is_string())
        return fail(Problem::Damaged, std::string("no ") + key);
    p.text = j["record"].get<std::string>();
    if (Sha256Hex(p.text) != j["sha256"].get<std::string>())
      return fail(Problem::Damaged, "the record does not match its checksum");
    p.gameVersion = j["game"].get<std::string>();
    p.exported = DateTime::ParseIso(j["exported"].get<std::string>());
    if (!p.exported) return fail(Problem::Damaged, "export time is not a time");
    // The history is extra: a damaged one is left out and the record still comes through.
    if (j.contains("history")) {
      const auto& h = j["history"];
      const auto& sum = j.contains("historySha256") ? j["historySha256"] : nlohmann::json();
      if (h.is_string() && sum.is_string() &&
          Sha256Hex(h.get<std::string>()) == sum.get<std::string>())
        p.history = h.get<std::string>();
      else
        p.historyDamaged = true;
    }
  } else {
    // The bare stored form: every record the game writes has these; a stray JSON object that
    // merely lacks them must not read as a fresh record over the player's.
    for (const char* key : {"UserId", "revision", "Resources", "Levels", "BuildingLvls"})
      if (!j.contains(key)) return fail(Problem::NotACopy, std::string("no ") + key);
    p.text = text;
  }
  try {
    p.record = SaveFromText(p.text);
    // A copy is taken whole: one that lacks a member, or holds an array of another length,
    // would leave part of the present record under a preview that does not show it.
    CheckCompleteRecord(nlohmann::json::parse(p.text));
  } catch (const SaveFormatError& e) {
    return fail(Problem::NotARecord, e.what());
  }
  r.preview = std::move(p);
  return r;
}

std::string RecordCopy::DefaultFileName(DateTime now) {
  const auto c = now.ToCivil();
  char buf[64];
  std::snprintf(buf, sizeof buf, "korvanne-record-%04d-%02d-%02d.json", c.Year, c.Month, c.Day);
  return buf;
}

const char* RecordCopy::Describe(Problem p) {
  switch (p) {
    case Problem::None:
      return "a good copy";
    case Problem::Empty:
      return "the copy is empty";
    case Problem::TooLarge:
      return "the copy is larger than 1 MiB";
    case Problem::NotACopy:
      return "this is not a copy of a Korvanne record";
    case Problem::Damaged:
      return "the copy is damaged or cut short";
    case Problem::NewerFormat:
      return "the copy was made by a newer version of the game";
    case Problem::NotARecord:
      return "the record in the copy cannot be used";
  }
  return "";
}

}  // namespace korvanne
