#include "ui/Glyphs.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace korvanne {

bool InGlyphRanges(char32_t c) {
  for (const GlyphRange& r : kGlyphRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::vector<char32_t> MissingGlyphs(std::string_view text) {
  std::vector<char32_t> out;
  for (const char32_t c : Codepoints(text)) {
    // Line breaks and tabs are laid out, not drawn.
    if (c < 0x20) continue;
    if (!InGlyphRanges(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

}  // namespace korvanne
