// SPDX-License-Identifier: Apache-2.0
// The chain schemes the engines are measured on function by function: 120
// blocks of one built-in at one arity, each reading the one or two blocks
// before it (with an ADD between them), for every value type its pins take;
// and 120 blocks of built-ins drawn at random, by seed. Native code, lumo and
// runa step the same file.
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"

namespace zelta::bench {

constexpr int kChainBlocks = 120;

struct ChainCase {
  std::string label;       // "ADD3 INT", "MIX seed 2"
  std::string scheme;      // the scheme's name: its file and y7comp's header
  std::uint16_t code = 0;  // the built-in of every block; 0 for a random mix
  int arity = 0;           // its inputs
  std::string input_type;  // of the chain's two inputs
  unsigned seed = 0;       // a mix's
};

std::vector<ChainCase> chain_cases();

// In0 and In1 of the case's input type, the chain, and output Out (LREAL)
// reading the last block. A block reads the block before it on its even pins
// and the one before that on its odd ones (In0 and In1 before the first). In
// a chain of one function an ADD of the two blocks before follows each of its
// blocks but the last: the compiler of the native code would otherwise fold
// a chain of a function that gives the same on itself (MOVE, ABS, MAX of the
// two before) into one call, and measure nothing.
Scheme chain_scheme(const ChainCase& c);

// The inputs' texts: 1 and -1, TRUE and FALSE for BOOL; every chain stays
// clear of values so small that arithmetic on them slows down.
std::vector<std::string> chain_input_texts(const ChainCase& c);

// Whether the case's blocks choose by comparing (the comparisons, SEL, MAX,
// MIN, NOT, the mixes): those are measured also on inputs that change from
// step to step, where a choice is not the same every time.
bool chooses(const ChainCase& c);

// Inputs for steps that change them: pairs of texts drawn from -1, 0, 1 and
// 2 (TRUE and FALSE for BOOL), the same for every run.
std::vector<std::vector<std::string>> varying_input_texts(const ChainCase& c);

}  // namespace zelta::bench
