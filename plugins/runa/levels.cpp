// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/levels.h"

#include <algorithm>

namespace zelta::runa {

// Each pass n places a block once every one of its sources holds a level below n, so a block
// placed earlier in the same pass does not count yet. Blocks on a cycle, blocks with an unplaced
// source and blocks without input stay at 0.
std::vector<int> assign_levels(const std::vector<BlockDependencies>& blocks) {
  std::vector<int> level(blocks.size(), 0);
  for (int n = 1;; ++n) {
    bool placed = false;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (level[b] != 0 || !blocks[b].has_input) continue;
      const bool ready = std::all_of(blocks[b].sources.begin(), blocks[b].sources.end(), [&](int source) {
        const int source_level = level[static_cast<std::size_t>(source)];
        return source_level != 0 && source_level < n;
      });
      if (ready) {
        level[b] = n;
        placed = true;
      }
    }
    if (!placed) return level;
  }
}

}  // namespace zelta::runa
