// SPDX-License-Identifier: Apache-2.0
// What a new version of the program takes over from the running one: the
// values of the items and the state of the function blocks that keep their
// name and type (a counter its count, a running timer its start). Matched away
// from the scan cycle; applied at the cycle boundary, where it is a plain copy.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "plugins/runa/value_cells.h"
#include "sender/ctl/runtime/loaded_program.h"

namespace zelta::sender {

struct StateTransfer {
  std::vector<std::pair<runa::CellRef, runa::CellRef>> cells;   // running's cell, fresh's cell
  std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;  // indexes into the flat programs' blocks
};

// Items match by table, name and value type; function blocks by instance path
// and kind, and take over their outputs and memory (not their inputs, which
// the new version may feed otherwise).
StateTransfer match_state(const LoadedProgram& running, const LoadedProgram& fresh);

void apply_state(const StateTransfer& transfer, const LoadedProgram& running, LoadedProgram& fresh);

}  // namespace zelta::sender
