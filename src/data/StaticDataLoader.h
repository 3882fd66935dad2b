#pragma once
// Reading assets/data/ItemsStaticData.xml: root <ItemsStaticData>, one element per list, one item
// element per row named as its record, one child element per field named as the field. Missing
// fields read as 0 / empty / the first enum member, unknown elements are skipped, a missing list
// stays absent.
//
// Anything the game could trip over later is refused here with one message that names the file,
// the list and the row: a missing or malformed document, a field that is not a number, an enum
// value that is not a member name. Completeness (every row the game reads) is the validator's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemsStaticData.h"

namespace korvanne {

struct LoadResult {
  std::unique_ptr<ItemsStaticData> data;  // null on error
  std::string error;                      // empty on success
};

// The document is about 150 KB; one far past that is refused unread.
inline constexpr size_t MaxDocumentBytes = 16 * 1024 * 1024;
LoadResult LoadItemsStaticData(const std::string& path);
// `name` stands for the file in messages.
LoadResult LoadItemsStaticDataFromText(std::string_view text, const std::string& name);

// Every problem that would break play with this document, each naming its list and key, e.g.
// "list VillageResources has no row with ID 1305". Empty when the document is complete.
std::vector<std::string> Validate(const ItemsStaticData& data);

// Every text id some window, hint or notification shows.
std::vector<int> RequiredTextIds();

}  // namespace korvanne
