// The scheme every simulation engine is measured on: 250 blocks of
// arithmetic and logic in 25 alike cells, each cell holding a loop through a
// feedback link and feeding the next cell.
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"

namespace zelta::bench {

constexpr int kBenchCells = 25;
constexpr int kBlocksPerCell = 10;

// Inputs In0..In7 (LREAL) and Enable (BOOL); outputs X0..X24 (LREAL) and
// Flag (BOOL); the block types are all built-ins.
Scheme bench_scheme();

// Writes it as a Y7 file; 0 on success.
int save_bench_scheme(const std::string& path);

// A value text for every input, by input index, that keeps every value of a
// run finite and away from zero.
std::vector<std::string> bench_input_texts();

}  // namespace zelta::bench
