#pragma once
// Locale-free float text. Where the standard library converts floats itself (std::to_chars and
// std::from_chars for floating point), that is what runs; a library without them (the browser
// build's) gets the same text from printf and strtod, checked against the standard one in tests.
#include <charconv>
#include <concepts>
#include <system_error>

namespace korvanne {

// The fallback, always built so that tests can hold it against the standard library.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, float v);  // shortest, plain or exponent
std::to_chars_result ToChars(char* first, char* last, float v, std::chars_format fmt);
std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format fmt,
                             int precision);
std::from_chars_result FromChars(const char* first, const char* last, float& v,
                                 std::chars_format fmt = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& v,
                                 std::chars_format fmt = std::chars_format::general);
}  // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float v) {
  return std::to_chars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, float v, std::chars_format fmt) {
  return std::to_chars(first, last, v, fmt);
}
inline std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format fmt,
                                    int precision) {
  return std::to_chars(first, last, v, fmt, precision);
}
template <std::floating_point T>
std::from_chars_result FromChars(const char* first, const char* last, T& v,
                                 std::chars_format fmt = std::chars_format::general) {
  return std::from_chars(first, last, v, fmt);
}
#else
using portable::FromChars;
using portable::ToChars;
#endif

// Whole numbers: every library has them; here so that one name reads both kinds.
template <std::integral T>
std::from_chars_result FromChars(const char* first, const char* last, T& v) {
  return std::from_chars(first, last, v);
}

}  // namespace korvanne
