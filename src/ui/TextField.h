#pragma once
// A line of text the player types (a name): UTF-8 as the window's text input delivers it, at
// most a number of characters, Backspace taking the last character off, Enter confirming and
// Escape going back to what was there before. Headless: the window feeds it keys and draws it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvanne {

class TextField {
 public:
  explicit TextField(size_t maxChars) : maxChars_(maxChars) {}

  // Editing starts from `text`.
  void Begin(std::string text);
  bool Editing() const { return editing_; }
  const std::string& Text() const { return text_; }
  size_t Chars() const;
  size_t MaxChars() const { return maxChars_; }

  // Typed or pasted text: what fits under the limit is added; control characters, line breaks
  // and bytes that are not UTF-8 are left out. Nothing while not editing.
  void Type(std::string_view utf8);
  // Takes the last character off (all of its bytes).
  void Backspace();
  // Enter: the text without spaces at either end, and editing ends. Nothing, still editing, when
  // nothing but spaces is left.
  std::optional<std::string> Confirm();
  // Escape: editing ends and the text is what it was at Begin.
  void Cancel();

 private:
  size_t maxChars_;
  bool editing_ = false;
  std::string text_;
  std::string before_;
};

}  // namespace korvanne
