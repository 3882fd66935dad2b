/*
 * Formats a float through a stack buffer; a failed conversion gives "0".
 */
#include "kit/Format.h"

#include "kit/FloatChars.h"

namespace korvanne {
std::string FormatFloat(float v) {
  char buf[32];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}
}  // namespace korvanne
