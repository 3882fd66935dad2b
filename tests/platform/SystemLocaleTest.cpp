/*
 * Checks which locale name SystemLocale() takes from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. One
 * table-driven test sets all four for each row and compares the answer. The environment belongs to
 * the whole process, so an Environment object keeps the values found at the start and restores
 * them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SystemLocale.h"

namespace korvanne {
namespace {

// The environment as a desktop sets it, and back as it was afterwards.
class Environment {
 public:
  Environment() {
    for (const char* name : kNames)
      if (const char* v = std::getenv(name)) saved_[Index(name)] = v;
  }
  ~Environment() {
    for (const char* name : kNames) {
      const auto& v = saved_[Index(name)];
      v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    }
  }
  // A null unsets its variable, so nothing carries over from the row before.
  void Set(const char* language, const char* all, const char* messages, const char* lang) {
    const char* values[] = {language, all, messages, lang};
    for (int i = 0; i < 4; ++i)
      values[i] ? ::setenv(kNames[i], values[i], 1) : ::unsetenv(kNames[i]);
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  static int Index(const char* name) {
    for (int i = 0; i < 4; ++i)
      if (std::string(name) == kNames[i]) return i;
    return 0;
  }
  // Runs parallel to kNames. An empty optional means the variable was unset, which differs from
  // set but empty.
  std::optional<std::string> saved_[4];
};

// The first entry of LANGUAGE wins over a usable locale: "ru:en" with en_GB gives "ru". In ":en"
// that entry is empty, so uk_UA stands.
TEST(SystemLocaleTest, MessagesLocaleInGettextsOrder) {
  Environment env;
  const struct {
    const char *language, *all, *messages, *lang, *expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru_RU.UTF-8"},
      {nullptr, nullptr, "uk_UA.UTF-8", "en_US.UTF-8", "uk_UA.UTF-8"},
      {nullptr, "de_DE.UTF-8", "uk_UA.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
      {"ru:en", nullptr, nullptr, "en_GB.UTF-8", "ru"},
      // Under the C locale the language list is not used.
      {"ru:en", nullptr, nullptr, "C.UTF-8", "C.UTF-8"},
      {"ru", "POSIX", nullptr, "en_US.UTF-8", "POSIX"},
      {"ru", nullptr, nullptr, nullptr, ""},
      {":en", nullptr, nullptr, "uk_UA", "uk_UA"},
  };
  for (const auto& c : cases) {
    env.Set(c.language, c.all, c.messages, c.lang);
    EXPECT_EQ(SystemLocale(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace korvanne
