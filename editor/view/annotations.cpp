// SPDX-License-Identifier: Apache-2.0
#include "editor/view/annotations.h"

#include <cstdlib>

namespace zelta::view {
namespace {

// Decimal as the C library reads it: leading blanks, a sign, digits; else 0.
int decimal(const std::string& text) {
  // The long is clamped to ±100000 before it is narrowed, so a very long digit string cannot
  // overflow the int cast.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > 100000) return 100000;
  if (value < -100000) return -100000;
  return static_cast<int>(value);
}

}  // namespace

std::vector<PlacedText> place_annotations(const std::vector<std::string>& lines) {
  std::vector<PlacedText> placed;
  int column = 1;
  int row = 0;
  // Each line is copied so that its trailing CR and LF can be stripped. A blank line is still
  // placed, with empty text, and takes a row.
  for (std::string line : lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    std::string text = line;
    if (!line.empty() && line[0] == '@') {
      const std::size_t comma = line.find(',');
      if (comma == std::string::npos) continue;
      // For "@3,7 HELLO", comma is 2 and column reads "3"; blank is 4, so row reads the one
      // character "7" and text is "HELLO". Without a blank, the whole rest is the row and the text
      // is empty.
      column = decimal(line.substr(1, comma - 1));
      const std::size_t blank = line.find(' ', comma + 1);
      row = decimal(line.substr(comma + 1, blank == std::string::npos ? std::string::npos : blank - comma - 1));
      text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    placed.push_back(PlacedText{column, row, text});
    // The row advances after every placed text, "@" lines included, so the next plain line lands
    // at row R+1 of the same column.
    ++row;
  }
  return placed;
}

}  // namespace zelta::view
