// SPDX-License-Identifier: Apache-2.0
// The built-in functions: their codes, names, arities, pin types and the
// Russian descriptions the editor lists. Every program that knows the
// built-ins reads them here; the editor's document links only this.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zelta {

enum class Arity : std::uint8_t { kExtensible, kFixed1, kFixed2, kFixed3 };

struct BuiltinFunction {
  std::uint16_t code;
  const char* name;
  Arity arity;
  // Pin types: one shared by every input, or one per input (SEL, DO_COMPLEX).
  std::vector<const char*> input_types;
  const char* result_type;
  const char* description;  // UTF-8; empty for functions the editor does not list
};

// The 44 functions in code order.
const std::vector<BuiltinFunction>& builtin_catalogue();

// The entry with this exact (case-sensitive) name, or nullptr.
const BuiltinFunction* find_builtin(std::string_view name);
const BuiltinFunction* find_builtin(std::uint16_t code);

// The inputs of a fixed arity; 0 for an extensible function.
int fixed_arity(Arity arity);

// Type name of input pin i of a built-in with `arity` inputs.
const char* builtin_input_type(const BuiltinFunction& function, int pin);

}  // namespace zelta
