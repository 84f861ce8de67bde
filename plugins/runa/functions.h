// SPDX-License-Identifier: Apache-2.0
// Built-in functions as runa evaluates them: on LREAL cells, with its own
// integer widths for the bitwise, remainder and conversion functions.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin.h"
#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// A function of runa's own: the result from `count` inputs (at least one) at
// the time of day `now_ms`.
using OwnFunction = double (*)(const double* inputs, std::size_t count, std::uint32_t now_ms);

struct FunctionObject {
  std::uint16_t code;         // built-in code; 0 for a type that is no built-in, which computes nothing
  std::uint32_t first_input;  // LREAL cells first_input .. first_input + input_count - 1
  std::uint32_t input_count;
  std::uint32_t output;  // LREAL cell
  // What computes it, looked up once: runa's own version of the code, else
  // the catalogue's; neither for a code outside the catalogue (which gives 0).
  OwnFunction own = nullptr;
  BuiltinFn builtin = nullptr;
};

// A function with fresh LREAL cells for its inputs and its result.
FunctionObject make_function(std::uint16_t code, std::uint32_t input_count, Cells& cells);

// The result of built-in `code` on the inputs (at least one). `now_ms` is the
// time of day in milliseconds, which CLOCK reads.
double evaluate_function(std::uint16_t code, std::span<const double> inputs, std::uint32_t now_ms);

void run_function(const FunctionObject& function, Cells& cells, std::uint32_t now_ms);

}  // namespace zelta::runa
