// SPDX-License-Identifier: Apache-2.0
#include "core/literal.h"

#include <gtest/gtest.h>

#include "core/types.h"

namespace zelta {
namespace {

// The numeric group includes the bit-string types BYTE to LWORD and COMPLEX. Names match
// case-sensitively: "int" and "Bool" are refused, and so are the empty name and the generic
// ANY_NUM.
TEST(TypeGroups, NumericAndElementaryNames) {
  for (const char* type : {"SINT", "INT", "DINT", "LINT", "USINT", "UINT", "UDINT", "ULINT", "BYTE", "WORD", "DWORD",
                           "LWORD", "REAL", "LREAL", "COMPLEX"}) {
    EXPECT_TRUE(is_numeric_type(type)) << type;
    EXPECT_TRUE(is_elementary_type(type)) << type;
  }
  for (const char* type : {"BOOL", "STRING", "WSTRING", "TIME", "DATE", "TOD", "DT", "TIME_OF_DATE", "DATE_AND_TIME"}) {
    EXPECT_FALSE(is_numeric_type(type)) << type;
    EXPECT_TRUE(is_elementary_type(type)) << type;
  }
  for (const char* type : {"ANY_NUM", "int", "Bool", "", "FOO"}) EXPECT_FALSE(is_elementary_type(type)) << type;
}

struct LiteralCase {
  const char* type;
  // An absent text differs from an empty one. BOOL gives "0" for absent but "@" for empty; LREAL
  // gives "0" for absent but "" for empty.
  const char* text;    // nullptr: no text at all
  const char* simple;  // result at 1 tick per ms
  const char* full;    // result at 100 ticks per ms
};

class NormaliseLiteral : public testing::TestWithParam<LiteralCase> {};

// Every case runs at both tick rates, since only TIME results depend on the rate.
TEST_P(NormaliseLiteral, GivesCanonicalTextOrMarker) {
  const LiteralCase& c = GetParam();
  std::optional<std::string_view> text;
  if (c.text) text = c.text;
  EXPECT_EQ(normalise_literal(c.type, text, kTicksPerMsSimple), c.simple);
  EXPECT_EQ(normalise_literal(c.type, text, kTicksPerMsFull), c.full);
}

// Worked numbers: T#1h30m is 5,400,000 ms, or 540,000,000 ticks at 100 per ms. T#11h59m is
// 43,140,000 ms, but ×100 gives 4,314,000,000, which exceeds 4,294,967,295, so only the full rate
// refuses it. A plain TIME number is seconds, so "5000000" is 5e9 ms and is refused at both rates.
// T#2.5ms truncates to 2 at 1 tick per ms. TRUE becomes "-1", a leading "=" is dropped, other
// texts come back uppercased, and "@", "@1" and "@2" are distinct markers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseLiteral,
    testing::Values(
        // BOOL: six accepted spellings, case-insensitive, nothing else.
        LiteralCase{"BOOL", "true", "-1", "-1"}, LiteralCase{"BOOL", "FALSE", "0", "0"},
        LiteralCase{"BOOL", "1", "-1", "-1"}, LiteralCase{"BOOL", "0", "0", "0"},
        LiteralCase{"BOOL", "bool#1", "-1", "-1"}, LiteralCase{"BOOL", "BOOL#0", "0", "0"},
        LiteralCase{"BOOL", "2", "@", "@"}, LiteralCase{"BOOL", "yes", "@", "@"}, LiteralCase{"BOOL", "", "@", "@"},
        LiteralCase{"BOOL", nullptr, "0", "0"}, LiteralCase{"BOOL", "=TRUE", "-1", "-1"},
        // Numbers pass through; a typed prefix must name the type itself.
        LiteralCase{"INT", "INT#7", "7", "7"}, LiteralCase{"INT", "int#-7", "-7", "-7"},
        LiteralCase{"INT", "DINT#7", "@", "@"}, LiteralCase{"WORD", "16#FF", "@", "@"},
        LiteralCase{"INT", "abc", "ABC", "ABC"}, LiteralCase{"LREAL", "=2.5e3", "2.5E3", "2.5E3"},
        LiteralCase{"REAL", nullptr, "0", "0"}, LiteralCase{"LREAL", "", "", ""},
        // Durations.
        LiteralCase{"TIME", "T#1s", "1000", "100000"}, LiteralCase{"TIME", "t#1h30m", "5400000", "540000000"},
        LiteralCase{"TIME", "T#90m", "5400000", "540000000"}, LiteralCase{"TIME", "T#1.5s", "1500", "150000"},
        LiteralCase{"TIME", "T#250ms", "250", "25000"}, LiteralCase{"TIME", "T#1m_30s", "90000", "9000000"},
        LiteralCase{"TIME", "T#90s", "90000", "9000000"}, LiteralCase{"TIME", "TIME#2m", "120000", "12000000"},
        LiteralCase{"TIME", "T#1.5h", "5400000", "540000000"}, LiteralCase{"TIME", "T#0.5m", "30000", "3000000"},
        LiteralCase{"TIME", "T#2.5ms", "2", "250"}, LiteralCase{"TIME", "T#1s1s", "2000", "200000"},
        LiteralCase{"TIME", "T#12h", "@2", "@2"}, LiteralCase{"TIME", "T#1d", "@2", "@2"},
        LiteralCase{"TIME", "T#1day", "@", "@"}, LiteralCase{"TIME", "T#1hr", "@", "@"},
        LiteralCase{"TIME", "T#1mx", "@", "@"}, LiteralCase{"TIME", "T#1sec", "@", "@"},
        LiteralCase{"TIME", "T#1x", "@", "@"}, LiteralCase{"TIME", "T#5", "@", "@"},
        LiteralCase{"TIME", "TOD#1s", "@", "@"},
        // Plain seconds.
        LiteralCase{"TIME", "1.5", "1500", "150000"}, LiteralCase{"TIME", "0", "0", "0"},
        LiteralCase{"TIME", "x", "@", "@"}, LiteralCase{"TIME", "-1", "@", "@"}, LiteralCase{"TIME", nullptr, "0", "0"},
        // Beyond an unsigned 32-bit tick count: 11 h 59 m fits in ms, not in 10 us ticks.
        LiteralCase{"TIME", "T#11h59m", "43140000", "@"}, LiteralCase{"TIME", "5000000", "@", "@"},
        // Texts and dates.
        LiteralCase{"STRING", "abc", "ABC", "ABC"}, LiteralCase{"WSTRING", nullptr, "\"\"", "\"\""},
        LiteralCase{"DATE", "D#2001-01-01", "2001-01-01", "2001-01-01"},
        LiteralCase{"DATE", "date#2001-01-01", "2001-01-01", "2001-01-01"}, LiteralCase{"DATE", "2001-01-01", "@", "@"},
        LiteralCase{"DATE", nullptr, "0", "0"}, LiteralCase{"TOD", "tod#12:00", "12:00", "12:00"},
        LiteralCase{"TIME_OF_DATE", "T#1s", "@", "@"},
        LiteralCase{"DT", "DT#2001-01-01-12:00", "2001-01-01-12:00", "2001-01-01-12:00"},
        LiteralCase{"DATE_AND_TIME", "D#1", "@", "@"},
        // Not an elementary type.
        LiteralCase{"FOO", "1", "@1", "@1"}, LiteralCase{"ANY_NUM", nullptr, "@1", "@1"}));

// A 511-character text is uppercased whole, with no truncation. The two-argument call uses the
// default tick rate.
TEST(NormaliseLiteral, LongTextsPassThrough) {
  const std::string text(511, 'x');
  EXPECT_EQ(normalise_literal("STRING", text), std::string(511, 'X'));
}

// Parsing stops at the first character that cannot extend a number, and text with no numeric
// prefix reads as 0.
TEST(ParseNumber, ReadsTheLongestNumericPrefix) {
  EXPECT_DOUBLE_EQ(parse_number("-1"), -1.0);
  EXPECT_DOUBLE_EQ(parse_number("2.5E3"), 2500.0);
  EXPECT_DOUBLE_EQ(parse_number("12ABC"), 12.0);
  EXPECT_DOUBLE_EQ(parse_number("ABC"), 0.0);
  // Marker detection: a text starting with "@" counts, and the empty string does not.
  EXPECT_TRUE(is_error_marker("@2"));
  EXPECT_FALSE(is_error_marker("-1"));
  EXPECT_FALSE(is_error_marker(""));
}

}  // namespace
}  // namespace zelta
