#include "ui/TextField.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace korvanne {

namespace {

// Bytes of the UTF-8 sequence that `lead` starts (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void TextField::Begin(std::string text) {
  text_ = ValidUtf8(text);  // what was kept came from the store: shown, never trusted
  before_ = text_;
  editing_ = true;
}

size_t TextField::Chars() const {
  return CountChars(text_);
}

void TextField::Type(std::string_view utf8) {
  if (!editing_) return;
  size_t chars = Chars();
  for (size_t i = 0; i < utf8.size() && chars < maxChars_;) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const std::string_view one = utf8.substr(i, n);
    if (!IsValidUtf8(one)) {  // a stray byte goes, the rest is read on from the next
      ++i;
      continue;
    }
    i += n;
    const auto c0 = static_cast<unsigned char>(one[0]);
    // C0 controls, DEL and the C1 controls (U+0080..U+009F, C2 80..C2 9F).
    const bool control = c0 < 0x20 || c0 == 0x7F ||
                         (n == 2 && c0 == 0xC2 && static_cast<unsigned char>(one[1]) < 0xA0);
    if (control) continue;
    text_.append(one);
    ++chars;
  }
}

void TextField::Backspace() {
  if (!editing_ || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
}

std::optional<std::string> TextField::Confirm() {
  if (!editing_) return std::nullopt;
  const auto first = text_.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  text_ = text_.substr(first, text_.find_last_not_of(' ') - first + 1);
  editing_ = false;
  return text_;
}

void TextField::Cancel() {
  if (!editing_) return;
  text_ = before_;
  editing_ = false;
}

}  // namespace korvanne
