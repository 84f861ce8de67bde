// SPDX-License-Identifier: Apache-2.0
// The typed value cells of a translated scheme. Every input, output, temp and
// block pin with one of the four value types owns a cell; the cells of one
// simulation, nested schemes included, live in one store of four arrays.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/integer_conversion.h"

namespace zelta::runa {

// The numbers are the type codes of the translated objects.
enum class ValueType : std::uint16_t {
  kBool = 23000,   // signed 32-bit, true is any non-zero value
  kInt = 23100,    // signed 16-bit
  kLreal = 23200,  // double
  kTime = 23300,   // unsigned 32-bit count of 10 us ticks
};
constexpr int kValueTypeCount = 4;

// BOOL; INT and WORD; LREAL and REAL; TIME. Other type names have no cell.
std::optional<ValueType> value_type_of(std::string_view type_name);

// "BOOL", "INT", "LREAL" or "TIME".
const char* value_type_name(ValueType type);

// 0..3, for tables indexed by value type.
int value_type_slot(ValueType type);

struct CellRef {
  ValueType type;
  std::uint32_t index;  // into the store's array of that type

  bool operator==(const CellRef&) const = default;
};

// What an item or pin holds: a cell, or nothing for a type without one.
using ItemCell = std::optional<CellRef>;

struct Cells {
  std::vector<std::int32_t> bools;
  std::vector<std::int16_t> ints;
  std::vector<double> lreals;
  std::vector<std::uint32_t> times;

  // A new cell holding 0.
  CellRef add(ValueType type);
  // `count` new cells side by side; returns the first.
  CellRef add_many(ValueType type, std::uint32_t count);

  double read(CellRef cell) const;
  // Stores a number, truncated toward zero for BOOL, INT and TIME (INT and
  // TIME wrap around their width).
  void store(CellRef cell, double value);
};

// A number as the cell of each type holds it; every double is defined (NaN
// gives 0, values out of range saturate before they wrap).
inline std::int16_t to_int16(double value) {
  return static_cast<std::int16_t>(wrap_to_int16(truncate_to_int64(value)));
}
inline std::uint32_t to_uint32(double value) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncate_to_int64(value)));
}
inline std::int32_t to_int32(double value) {
  return static_cast<std::int32_t>(wrap_to_int32(truncate_to_int64(value)));
}

// What a converting copy stores into a BOOL cell: -1 for any non-zero number.
inline std::int32_t converted_bool(double value) { return value != 0 ? -1 : 0; }

// Inversion of an LREAL: 1.0 when the value truncated to 16 bits is 0.
inline double invert_lreal(double value) { return to_int16(value) == 0 ? 1.0 : 0.0; }

}  // namespace zelta::runa
