// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/copy_list.h"

#include <algorithm>

namespace zelta::runa {

namespace {

// Zero becomes the inversion's integer value and any non-zero value becomes 0, so 0 and 5 give
// that value and 0.
std::int32_t negate_bool(std::int32_t value, BoolInversion inversion) {
  return value == 0 ? static_cast<std::int32_t>(inversion) : 0;
}

CopyKind kind_of(ValueType from, ValueType to, bool inverted) {
  if (from != to) return CopyKind::kConverting;
  // The kind lies value_type_slot(from) places after kPlainBool or kInvertedBool, so each group of
  // kinds must follow the value types' slot order.
  const int first = static_cast<int>(inverted ? CopyKind::kInvertedBool : CopyKind::kPlainBool);
  return static_cast<CopyKind>(first + value_type_slot(from));
}

// Copies within one value type's cells, through `map`.
template <typename T, typename Map>
void copy_each(std::span<const Copy> copies, std::vector<T>& values, Map map) {
  // Copies run in their stored order on the same vector, so a copy that reads a cell an earlier
  // copy wrote gets the new value.
  for (const Copy& copy : copies) values[copy.to.index] = map(values[copy.from.index]);
}

}  // namespace

void add_copy(CopyList& list, CellRef from, CellRef to, bool inverted) {
  const CopyKind kind = kind_of(from.type, to.type, inverted);
  // Runs stay sorted by kind. lower_bound finds the kind's run, and a missing one is inserted in
  // its place, so each kind has at most one run.
  auto run = std::lower_bound(list.runs.begin(), list.runs.end(), kind,
                              [](const CopyRun& r, CopyKind k) { return r.kind < k; });
  if (run == list.runs.end() || run->kind != kind) run = list.runs.insert(run, CopyRun{kind, {}});
  // A run goes from its last copy to its first.
  run->copies.insert(run->copies.begin(), Copy{from, to, inverted});
}

void run_copies(const CopyList& list, Cells& cells, BoolInversion bool_inversion) {
  // Runs execute in ascending CopyKind order, each through run_copies_of_kind.
  for (const CopyRun& run : list.runs) run_copies_of_kind(run.kind, run.copies, cells, bool_inversion);
}

void run_copies_of_kind(CopyKind kind, std::span<const Copy> copies, Cells& cells, BoolInversion bool_inversion) {
  switch (kind) {
    case CopyKind::kPlainBool: copy_each(copies, cells.bools, [](std::int32_t v) { return v; }); break;
    case CopyKind::kPlainInt: copy_each(copies, cells.ints, [](std::int16_t v) { return v; }); break;
    case CopyKind::kPlainLreal: copy_each(copies, cells.lreals, [](double v) { return v; }); break;
    case CopyKind::kPlainTime: copy_each(copies, cells.times, [](std::uint32_t v) { return v; }); break;
    case CopyKind::kInvertedBool:
      copy_each(copies, cells.bools, [bool_inversion](std::int32_t v) { return negate_bool(v, bool_inversion); });
      break;
    case CopyKind::kInvertedInt:
      // This is a bitwise complement in 16 bits: 5 becomes -6.
      copy_each(copies, cells.ints, [](std::int16_t v) { return static_cast<std::int16_t>(~v); });
      break;
    case CopyKind::kInvertedLreal: copy_each(copies, cells.lreals, invert_lreal); break;
    // The 32-bit count is complemented: 0 becomes 4294967295.
    case CopyKind::kInvertedTime: copy_each(copies, cells.times, [](std::uint32_t v) { return ~v; }); break;
    case CopyKind::kConverting:
      for (const Copy& copy : copies) {
        // A converting copy passes through a double. The source is read, or inverted in its own
        // type, first, then stored according to the target's type.
        store_converted(cells, copy.to,
                        copy.inverted ? inverted_value(cells, copy.from, bool_inversion) : cells.read(copy.from));
      }
      break;
  }
}

// One cell is inverted in its own type and returned as a double, by the same rules as the inverted
// copies; a type outside the four gives 0.
double inverted_value(const Cells& cells, CellRef cell, BoolInversion bool_inversion) {
  switch (cell.type) {
    case ValueType::kBool: return negate_bool(cells.bools[cell.index], bool_inversion);
    case ValueType::kInt: return static_cast<std::int16_t>(~cells.ints[cell.index]);
    case ValueType::kLreal: return invert_lreal(cells.lreals[cell.index]);
    case ValueType::kTime: return ~cells.times[cell.index];
  }
  return 0;
}

void store_converted(Cells& cells, CellRef to, double value) {
  // A bool target goes through converted_bool; every other type goes through cells.store.
  if (to.type == ValueType::kBool) {
    cells.bools[to.index] = converted_bool(value);
    return;
  }
  cells.store(to, value);
}

}  // namespace zelta::runa
