// SPDX-License-Identifier: Apache-2.0
// Fixed-decimal texts against the C library's printf, which they replace in
// the simulators' value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/fixed_text.h"

namespace zelta {
namespace {

// Reference text from the C library's rounding, which write_fixed must match character for
// character.
std::string printf_text(double value, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// write_fixed writes no terminator and returns one past the last character written, or null when
// the text would not fit between the two pointers. The marker string then shows up in the failure
// message in place of a number.
std::string fixed_text(double value, int decimals) {
  char text[512];
  char* end = write_fixed(text, text + sizeof text, value, decimals);
  return end ? std::string(text, end) : "(does not fit)";
}

// Checks every decimal count from 0 through kMaxFixedDecimals inclusive.
void expect_as_printf(double value) {
  for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
    EXPECT_EQ(fixed_text(value, decimals), printf_text(value, decimals)) << value << " with " << decimals;
  }
}

TEST(FixedText, WritesWhatPrintfWrites) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // The cases cover signed zero, exact ties of the last decimal (2.5, 0.125, 0.00025), carries
  // into a new leading digit (9.99995, 99999.99995, 0.9999999), subnormals, integers past 2^53
  // (9007199254740993.0 is not representable and reads as 2^53), both extremes, and infinities and
  // NaNs of either sign.
  const double cases[] = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      3.14159,
      -3.14159,
      1500.0 / 1000,
      2.5,
      0.5,
      1.5,
      -2.5,
      0.125,
      0.375,
      -0.125,
      0.00005,
      0.00015,
      0.00025,
      -0.00004,
      1.00005,
      9.99995,
      99999.99995,
      0.1,
      0.7,
      0.99996,
      -9.99996,
      99.5,
      0.9999999,
      -0.9999999,
      1e-320,
      -1e-320,
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      123456789.123456789,
      999999999999999.9,
      -999999999999999.9,
      1e15,
      1e15 + 0.5,
      4503599627370495.5,
      9007199254740993.0,
      1e19,
      1e22,
      -1e300,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::lowest(),
      inf,
      -inf,
      nan,
      -nan,
  };
  for (double value : cases) expect_as_printf(value);
}

// Values spread over every magnitude the simulators show, and values close to
// a tie of the last decimal.
TEST(FixedText, AgreesWithPrintfOnRandomValues) {
  // The fixed seed makes every run draw the same values, so a failure repeats.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-12, 17);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    // Magnitudes from 1e-12 up to 1e17, with either sign and a fractional exponent.
    expect_as_printf(unit(random) * std::pow(10.0, exponent(random)));
    // The value has four decimals plus half a unit of the fourth: 0.123456 gives round(123456) /
    // 1e4 + 0.00005 = 12.34565.
    const double tie = std::round(unit(random) * 1e6) / 1e4 + 0.00005;
    expect_as_printf(tie);
    // These are the doubles just below and just above the tie. A wrong rounding decision at four
    // decimals shows up on one side or the other.
    expect_as_printf(std::nextafter(tie, 0.0));
    expect_as_printf(std::nextafter(tie, 1e9));
  }
}

TEST(FixedText, RefusesWhatDoesNotFit) {
  char text[6];
  // Only 6 bytes are available and nothing is reserved for a terminator, so "1.2345" fills the
  // buffer exactly.
  EXPECT_EQ(write_fixed(text, text + sizeof text, -1.2345, 4), nullptr);  // "-1.2345" needs 7
  char* end = write_fixed(text, text + sizeof text, 1.2345, 4);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(text, end), "1.2345");
  // With zero decimals, 1e300 needs 301 digits.
  EXPECT_EQ(write_fixed(text, text + sizeof text, 1e300, 0), nullptr);
  // A decimal count outside 0..kMaxFixedDecimals is refused, not clamped.
  EXPECT_EQ(write_fixed(text, text + sizeof text, 1.0, kMaxFixedDecimals + 1), nullptr);
  EXPECT_EQ(write_fixed(text, text + sizeof text, 1.0, -1), nullptr);
}

}  // namespace
}  // namespace zelta
