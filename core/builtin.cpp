// SPDX-License-Identifier: Apache-2.0
#include "core/builtin.h"

#include <cstdint>

namespace zelta {

void build_prototype(Scheme& scheme, std::string_view builtin_name) {
  // Reset first, so a failure leaves a prototype with only its status set.
  scheme = Scheme{};
  scheme.is_prototype = true;

  std::string_view name = builtin_name;
  int digit = 0;
  // "ADD3" splits into "ADD" and digit 3; a name with no trailing digit keeps digit 0.
  if (!name.empty() && name.back() >= '0' && name.back() <= '9') {
    digit = name.back() - '0';
    name.remove_suffix(1);
  }
  const BuiltinFunction* function = find_builtin(name);
  if (!function) {
    scheme.status = kStatusUnknownBuiltin;
    return;
  }
  // A fixed arity ignores the digit ("SUB5" has 2 inputs); only an extensible function takes its
  // arity from it, and "ADD" or "ADD0" fails for lack of one.
  int arity = fixed_arity(function->arity);
  if (arity == 0) {
    if (digit == 0) {
      scheme.status = kStatusNoArity;
      return;
    }
    arity = digit;
  }
  // "ADD9" fails here.
  if (arity < 1 || arity > 8) {
    scheme.status = kStatusBadArity;
    return;
  }

  scheme.builtin_code = function->code;
  scheme.name_capacity = 256;
  // Entry 0 holds the function's name and entry 1 an empty name that every pin shares.
  scheme.names = {std::string(name), std::string()};
  scheme.input_capacity = arity;
  scheme.output_capacity = 2;
  scheme.block_capacity = scheme.constant_capacity = scheme.temp_capacity = 1;

  for (int i = 0; i < arity; ++i) {
    const int index = add_input(scheme);
    InputRec& input = scheme.inputs[static_cast<std::size_t>(index)];
    input.name = 1;
    input.x = 0;
    // Inputs sit at x 0 with y 2, 4, 6 and on; the output sits at x 10, y 2.
    input.y = static_cast<std::uint8_t>(2 + 2 * i);
  }
  const int output_index = add_output(scheme);
  OutputRec& output = scheme.outputs[static_cast<std::size_t>(output_index)];
  output.name = 1;
  output.x = 10;
  output.y = 2;

  // Type names enter the name table in the order the pins first use them.
  for (int i = 0; i < arity; ++i) {
    scheme.inputs[static_cast<std::size_t>(i)].type =
        static_cast<std::uint16_t>(find_or_add_name(scheme, builtin_input_type(*function, i)));
  }
  // A shared type is found again rather than added: ADD3's three inputs and its output all use one
  // entry.
  output.type = static_cast<std::uint16_t>(find_or_add_name(scheme, function->result_type));
}

// Codes at or past the table's end give null instead of reading out of range.
BuiltinFn builtin_function(std::uint16_t code) { return code < kBuiltinCodeCount ? kBuiltinFunctions[code] : nullptr; }

bool evaluate_builtin(std::uint16_t code, std::span<const double> x, double& result, ClockMs clock_ms) {
  const BuiltinFn function = builtin_function(code);
  // An empty input list also returns false, since every function reads its first input.
  if (x.empty() || !function) return false;
  result = function(x.data(), x.size(), clock_ms);
  return true;
}

}  // namespace zelta
