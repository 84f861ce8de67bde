// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/functions.h"

#include "core/builtin.h"
#include "plugins/runa/own_functions.h"

namespace zelta::runa {

// Creates function objects over fresh LREAL cells and computes their results, preferring runa's
// own version of a code over the catalogue's; make_function looks the version up once, so
// run_function only calls it on the cells in place.
FunctionObject make_function(std::uint16_t code, std::uint32_t input_count, Cells& cells) {
  // The inputs take consecutive cells, so run_function can read them as one array from
  // first_input.
  const std::uint32_t first = cells.add_many(ValueType::kLreal, input_count).index;
  const OwnFunction own = own_function(code, input_count);
  // Both pointers stay null for a code with neither version, and run_function then stores 0.
  return {code, first, input_count, cells.add(ValueType::kLreal).index, own, own ? nullptr : builtin_function(code)};
}

double evaluate_function(std::uint16_t code, std::span<const double> x, std::uint32_t now_ms) {
  if (const OwnFunction own = own_function(code, x.size())) return own(x.data(), x.size(), now_ms);
  double result = 0;
  return evaluate_builtin(code, x, result) ? result : 0.0;
}

void run_function(const FunctionObject& function, Cells& cells, std::uint32_t now_ms) {
  // An object with code 0 leaves its output cell unchanged.
  if (function.code == 0 || function.input_count == 0) return;
  const double* inputs = cells.lreals.data() + function.first_input;
  double& result = cells.lreals[function.output];
  if (function.own) {
    result = function.own(inputs, function.input_count, now_ms);
  } else {
    result = function.builtin ? function.builtin(inputs, function.input_count, nullptr) : 0.0;
  }
}

}  // namespace zelta::runa
