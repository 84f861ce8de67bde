// SPDX-License-Identifier: Apache-2.0
// The scheme every simulation engine is measured on: 250 blocks of
// arithmetic and logic in 25 alike cells, each cell holding a loop through a
// feedback link and feeding the next cell; the same with fewer cells, and the
// same work with each cell a block type of its own (a nested scheme).
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"

namespace zelta::bench {

constexpr int kBenchCells = 25;
constexpr int kBlocksPerCell = 10;

// The block type of one cell in the nested form, and its file name.
constexpr const char* kCellType = "benchcell";

// Named "bench" and its block count ("bench250"). Inputs In0..In7 (LREAL) and
// Enable (BOOL); outputs X0.. (LREAL), one per cell, and Flag (BOOL); the
// block types are all built-ins.
Scheme bench_scheme(int cells = kBenchCells);

// One cell as a scheme of its own, the block type kCellType: inputs A (the
// previous cell's held value), F (its flag) and X (LREAL), outputs Held,
// Flag (for the next cell) and Y (what the flat scheme gives its output X of
// the cell). No item is named O: y7comp's step keeps its result in a local o.
Scheme bench_cell_scheme();

// The work of bench_scheme(cells) with each cell a block of type kCellType,
// named "nested" and the block count of that work ("nested250"); the same
// inputs and outputs.
Scheme nested_bench_scheme(int cells = kBenchCells);

// Writes bench_scheme() as a Y7 file; 0 on success.
int save_bench_scheme(const std::string& path);

// A value text for every input, by input index, that keeps every value of a
// run finite and away from zero.
std::vector<std::string> bench_input_texts();

}  // namespace zelta::bench
