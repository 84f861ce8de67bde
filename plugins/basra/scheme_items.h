// SPDX-License-Identifier: Apache-2.0
// Scheme items as a script names them: its names are lower-cased, so an item
// is found by its exact name first, then ignoring the case of ASCII letters.
#pragma once

#include <string_view>

#include "plugins/lumo/sim_scheme.h"

namespace zelta::basra {

// The value of the input, else output, else temp of that name; null when
// there is none.
double* find_item(lumo::SimScheme& sim, std::string_view name);

}  // namespace zelta::basra
