// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zelta::lumo {
namespace {

// Formats into a 256-byte buffer and returns the text up to its terminator, so every case is
// checked against that one buffer size.
std::string text_of(std::string_view type, double value) {
  char buffer[256];
  format_value_text(type, value, buffer, sizeof buffer);
  return buffer;
}

TEST(ValueText, ByTheItemsType) {
  struct Case {
    const char* type;
    double value;
    const char* text;
  } cases[] = {
      {"BOOL", 0, "FALSE"},
      {"BOOL", 0.5, "TRUE"},
      {"BOOL", -1, "TRUE"},
      {"TIME", 1500, "T#1.500s"},
      {"TIME", 0, "T#0.000s"},
      {"LREAL", 3.14159, "3.1416s"},
      {"REAL", -0.5, "-0.5000s"},
      {"INT", 2.9, "2"},
      {"WORD", -2.9, "-2"},
      {"DINT", 3e9, "3000000000"},
      {"UDINT", 4294967295.0, "4294967295"},
      {"STRING", 7, "7"},
      {"INT", NAN, "0"},
      {"Bool", -1, "-1"},  // type names are compared exactly
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(c.type, c.value), c.text) << c.type << " " << c.value;
}

// Of 300 bytes filled with x only 256 are offered; the 1e300 text is longer, so it must be cut to
// 255 characters and a terminator, leaving byte 256 untouched.
TEST(ValueText, NeverOverrunsItsBuffer) {
  char buffer[300];
  std::memset(buffer, 'x', sizeof buffer);
  format_value_text("LREAL", 1e300, buffer, 256);
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_EQ(buffer[256], 'x');
}

TEST(ValueText, NumbersReadAsTheEditorsFormatsWriteThem) {
  // The texts are written without printf; its formats are the reference.
  const double values[] = {0,          -0.0,        1e-5,  -1e-5,   0.00005,  0.99995,  2.5,       -2.5,
                           1234.56789, 1e15,        -1e15, 1e300,   1e-300,   INFINITY, -INFINITY, NAN,
                           -NAN,       123456.0005, 0.125, 4.00005, -7.99995, 86400000};
  for (const double v : values) {
    char expected[400];
    // snprintf is limited to 256, the size text_of passes, so a long value such as 1e300 is cut
    // the same way on both sides.
    std::snprintf(expected, 256, "%4.4lfs", v);
    EXPECT_EQ(text_of("LREAL", v), expected) << v;
    std::snprintf(expected, 256, "T#%3.3lfs", v / 1000);
    EXPECT_EQ(text_of("TIME", v), expected) << v;
  }
}

TEST(TwoDecimalValue, RoundsToTwoDecimals) {
  EXPECT_EQ(two_decimal_value(3.14159), 3.14);
  EXPECT_EQ(two_decimal_value(-1), -1.0);
  EXPECT_EQ(two_decimal_value(-0.006), -0.01);
  EXPECT_EQ(two_decimal_value(1e300), 1e300);
  EXPECT_TRUE(std::isnan(two_decimal_value(NAN)));
}

}  // namespace
}  // namespace zelta::lumo
