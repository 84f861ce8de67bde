// SPDX-License-Identifier: Apache-2.0
#include "compiler/constant_text.h"

#include <gtest/gtest.h>

namespace zelta::compiler {
namespace {

// Each case lists the type, the literal and the exact C++ text expected. BOOL true becomes -1, and
// leading zeros are dropped instead of being read as octal. TIME becomes seconds times INSECOND:
// T#1m30s gives 60+30 = 90, written as 90.0000. T#1.0015s keeps only whole milliseconds, giving
// 1.0010.
TEST(ConstantText, WritesNumbersCppReadsAsTheEnginesDo) {
  struct Case {
    const char* type;
    const char* literal;
    const char* text;
  } cases[] = {
      {"BOOL", "TRUE", "-1"},
      {"BOOL", "false", "0"},
      {"BOOL", "=1", "-1"},
      {"LREAL", "2.5", "2.5"},
      {"LREAL", "-1.5e3", "-1.5E3"},
      {"REAL", ".5", ".5"},
      {"INT", "INT#7", "7"},
      {"INT", "+3", "+3"},
      {"INT", "007", "7"},  // not octal
      {"INT", "-0012", "-12"},
      {"INT", "0", "0"},
      {"LINT", "1234567890123456789", "1234567890123456789.0"},
      {"STRING", "123", "123"},
      {"TIME", "T#5s", "5.0000*INSECOND"},
      {"TIME", "T#1m30s", "90.0000*INSECOND"},
      {"TIME", "t#1m_30s", "90.0000*INSECOND"},
      {"TIME", "TIME#250ms", "0.2500*INSECOND"},
      {"TIME", "T#1.0015s", "1.0010*INSECOND"},  // whole milliseconds, as the engines count
      {"TIME", "10", "10*INSECOND"},
      {"TIME", "1.5", "1.5000*INSECOND"},
      {"TIME", "=2", "2*INSECOND"},
      {"TIME", "0", "0*INSECOND"},
  };
  for (const Case& c : cases) {
    std::string text;
    // A fresh string per case keeps an earlier case's text out of this check.
    const Failure failure = constant_text(c.type, c.literal, text);
    EXPECT_FALSE(failure) << c.type << " " << c.literal;
    EXPECT_EQ(text, c.text) << c.type << " " << c.literal;
  }
}

// These cases are refused: hour and day units, negative or non-numeric TIME, a DINT# prefix on an
// INT, based literals, digit separators, a bare exponent, inf, quoted strings, dates and unknown
// types.
TEST(ConstantText, RefusesWhatIsNoNumber) {
  struct Case {
    const char* type;
    const char* literal;
  } cases[] = {
      {"BOOL", "2"},       {"TIME", "T#12h"},        {"TIME", "T#1d"},  {"TIME", "x"},
      {"TIME", "-1"},      {"INT", "DINT#7"},        {"WORD", "16#FF"}, {"INT", "abc"},
      {"INT", ""},         {"INT", "1_000"},         {"INT", "1e"},     {"LREAL", "inf"},
      {"STRING", "'abc'"}, {"DATE", "D#2001-01-01"}, {"FOO", "1"},
  };
  for (const Case& c : cases) {
    std::string text;
    const Failure failure = constant_text(c.type, c.literal, text);
    // ASSERT stops at the first accepted literal and shows the text it produced.
    ASSERT_TRUE(failure) << c.type << " " << c.literal << " gave " << text;
    EXPECT_EQ(failure->code, kErrorBadConstant);
    // The detail must echo the literal exactly, including the empty one.
    EXPECT_EQ(failure->detail, c.literal);
    EXPECT_EQ(failure->reader_code, 0);
  }
}

}  // namespace
}  // namespace zelta::compiler
