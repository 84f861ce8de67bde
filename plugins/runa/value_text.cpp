#include "plugins/runa/value_text.h"

#include <cstdio>

namespace zelta::runa {

namespace {

constexpr double kTicksPerSecond = 100000.0;

}  // namespace

std::string value_text(const Cells& cells, const ItemCell& item) {
  if (!item) return {};
  char text[64];
  const CellRef cell = *item;
  switch (cell.type) {
    case ValueType::kBool: return cells.bools[cell.index] != 0 ? "TRUE" : "FALSE";
    case ValueType::kInt: std::snprintf(text, sizeof text, "%d", cells.ints[cell.index]); break;
    case ValueType::kLreal: std::snprintf(text, sizeof text, "%.20lg", cells.lreals[cell.index]); break;
    case ValueType::kTime:
      std::snprintf(text, sizeof text, "T#%3.3lfs", cells.times[cell.index] / kTicksPerSecond);
      break;
  }
  return text;
}

double value_number(const Cells& cells, const ItemCell& item) {
  if (!item) return 0;
  const CellRef cell = *item;
  switch (cell.type) {
    case ValueType::kBool: return cells.bools[cell.index] != 0 ? 1.0 : 0.0;
    case ValueType::kTime: return cells.times[cell.index] / kTicksPerSecond;
    case ValueType::kInt:
    case ValueType::kLreal: break;
  }
  return cells.read(cell);
}

}  // namespace zelta::runa
