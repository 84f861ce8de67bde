// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/item_values.h"

#include "core/literal.h"
#include "plugins/runa/value_text.h"

namespace zelta::sender {

namespace {

constexpr double kTicksPerMs = kTicksPerMsFull;

}  // namespace

// The return after the switch covers values outside the four enumerators.
runa::ValueType cell_type(IoType type) {
  switch (type) {
    case IoType::BOOL: return runa::ValueType::kBool;
    case IoType::INT: return runa::ValueType::kInt;
    case IoType::LREAL: return runa::ValueType::kLreal;
    case IoType::TIME: return runa::ValueType::kTime;
  }
  return runa::ValueType::kLreal;
}

// Any nonzero stored BOOL counts as TRUE: a stored -1 reads as 1.0.
double outside_value(runa::ValueType type, double stored) {
  switch (type) {
    case runa::ValueType::kBool: return stored != 0 ? 1.0 : 0.0;
    case runa::ValueType::kTime: return stored / kTicksPerMs;
    case runa::ValueType::kInt:
    case runa::ValueType::kLreal: break;
  }
  return stored;
}

// The inverse of outside_value: TRUE is stored as -1 and TIME milliseconds are multiplied into
// ticks, while INT and LREAL pass unchanged.
double stored_value(runa::ValueType type, double outside) {
  switch (type) {
    case runa::ValueType::kBool: return outside != 0 ? -1.0 : 0.0;
    case runa::ValueType::kTime: return outside * kTicksPerMs;
    case runa::ValueType::kInt:
    case runa::ValueType::kLreal: break;
  }
  return outside;
}

std::string value_text(IoType type, double outside) {
  // One formatting for every tool: through a cell, as runa writes its items.
  runa::Cells cells;
  const runa::CellRef cell = cells.add(cell_type(type));
  cells.store(cell, stored_value(cell.type, outside));
  return runa::value_text(cells, cell);
}

// The text is normalised as a literal of the cell type's name. An error marker means there is no
// value; otherwise the parsed number goes back into outside units, so a TIME returns in
// milliseconds.
std::optional<double> read_value_text(IoType type, std::string_view text) {
  const runa::ValueType cell = cell_type(type);
  const std::string normalised = normalise_literal(runa::value_type_name(cell), text, kTicksPerMsFull);
  if (is_error_marker(normalised)) return std::nullopt;
  return outside_value(cell, parse_number(normalised));
}

}  // namespace zelta::sender
