#pragma once
// Display texts by id in the player's language, and the callback that tells labels to re-read.
#include <string>

#include "data/ItemMapper.h"
#include "kit/Signal.h"

namespace korvanne {

class Localization {
 public:
  explicit Localization(const ItemMapper& mapper) : mapper_(mapper) {}

  // The language setting is read at every call, so a change shows on the next lookup.
  std::string GetText(int id) const { return mapper_.Data->GetText(id); }

  // Labels subscribe while they live; the settings panel calls UpdateLocalization after the
  // language changes.
  Signal<> Localize;
  void UpdateLocalization();

 private:
  const ItemMapper& mapper_;
};

}  // namespace korvanne
