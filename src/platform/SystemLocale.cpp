/*
 * Picks the message locale from environment variables, treating empty ones as unset.
 */
#include "platform/SystemLocale.h"

#include <cstdlib>

namespace korvanne {

std::string SystemLocale() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      locale = v;
      break;
    }
  // The C and POSIX locales mean untranslated messages, so LANGUAGE is not consulted for them.
  if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
    return locale;
  if (const char* l = std::getenv("LANGUAGE"); l && *l) {
    // "de:en" gives "de"; without a colon the whole value is taken.
    const std::string first = std::string(l).substr(0, std::string(l).find(':'));
    if (!first.empty()) return first;
  }
  return locale;
}

}  // namespace korvanne
