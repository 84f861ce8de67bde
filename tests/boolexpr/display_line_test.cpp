// SPDX-License-Identifier: Apache-2.0
// Program lines between file text and display form.
#include "boolexpr/model/display_line.h"

#include <gtest/gtest.h>

namespace zelta::bxe {
namespace {

// The depths of a display line as digits, one per character.
std::string depths(const DisplayLine& line) {
  std::string text;
  // One digit per display character, valid while depths stay at 9 or below.
  for (const DisplayChar& dc : line) text += static_cast<char>('0' + dc.depth);
  return text;
}

TEST(NormalizeLine, CutsCommentAndLineEndRemovesBlanksAndRaisesCase) {
  // Everything from '%' is cut, along with "\r", tabs and spaces, and letters are upper-cased. In
  // the second call, the text after the first line end is dropped.
  EXPECT_EQ(normalize_line(" a, b\t% inputs A and B\r"), "A,B");
  EXPECT_EQ(normalize_line("y = a & b\r\nrest"), "Y=A&B");
  // Cyrillic letters of code page 1251, ё included.
  EXPECT_EQ(normalize_line("\xEF\xF3\xF1\xEA \xB8"), "\xCF\xD3\xD1\xCA\xA8");
  // A line holding only a comment normalizes to an empty string.
  EXPECT_EQ(normalize_line("%only a comment"), "");
}

struct DisplayCase {
  const char* text;
  // Holds one character per display position, so it is the same length as depths.
  const char* chars;   // display characters
  const char* depths;  // inversion depth of each
};

class ExpressionDisplay : public testing::TestWithParam<DisplayCase> {};

// The display form holds no "!". Writing it back must restore every inversion from the depths
// alone.
TEST_P(ExpressionDisplay, GivesCharactersAndDepthsAndWritesBack) {
  const DisplayCase& c = GetParam();
  const std::optional<DisplayLine> line = expression_display(c.text);
  ASSERT_TRUE(line) << c.text;
  EXPECT_EQ(display_chars(*line), c.chars);
  EXPECT_EQ(depths(*line), c.depths);
  // "*" is written back as "&"; everything else as it was read.
  std::string expected = c.text;
  for (char& ch : expected) ch = ch == '*' ? '&' : ch;
  EXPECT_EQ(display_text(*line), expected);
}

// An inversion is never a display character; it adds one to the depth of the name or group it
// covers. "!AB" gives depth 1 to both letters of the name AB, and "!(!A+B)" gives 1 to the whole
// group and 2 to A. "->", "=>" and "&" each become one character, so "A->B=>C" has five. Literals
// such as "#1F" and "'X'" take the inversion as a whole.
INSTANTIATE_TEST_SUITE_P(Forms, ExpressionDisplay,
                         testing::Values(DisplayCase{"A&B+C",
                                                     "A\xF9"
                                                     "B+C",
                                                     "00000"},
                                         DisplayCase{"A*B",
                                                     "A\xF9"
                                                     "B",
                                                     "000"},
                                         DisplayCase{"!AB+C", "AB+C", "1100"}, DisplayCase{"!!A", "A", "2"},
                                         DisplayCase{"!(A+B)&C",
                                                     "(A+B)\xF9"
                                                     "C",
                                                     "1111100"},
                                         DisplayCase{"!(!A+B)", "(A+B)", "12111"},
                                         DisplayCase{"!(!(A)+B)", "((A)+B)", "1222111"},
                                         DisplayCase{"A->B=>C",
                                                     "A\x1A"
                                                     "B\x1D"
                                                     "C",
                                                     "00000"},
                                         DisplayCase{"!A->!B",
                                                     "A\x1A"
                                                     "B",
                                                     "101"},
                                         DisplayCase{"A&!#1F", "A\xF9#1F", "00111"},
                                         DisplayCase{"A&!'X'", "A\xF9'X'", "00111"}));

TEST(ExpressionDisplay, RefusesUnbalancedParenthesesArrowsInsideAndBareInversions) {
  // The cases are unbalanced or misordered parentheses, arrows inside parentheses, an inversion
  // covering nothing, and an inversion before an operator or a minus.
  for (const char* text : {"(A+B", "A+B)", "(A->B)", "!(A=>B)", "A&!", "!+A", "A)(", "!-B"}) {
    EXPECT_FALSE(expression_display(text)) << text;
  }
}

TEST(LineDisplay, KeepsTheTargetAndItsEqualsSignUninverted) {
  const std::optional<DisplayLine> line = line_display("Y=!A->B");
  ASSERT_TRUE(line);
  EXPECT_EQ(display_chars(*line),
            "Y=A\x1A"
            "B");
  // Target and "=" stay at depth 0. Only A, covered by the inversion, gets depth 1.
  EXPECT_EQ(depths(*line), "00100");
  EXPECT_EQ(display_text(*line), "Y=!A->B");
  // A line without "=" has no target and is refused.
  EXPECT_FALSE(line_display("YA"));
}

}  // namespace
}  // namespace zelta::bxe
