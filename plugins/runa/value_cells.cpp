// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// Matching is exact and case-sensitive, and two names can share one cell type: "WORD" gives the
// INT cell and "REAL" the LREAL cell, while "bool" or "DINT" give no cell at all.
std::optional<ValueType> value_type_of(std::string_view type_name) {
  if (type_name == "BOOL") return ValueType::kBool;
  if (type_name == "INT" || type_name == "WORD") return ValueType::kInt;
  if (type_name == "LREAL" || type_name == "REAL") return ValueType::kLreal;
  if (type_name == "TIME") return ValueType::kTime;
  return std::nullopt;
}

const char* value_type_name(ValueType type) {
  switch (type) {
    case ValueType::kBool: return "BOOL";
    case ValueType::kInt: return "INT";
    case ValueType::kLreal: return "LREAL";
    case ValueType::kTime: return "TIME";
  }
  // Reached only by a ValueType outside the four enumerators, such as a number cast to the enum.
  return "";
}

int value_type_slot(ValueType type) {
  switch (type) {
    case ValueType::kBool: return 0;
    case ValueType::kInt: return 1;
    case ValueType::kLreal: return 2;
    case ValueType::kTime: return 3;
  }
  return 0;
}

CellRef Cells::add(ValueType type) { return add_many(type, 1); }

CellRef Cells::add_many(ValueType type, std::uint32_t count) {
  // The first new index is the old size, so cells added earlier keep their indices; with 3 ints,
  // add_many(kInt, 2) resizes to 5 zeroed-in cells and returns {kInt, 3}.
  auto grow = [count](auto& values) {
    const auto first = static_cast<std::uint32_t>(values.size());
    values.resize(values.size() + count);
    return first;
  };
  switch (type) {
    case ValueType::kBool: return {type, grow(bools)};
    case ValueType::kInt: return {type, grow(ints)};
    case ValueType::kLreal: return {type, grow(lreals)};
    case ValueType::kTime: return {type, grow(times)};
  }
  return {type, 0};
}

// Every cell type widens to double without loss, a 32-bit TIME count included; the index is not
// range-checked.
double Cells::read(CellRef cell) const {
  switch (cell.type) {
    case ValueType::kBool: return bools[cell.index];
    case ValueType::kInt: return ints[cell.index];
    case ValueType::kLreal: return lreals[cell.index];
    case ValueType::kTime: return times[cell.index];
  }
  return 0;
}

// A BOOL stores the truncated number itself rather than -1: 2.7 stores 2, still true because it is
// non-zero.
void Cells::store(CellRef cell, double value) {
  switch (cell.type) {
    case ValueType::kBool: bools[cell.index] = to_int32(value); break;
    case ValueType::kInt: ints[cell.index] = to_int16(value); break;
    case ValueType::kLreal: lreals[cell.index] = value; break;
    case ValueType::kTime: times[cell.index] = to_uint32(value); break;
  }
}

}  // namespace zelta::runa
