/*
 * Checks, repairs and decodes UTF-8 text. Validation and both repairs step through the text with
 * one scanner; the repairs differ only in what they write for a byte that starts no well-formed
 * sequence. The decoder goes by lead bytes alone, so it needs text already valid.
 */
#include "platform/Utf8.h"

namespace korvanne {

namespace {

// Length of the well-formed sequence at text[i], 0 when there is none (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
size_t SequenceAt(std::string_view text, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  // Only the second byte's range depends on the lead: E0 9F BF would spell U+07FF, which fits in
  // two bytes, so after E0 it starts at A0.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end counts as malformed; this also keeps the reads below in range.
  if (i + n > text.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

namespace {
template <class Bad>
std::string Mend(std::string_view text, Bad bad) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceAt(text, i);
    if (n == 0) {
      bad(out, static_cast<unsigned char>(text[i]));
      // Skipping a single byte keeps what follows: E2 82 41 gives two bad bytes, then "A".
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}
}  // namespace

std::string ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return Mend(text, [](std::string& out, unsigned char) { out += "\xEF\xBF\xBD"; });
}

std::string EscapeInvalidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return Mend(text, [](std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  });
}

std::u32string Codepoints(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    // The mask keeps the lead's payload bits, 0x0F for three bytes: E2 82 AC becomes 2, 0x82, then
    // U+20AC.
    char32_t c = len == 1 ? lead : lead & (0x3Fu >> (len - 1));
    for (size_t k = 1; k < len && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out += c;
    i += len;
  }
  return out;
}

}  // namespace korvanne
