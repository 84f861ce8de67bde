// SPDX-License-Identifier: Apache-2.0
// The built-in functions as the scheme core uses them: prototypes of block
// types without a file, and what the simple engines compute for them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/builtin_catalogue.h"
#include "core/builtin_functions.h"
#include "core/scheme.h"

namespace zelta {

// Fills the scheme as the prototype of a built-in name such as "ADD3";
// the status tells success (7, 9, 10 on failure).
void build_prototype(Scheme& scheme, std::string_view builtin_name);

// The function of built-in `code`; null for a code outside the catalogue.
BuiltinFn builtin_function(std::uint16_t code);

// Computes the output of built-in `code` from its inputs. False for a code
// outside the catalogue.
bool evaluate_builtin(std::uint16_t code, std::span<const double> inputs, double& result, ClockMs clock_ms = nullptr);

}  // namespace zelta
