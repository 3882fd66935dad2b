// The static data document is read from disk at start-up: a damaged file must give a message,
// never a crash, and whatever loads must survive the validator.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/StaticDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = korvanne::LoadItemsStaticDataFromText(text, "fuzz.xml");
  if (result.data) {
    korvanne::Validate(*result.data);
  } else if (result.error.empty()) {
    __builtin_trap();  // a refusal must say why
  }
  return 0;
}
