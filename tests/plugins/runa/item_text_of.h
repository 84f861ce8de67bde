// SPDX-License-Identifier: Apache-2.0
// Value texts of a simulation's items in one call, for assertions.
#pragma once

#include <string>

#include "plugins/runa/simulation.h"

namespace zelta::runa::testing {

// The value text of an item, or the result code in brackets when there is none.
inline std::string text_of(const Simulation& simulation, ItemTable table, int index) {
  std::string text;
  const int result = item_text(simulation, table, index, text);
  return result == 0 ? text : "[" + std::to_string(result) + "]";
}

}  // namespace zelta::runa::testing
