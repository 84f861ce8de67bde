// SPDX-License-Identifier: Apache-2.0
// Copy lists: what carries values from cell to cell during a cycle. A copy is
// plain (same value type), inverted (the link is drawn with a negation) or
// converting (the value types differ).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// What an inverted BOOL copy gives for a false source: the input-side copies
// of a scheme give -1, the copies after a level 1. Any true source (not only
// -1: stimulus files and SR store 1) gives 0.
enum class BoolInversion : std::int32_t { kTrueIsMinusOne = -1, kTrueIsOne = 1 };

// The sub-lists of a copy list, in the order they run.
enum class CopyKind : std::uint8_t {
  kPlainBool,
  kPlainInt,
  kPlainLreal,
  kPlainTime,
  kInvertedBool,
  kInvertedInt,
  kInvertedLreal,
  kInvertedTime,
  kConverting,  // negated in the source's type first when inverted
};

struct Copy {
  CellRef from, to;
  bool inverted;
};

// The copies of one kind, from the copy added last to the one added first.
struct CopyRun {
  CopyKind kind;
  std::vector<Copy> copies;
};

// The copies in the order they run: plain copies per value type, then
// inverted ones, then converting ones. Only kinds that have copies have a
// run, so a list with a few copies costs a few steps.
struct CopyList {
  std::vector<CopyRun> runs;
};

void add_copy(CopyList& list, CellRef from, CellRef to, bool inverted);

void run_copies(const CopyList& list, Cells& cells, BoolInversion bool_inversion);

// Copies of one kind, in the order given.
void run_copies_of_kind(CopyKind kind, std::span<const Copy> copies, Cells& cells, BoolInversion bool_inversion);

// The negation of a cell's value in its own type, as a number.
double inverted_value(const Cells& cells, CellRef cell, BoolInversion bool_inversion);

// Stores a number of another type into a cell: into BOOL -1 for any non-zero
// value, else 0; into INT and TIME truncated; into LREAL the number.
void store_converted(Cells& cells, CellRef to, double value);

}  // namespace zelta::runa
