// SPDX-License-Identifier: Apache-2.0
// The names both directions agree on: the formal parameters of the built-in
// functions, the PLCopen type elements of Y7's type names, and which PLCopen
// types a scheme can hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta::interop::plcopen {

// Grid cells to PLCopen coordinates and back.
constexpr int kScale = 10;

// The output of every built-in function.
inline constexpr char kFunctionOutput[] = "OUT";

// The formal name of input PIN of built-in TYPE with PINS inputs: IN for one
// input, G, IN0, IN1 for SEL, IN1..INn otherwise.
std::string builtin_input_name(std::string_view type, int pin, int pins);

// The input pin a formal name stands for (the inverse of the above); -1 when
// the name is no input of that built-in.
int builtin_input_pin(std::string_view type, std::string_view formal, int pins);

// Whether a built-in takes any number of inputs (ADD, AND, MAX ...).
bool builtin_is_extensible(std::string_view type);

// How a PLCopen elementary type becomes a Y7 type.
enum class TypeFit { kept, widened, refused };

struct ImportedType {
  TypeFit fit = TypeFit::refused;
  std::string y7;  // the Y7 type name unless refused
};

// SINT and the other small integers are widened without loss; strings,
// dates, 64-bit integers and the rest have no Y7 counterpart.
ImportedType imported_type(std::string_view plcopen);

// Whether a Y7 type name is written as a PLCopen elementary type element
// (else it goes out as a derived type of that name).
bool is_plcopen_elementary(std::string_view y7);

// Whether TEXT names an elementary type of Y7 (for typed literals and typed
// function names).
bool is_y7_elementary(std::string_view text);

}  // namespace zelta::interop::plcopen
