#include "plugins/runa/copy_list.h"

namespace zelta::runa {

namespace {

template <typename T>
void copy_plain(const std::vector<CellCopy>& copies, std::vector<T>& values) {
  for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) values[copy->to] = values[copy->from];
}

template <typename T, typename Negate>
void copy_inverted(const std::vector<CellCopy>& copies, std::vector<T>& values, Negate negate) {
  for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) values[copy->to] = negate(values[copy->from]);
}

std::int32_t negate_bool(std::int32_t value, BoolInversion inversion) {
  return value == 0 ? static_cast<std::int32_t>(inversion) : 0;
}

}  // namespace

void add_copy(CopyList& list, CellRef from, CellRef to, bool inverted) {
  if (from.type != to.type) {
    list.converting.push_back({from, to, inverted});
    return;
  }
  auto& copies = inverted ? list.inverted : list.plain;
  copies[static_cast<std::size_t>(value_type_slot(from.type))].push_back({from.index, to.index});
}

void run_copies(const CopyList& list, Cells& cells, BoolInversion bool_inversion) {
  constexpr std::size_t kBool = 0, kInt = 1, kLreal = 2, kTime = 3;
  copy_plain(list.plain[kBool], cells.bools);
  copy_plain(list.plain[kInt], cells.ints);
  copy_plain(list.plain[kLreal], cells.lreals);
  copy_plain(list.plain[kTime], cells.times);

  copy_inverted(list.inverted[kBool], cells.bools,
                [bool_inversion](std::int32_t v) { return negate_bool(v, bool_inversion); });
  copy_inverted(list.inverted[kInt], cells.ints, [](std::int16_t v) { return static_cast<std::int16_t>(~v); });
  copy_inverted(list.inverted[kLreal], cells.lreals, invert_lreal);
  copy_inverted(list.inverted[kTime], cells.times, [](std::uint32_t v) { return ~v; });

  for (auto copy = list.converting.rbegin(); copy != list.converting.rend(); ++copy) {
    const double value = copy->inverted ? inverted_value(cells, copy->from, bool_inversion) : cells.read(copy->from);
    store_converted(cells, copy->to, value);
  }
}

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
  if (to.type == ValueType::kBool) {
    cells.bools[to.index] = value != 0 ? -1 : 0;
    return;
  }
  cells.store(to, value);
}

}  // namespace zelta::runa
