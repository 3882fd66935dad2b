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

}  // namespace korvanne
