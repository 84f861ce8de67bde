// SPDX-License-Identifier: Apache-2.0
#include "core/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelta {
namespace {

using Lines = std::vector<std::string_view>;

// The table pins the rules of split_lines: empty text gives no lines, a final line feed starts no
// extra line, "\r\n" counts as one break, and empty lines inside the text stay.
TEST(TextLines, SplitLinesGivesTheLinesAPersonSees) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"a\rb\n", {"a\rb"}},  // only a carriage return before the line feed goes
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

// for_each_line yields every piece between line feeds unchanged, so a trailing "\r" stays, a final
// feed gives an empty last piece, and even empty text yields one empty line.
TEST(TextLines, ForEachLineKeepsEveryPieceAsItIs) {
  Lines pieces;
  for_each_line("a\r\n\nb\n", [&](std::string_view line) { pieces.push_back(line); });
  EXPECT_EQ(pieces, (Lines{"a\r", "", "b", ""}));
  pieces.clear();
  for_each_line("", [&](std::string_view line) { pieces.push_back(line); });
  EXPECT_EQ(pieces, Lines{""});
}

}  // namespace
}  // namespace zelta
