// SPDX-License-Identifier: Apache-2.0
// Imported elements moved apart so that no two overlap on the grid.
#pragma once

#include <vector>

namespace zelta::interop::plcopen {

// An element's cells: its anchor and an estimate of its drawn size.
struct Box {
  int x = 0, y = 0, w = 1, h = 1;
};

// Moves each box, in order, down past every earlier box it overlaps, and
// keeps its anchor within the 0..255 of a Y7 position.
void separate(std::vector<Box>& boxes);

}  // namespace zelta::interop::plcopen
