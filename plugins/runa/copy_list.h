// Copy lists: what carries values from cell to cell during a cycle. A copy is
// plain (same value type), inverted (the link is drawn with a negation) or
// converting (the value types differ).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// What an inverted BOOL copy gives for a false source: the input-side copies
// of a scheme give -1, the copies after a level 1. Any true source (not only
// -1: stimulus files and SR store 1) gives 0.
enum class BoolInversion : std::int32_t { kTrueIsMinusOne = -1, kTrueIsOne = 1 };

struct CellCopy {
  std::uint32_t from, to;  // indices into the array of the list's value type
};

struct ConvertingCopy {
  CellRef from, to;
  bool inverted;  // negated in the source's type, then converted
};

struct CopyList {
  std::array<std::vector<CellCopy>, kValueTypeCount> plain;
  std::array<std::vector<CellCopy>, kValueTypeCount> inverted;
  std::vector<ConvertingCopy> converting;
};

void add_copy(CopyList& list, CellRef from, CellRef to, bool inverted);

// Plain copies per value type, then inverted ones, then converting ones; each
// list from its last entry to its first.
void run_copies(const CopyList& list, Cells& cells, BoolInversion bool_inversion);

// The negation of a cell's value in its own type, as a number.
double inverted_value(const Cells& cells, CellRef cell, BoolInversion bool_inversion);

// Stores a number of another type into a cell: into BOOL -1 for any non-zero
// value, else 0; into INT and TIME truncated; into LREAL the number.
void store_converted(Cells& cells, CellRef to, double value);

}  // namespace zelta::runa
