// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/scheme_items.h"

#include <algorithm>

namespace zelta::basra {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

template <class Records>
double* find_in(const lumo::SimScheme& sim, const Records& records, std::vector<double>& values,
                std::string_view name) {
  for (std::size_t i = 0; i < records.size() && i < values.size(); ++i) {
    if (same_ignoring_case(sim.scheme.name(records[i].name), name)) return &values[i];
  }
  return nullptr;
}

}  // namespace

double* find_item(lumo::SimScheme& sim, std::string_view name) {
  // The engine's own search gives the exact name; the values are the
  // simulation's own, so writing through them is sound.
  if (const double* exact = lumo::find_value(sim, name)) return const_cast<double*>(exact);
  if (double* value = find_in(sim, sim.scheme.inputs, sim.inputs, name)) return value;
  if (double* value = find_in(sim, sim.scheme.outputs, sim.outputs, name)) return value;
  return find_in(sim, sim.scheme.temps, sim.temps, name);
}

}  // namespace zelta::basra
