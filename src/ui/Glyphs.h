#pragma once
// The characters the interface's font atlas holds. The window builds its atlas from these ranges,
// so every character a text of either language uses must lie in one of them.
#include <string_view>
#include <vector>

namespace korvanne {

struct GlyphRange {
  char32_t first, last;
};

// Basic Latin and Latin-1, Cyrillic, general punctuation (dashes, quotes, the ellipsis, the
// single angle quotes), the numero sign.
inline constexpr GlyphRange kGlyphRanges[] = {
    {0x0020, 0x00FF}, {0x0400, 0x045F}, {0x2010, 0x205E}, {0x2116, 0x2116}};

bool InGlyphRanges(char32_t c);
// The characters of a UTF-8 text that the atlas lacks, in order, each once.
std::vector<char32_t> MissingGlyphs(std::string_view utf8);

}  // namespace korvanne
