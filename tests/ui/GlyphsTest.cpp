// Every character a text of either language uses is in the interface's font atlas.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "data/StaticDataLoader.h"
#include "ui/Glyphs.h"

namespace korvanne {
namespace {

// Pads to at least four digits, so 0x41 gives U+0041. Sixteen bytes hold even eight digits with
// the prefix and the terminator.
std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

TEST(Glyphs, EveryTextOfTheStaticDataIsInTheAtlas) {
  LoadResult r =
      LoadItemsStaticData(std::string(KORVANNE_SOURCE_DIR) + "/assets/data/ItemsStaticData.xml");
  ASSERT_TRUE(r.data) << r.error;
  // Guards against a document that loads nearly empty, which would let the loop pass with little
  // to check.
  ASSERT_GT(r.data->Text.size(), 100u);
  bool numero = false;
  for (const TextStatic& t : r.data->Text) {
    for (const std::string* text : {&t.English, &t.Russian}) {
      for (char32_t c : MissingGlyphs(*text))
        ADD_FAILURE() << "text " << t.ID << " \"" << *text << "\" uses " << Hex(c);
      numero = numero || text->find("\u2116") != std::string::npos;
    }
  }
  EXPECT_TRUE(numero) << "the record window's backup names use the numero sign";
}

TEST(Glyphs, ACharacterOutsideTheRangesIsFoundOnce) {
  EXPECT_TRUE(MissingGlyphs("Сохранение № 10 — «Деревня» ‹ 2.0K").empty());
  // The result keeps the order of first use: the star precedes the arrow despite its higher code.
  EXPECT_EQ(MissingGlyphs("★ a ★ → b"), (std::vector<char32_t>{0x2605, 0x2192}));
}

}  // namespace
}  // namespace korvanne
