/*
 * Converts floats to text and back with printf and strtod while keeping the argument and result
 * types of std::to_chars and std::from_chars. Writing composes the whole text in a string, from
 * the fewest digits that read back or from a given precision, and then copies it into the caller's
 * range. Reading first finds how far the number extends, then converts exactly that prefix.
 */
#include "kit/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korvanne::portable {

namespace {

std::to_chars_result Put(char* first, char* last, const std::string& s) {
  // On a short buffer nothing is written; on success no terminator is added.
  if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc()};
}

// "inf", "-inf", "nan", "-nan", or empty for a finite value.
std::string NonFinite(double v) {
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  return {};
}

// The fewest significant digits that read back as `v`, as printf's %e lays them out.
std::string ShortestScientific(float v) {
  char buf[48];
  // Precision p gives p + 1 digits, and nine always identify a float, so the last pass needs no
  // match. 0.1f stops at once with "1e-01".
  for (int p = 0; p < 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

// d.ddde±XX as plain notation with the same digits; a whole number past its shortest digits is
// written out exactly, as the standard library does.
std::string ScientificToFixed(const std::string& sci, float v) {
  size_t i = 0;
  std::string sign;
  if (sci[0] == '-') {
    sign = "-";
    i = 1;
  }
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t k = i; k < e; ++k)
    if (sci[k] != '.') digits += sci[k];
  const int exp10 = std::atoi(sci.c_str() + e + 1);
  // 1.5e-03 has digits "15" and point -2, so two zeros follow "0." and the result is "0.0015".
  const int point = exp10 + 1;  // digits before the decimal point
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    char whole[64];
    // 3e10f is stored as 30000001024, and that is printed rather than 3 padded with zeros; fabs
    // because the sign is added at the end.
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
    out = whole;
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." +
          digits.substr(static_cast<size_t>(point));
  }
  return sign + out;
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

bool NoCaseIs(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The longest prefix that std::from_chars would take, or nullptr for none.
const char* Scan(const char* first, const char* last, std::chars_format fmt) {
  const char* p = first;
  // A leading plus is refused, though strtof would take it.
  if (p != last && *p == '-') ++p;
  if (NoCaseIs(p, last, "inf")) {
    p += 3;
    if (NoCaseIs(p, last, "inity")) p += 5;
    return p;
  }
  if (NoCaseIs(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (Digit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'))
        ++q;
      // Without the closing bracket the match ends right after "nan".
      if (q != last && *q == ')') p = q + 1;
    }
    return p;
  }
  bool any = false;
  while (p != last && Digit(*p)) ++p, any = true;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && Digit(*p)) ++p, any = true;
  }
  // Digits on one side of the point suffice: "5." and ".5" pass, "." does not.
  if (!any) return nullptr;
  const bool mayExp = fmt != std::chars_format::fixed;
  const bool mustExp = fmt == std::chars_format::scientific;
  // An exponent counts only with a digit: "1e+" ends after "1", or is refused where the format
  // demands an exponent.
  if (mayExp && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && Digit(*q)) {
      while (q != last && Digit(*q)) ++q;
      return q;
    }
  }
  return mustExp ? nullptr : p;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& v, std::chars_format fmt) {
  const char* end = Scan(first, last, fmt);
  if (!end) return {first, std::errc::invalid_argument};
  // The copy supplies the terminator and hides what follows: for "0x10" strtof sees only "0" and
  // cannot read hexadecimal.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  T r;
  if constexpr (sizeof(T) == sizeof(float))
    r = std::strtof(text.c_str(), &stop);
  else
    r = std::strtod(text.c_str(), &stop);
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // ERANGE can also accompany a subnormal result, which is kept. Only infinity and zero are
  // refused, with v left unchanged.
  if (errno == ERANGE && (std::isinf(r) || r == 0)) return {end, std::errc::result_out_of_range};
  v = r;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float v) {
  if (std::string s = NonFinite(v); !s.empty()) return Put(first, last, s);
  const std::string sci = ShortestScientific(v);
  const std::string fixed = ScientificToFixed(sci, v);
  // A tie goes to plain notation: 10000 and 1e+04 both take five characters, while 100000 loses to
  // 1e+05.
  return Put(first, last, fixed.size() <= sci.size() ? fixed : sci);
}

std::to_chars_result ToChars(char* first, char* last, float v, std::chars_format fmt) {
  if (std::string s = NonFinite(v); !s.empty()) return Put(first, last, s);
  const std::string sci = ShortestScientific(v);
  if (fmt == std::chars_format::scientific) return Put(first, last, sci);
  if (fmt == std::chars_format::fixed) return Put(first, last, ScientificToFixed(sci, v));
  return ToChars(first, last, v);
}

std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format fmt,
                             int precision) {
  if (std::string s = NonFinite(v); !s.empty()) return Put(first, last, s);
  const char* spec = fmt == std::chars_format::scientific ? "%.*e"
                     : fmt == std::chars_format::fixed    ? "%.*f"
                                                          : "%.*g";
  const int n = std::snprintf(nullptr, 0, spec, precision, v);
  // One extra byte for the terminator snprintf writes, cut off again below.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), spec, precision, v);
  s.resize(static_cast<size_t>(n));
  return Put(first, last, s);
}

std::from_chars_result FromChars(const char* first, const char* last, float& v,
                                 std::chars_format fmt) {
  return Parse(first, last, v, fmt);
}

std::from_chars_result FromChars(const char* first, const char* last, double& v,
                                 std::chars_format fmt) {
  return Parse(first, last, v, fmt);
}

}  // namespace korvanne::portable
