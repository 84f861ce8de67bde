// The built-in function catalogue: prototypes of block types without a file,
// and what the simple engines compute for them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/builtin_functions.h"
#include "core/scheme.h"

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

// Fills the scheme as the prototype of a built-in name such as "ADD3";
// the status tells success (7, 9, 10 on failure).
void build_prototype(Scheme& scheme, std::string_view builtin_name);

// The function of built-in `code`; null for a code outside the catalogue.
BuiltinFn builtin_function(std::uint16_t code);

// Computes the output of built-in `code` from its inputs. False for a code
// outside the catalogue.
bool evaluate_builtin(std::uint16_t code, std::span<const double> inputs, double& result,
                      ClockMs clock_ms = nullptr);

}  // namespace zelta
