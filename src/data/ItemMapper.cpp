/*
 * Reads the document into a separate object, validates it there, and swaps it into Data only when
 * no problem was found.
 */
#include "data/ItemMapper.h"

#include "data/StaticDataLoader.h"

namespace korvanne {

ItemMapper::ItemMapper(std::string path, Log& log, StaticDataContext& context)
    : Data(std::make_unique<ItemsStaticData>()),
      path_(std::move(path)),
      log_(log),
      context_(context) {
  Data->SetContext(&context_);
}

bool ItemMapper::load(std::string& error) {
  LoadResult result = LoadItemsStaticData(path_);
  if (!result.data) {
    error = result.error;
    return false;
  }
  std::vector<std::string> problems = Validate(*result.data);
  if (!problems.empty()) {
    error = path_ + ": " + problems.front();
    // With three problems the message holds the first one and "(and 2 more problems)".
    if (problems.size() > 1)
      error += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    return false;
  }
  // The fresh tables carry no context yet; without this, lookups after the swap would fall back to
  // their context-free defaults.
  result.data->SetContext(&context_);
  Data = std::move(result.data);
  log_.Info("Deserialization successful");
  return true;
}

bool ItemMapper::load() {
  std::string error;
  if (load(error)) return true;
  log_.Error(error);
  return false;
}

}  // namespace korvanne
