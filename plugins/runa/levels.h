// SPDX-License-Identifier: Apache-2.0
// Grouping the blocks of a scheme into levels: a block runs in the first level
// after every block it reads (over links that are not feedback links).
#pragma once

#include <vector>

namespace zelta::runa {

struct BlockDependencies {
  bool has_input = false;    // at least one link drives one of its pins
  std::vector<int> sources;  // blocks it reads over non-feedback links
};

// The level (1, 2, ...) of every block, or 0 for a block that is never placed
// (one without input pins). Level n takes, in block order, every block not
// yet placed whose sources all sit in levels below n; the first level that
// takes no block ends the assignment.
std::vector<int> assign_levels(const std::vector<BlockDependencies>& blocks);

}  // namespace zelta::runa
