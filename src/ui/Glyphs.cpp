#include "ui/Glyphs.h"

#include <algorithm>

namespace korvanne {

bool InGlyphRanges(char32_t c) {
  for (const GlyphRange& r : kGlyphRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::vector<char32_t> MissingGlyphs(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    char32_t c = len == 1 ? lead : lead & (0x3Fu >> (len - 1));
    for (size_t k = 1; k < len && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += len;
    // Line breaks and tabs are laid out, not drawn.
    if (c < 0x20) continue;
    if (!InGlyphRanges(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

}  // namespace korvanne
