// SPDX-License-Identifier: Apache-2.0
// A translated scheme: its cells, its copy lists and its blocks grouped into
// levels. A cycle runs it flattened (flat_program.h).
#pragma once

#include <string>
#include <vector>

#include "plugins/runa/copy_list.h"
#include "plugins/runa/function_blocks.h"
#include "plugins/runa/functions.h"
#include "plugins/runa/value_cells.h"

namespace zelta::runa {

struct Program;

// The objects of a level in the order they run: functions, then nested
// schemes, each from the last block to the first; then the function blocks
// kind after kind (SR, RS, TP, ... R_TRIG), each kind from its last block to
// its first.
struct Level {
  std::vector<FunctionObject> functions;
  std::vector<Program> nested;
  std::vector<FunctionBlock> blocks;  // as translated; the flattened program runs copies of them
  // Beside each block, its instance name: nested schemes' blocks get their
  // holder's name and "." before theirs, a block without a name "#" and its
  // index in its scheme.
  std::vector<std::string> block_names;
  CopyList copies;  // from the outputs of this level's blocks to their readers
};

struct Program {
  CopyList input_copies;  // from the scheme's inputs to their readers
  std::vector<Level> levels;
  // The cells of the scheme's items, in table order; a nested scheme's inputs
  // and outputs are the pins of the block that holds it.
  std::vector<ItemCell> inputs;
  std::vector<ItemCell> outputs;
  std::vector<ItemCell> temps;
  // The cells of each block's output pins, in block table order: what a host
  // shows beside the pins.
  std::vector<std::vector<ItemCell>> block_outputs;
};

}  // namespace zelta::runa
