#pragma once
// UTF-8 checks for text that came from outside (a file, a peer, a parser's message).
#include <string>
#include <string_view>

namespace korvanne {

bool IsValidUtf8(std::string_view text);
// The text with every byte that does not start a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// The text with every such byte written as \xNN.
std::string EscapeInvalidUtf8(std::string_view text);
// The code points of text as a font reads them: each lead byte with the bytes that follow it,
// the form unchecked (for the game's own texts; outside text is checked above first).
std::u32string Codepoints(std::string_view text);

}  // namespace korvanne
