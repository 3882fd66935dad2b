/*
 * Compares the portable float conversions with std::to_chars and std::from_chars, which serve as
 * the reference, so no expected texts are written down. Samples supplies the floats, while Std and
 * Portable turn one of them into text in the same numbered form. Reading is compared in its error,
 * its stopping point and its value, since a caller that parses on from the returned pointer
 * depends on all three.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kit/FloatChars.h"

// The browser build's float text must be the native build's, byte for byte: saves and golden
// runs are shared between the two. The fallback is held against the standard library here.
namespace korvanne {
namespace {

// Edge values come first: both zeros, the smallest denormal, the smallest normal and the largest
// float, and 2^24, beyond which not every whole number is a float. The fixed seed repeats the same
// random part in each run, so a failure can be reproduced.
std::vector<float> Samples() {
  std::vector<float> v = {0.0f,
                          -0.0f,
                          0.1f,
                          0.5f,
                          1.0f,
                          -1.5f,
                          3.0f,
                          43200.f,
                          1e-4f,
                          1e-5f,
                          123456789.f,
                          1e15f,
                          1e16f,
                          1e38f,
                          1e-38f,
                          1e-45f,
                          1.25f,
                          100.f,
                          0.3f,
                          2.5e-3f,
                          16777216.f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min()};
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Bit patterns over the whole range, and game-sized values with few digits.
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) v.push_back(f);
    v.push_back(static_cast<float>(rng() % 1000000) / 100.0f);
  }
  return v;
}

// Form 0 passes no format and lets the library pick the shorter of fixed and scientific; 1 is
// scientific and 2 is fixed. The buffer must hold the fixed form of tiny values too: 1e-45 takes
// 47 characters.
std::string Std(float f, int form) {
  char buf[64];
  auto r = form == 0   ? std::to_chars(buf, buf + sizeof buf, f)
           : form == 1 ? std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string Portable(float f, int form) {
  char buf[64];
  auto r = form == 0   ? portable::ToChars(buf, buf + sizeof buf, f)
           : form == 1 ? portable::ToChars(buf, buf + sizeof buf, f, std::chars_format::scientific)
                       : portable::ToChars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(FloatChars, ShortestTextIsTheStandardLibrarys) {
  for (float f : Samples())
    for (int form : {0, 1, 2}) ASSERT_EQ(Portable(f, form), Std(f, form)) << f << " form " << form;
  // Samples holds only finite values, so infinity is checked apart.
  for (float f : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    EXPECT_EQ(Portable(f, 0), Std(f, 0));
}

TEST(FloatChars, FixedDigitsAreTheStandardLibrarys) {
  // 0.125 at two digits and 2.5 at none lie exactly halfway and show how ties round, to even: 0.12
  // and 2. -0.004 at two digits keeps its sign as -0.00.
  for (double d : {0.0, 0.125, 2.5, 1234.5678, -0.004, 1e20, 999.995, 0.1})
    for (int digits : {0, 1, 2, 3, 6}) {
      char a[400], b[400];
      auto ra = portable::ToChars(a, a + sizeof a, d, std::chars_format::fixed, digits);
      auto rb = std::to_chars(b, b + sizeof b, d, std::chars_format::fixed, digits);
      ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << d << " " << digits;
    }
}

TEST(FloatChars, TooSmallABufferIsRefused) {
  // 0.125 needs five characters and only three are given.
  char buf[3];
  EXPECT_EQ(portable::ToChars(buf, buf + sizeof buf, 0.125f).ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadingAcceptsAndRefusesWhatTheStandardLibraryDoes) {
  const std::vector<std::string> texts = {"0",
                                          "1.5",
                                          "-2",
                                          ".5",
                                          "5.",
                                          "1e3",
                                          "1e",
                                          "1e+",
                                          "1E-2x",
                                          "+1",
                                          " 1",
                                          "",
                                          "-",
                                          ".",
                                          "e5",
                                          "0x10",
                                          "inf",
                                          "-Infinity",
                                          "nan",
                                          "1e40",
                                          "1e-50",
                                          "12abc",
                                          "3.4028235e38",
                                          "1.17549435e-38",
                                          "0.30000001192092896"};
  for (const std::string& t : texts) {
    float a = -7, b = -7;
    auto ra = portable::FromChars(t.data(), t.data() + t.size(), a);
    auto rb = std::from_chars(t.data(), t.data() + t.size(), b);
    EXPECT_EQ(ra.ec, rb.ec) << '"' << t << '"';
    // For "1e" reading must stop at offset 1, after the digit; for "+1" it must fail at offset 0,
    // as from_chars takes no leading plus.
    EXPECT_EQ(ra.ptr - t.data(), rb.ptr - t.data()) << '"' << t << '"';
    // A NaN is unequal even to itself, so comparing the values would fail.
    if (rb.ec == std::errc() && !std::isnan(b)) {
      EXPECT_EQ(a, b) << '"' << t << '"';
    }
  }
  for (float f : Samples()) {
    const std::string t = Std(f, 1);
    // The digits were chosen for a float but are read as a double: the text of 0.1f gives the
    // double nearest 0.1, not the float widened.
    double a = 0, b = 0;
    portable::FromChars(t.data(), t.data() + t.size(), a);
    std::from_chars(t.data(), t.data() + t.size(), b);
    ASSERT_EQ(a, b) << t;
  }
}

}  // namespace
}  // namespace korvanne
