// SPDX-License-Identifier: Apache-2.0
#include "library/standard_blocks.h"

#include <array>

namespace zelta::library {

std::span<const StandardBlock> standard_blocks() {
  // A function-local static is built once, on the first call, and lives to the program's end, so
  // the returned span and the pointers from find_standard_block stay valid. The size must equal
  // the number of rows, and the row order is the run order the header describes.
  static const std::array<StandardBlock, 10> table = {{
      {"SR", {{"S1", "BOOL"}, {"R", "BOOL"}}, {{"Q1", "BOOL"}}},
      {"RS", {{"S", "BOOL"}, {"R1", "BOOL"}}, {{"Q1", "BOOL"}}},
      {"TP", {{"IN", "BOOL"}, {"PT", "TIME"}}, {{"Q", "BOOL"}, {"ET", "TIME"}}},
      {"TON", {{"IN", "BOOL"}, {"PT", "TIME"}}, {{"Q", "BOOL"}, {"ET", "TIME"}}},
      {"TOF", {{"IN", "BOOL"}, {"PT", "TIME"}}, {{"Q", "BOOL"}, {"ET", "TIME"}}},
      {"CTU", {{"CU", "BOOL"}, {"R", "BOOL"}, {"PV", "INT"}}, {{"Q", "BOOL"}, {"CV", "INT"}}},
      {"CTD", {{"CD", "BOOL"}, {"LD", "BOOL"}, {"PV", "INT"}}, {{"Q", "BOOL"}, {"CV", "INT"}}},
      {"CTUD",
       {{"CU", "BOOL"}, {"CD", "BOOL"}, {"R", "BOOL"}, {"LD", "BOOL"}, {"PV", "INT"}},
       {{"QU", "BOOL"}, {"QD", "BOOL"}, {"CV", "INT"}}},
      {"F_TRIG", {{"CLK", "BOOL"}}, {{"Q", "BOOL"}}},
      {"R_TRIG", {{"CLK", "BOOL"}}, {{"Q", "BOOL"}}},
  }};
  return table;
}

// This is a linear search over the ten rows that returns the first match. "ton" finds nothing,
// because case counts.
const StandardBlock* find_standard_block(std::string_view type_name) {
  for (const StandardBlock& block : standard_blocks()) {
    if (type_name == block.type_name) return &block;
  }
  return nullptr;
}

}  // namespace zelta::library
