#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Save.h"

namespace korvanne {

class GameManager;

// Owns the one record: creates it fresh, merges stored records into it, writes it.
class Data {
 public:
  static constexpr const char* SaveKey = "Save";

  explicit Data(GameManager& gm) : gm(gm) {}

  Save _save;

  void Initialize();
  void LoadData();
  void LoadData(const std::string& text);
  void LoadData(const std::vector<uint8_t>& bytes);
  void Load(const std::string& text);
  // Throws SaveFormatError for text that is not a record.
  Save ParseSave(const std::string& text) const;
  void SaveData();
  DateTime GetPauseTime() const;
  void SetPauseTime(DateTime time);
  void SetScore(int32_t value);

  // The record as SaveData writes it, without saving.
  std::string ToText() const { return SaveToText(_save); }

 private:
  GameManager& gm;
};

}  // namespace korvanne
