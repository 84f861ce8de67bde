// SPDX-License-Identifier: Apache-2.0
// Where the annotation lines of a scheme's companion file are written: a
// running position starts at column 1, row 0; "@C,R TEXT" moves it to
// column C, row R and writes TEXT; a line starting with "#" or an "@" line
// without a comma is skipped; after each written line the row moves down.
#pragma once

#include <string>
#include <vector>

namespace zelta::view {

struct PlacedText {
  int column = 0;
  int row = 0;
  std::string text;  // code page 1251; one character per cell
};

std::vector<PlacedText> place_annotations(const std::vector<std::string>& lines);

}  // namespace zelta::view
