// SPDX-License-Identifier: Apache-2.0
#include "editor/document/builtin_types.h"

#include <array>

#include "core/builtin_catalogue.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

// The slots hold the built-ins in the order the editor's library has always
// listed them; what each one is comes from the catalogue.
constexpr std::array<const char*, kBuiltinTypeCount> kSlotNames = {"ADD",
                                                                   "SUB",
                                                                   "MUL",
                                                                   "DIV",
                                                                   "MOD",
                                                                   "EXPT",
                                                                   "ABS",
                                                                   "AND",
                                                                   "OR",
                                                                   "XOR",
                                                                   "NOT",
                                                                   "MAX",
                                                                   "MIN",
                                                                   "MOVE",
                                                                   "EQ",
                                                                   "NE",
                                                                   "GT",
                                                                   "LT",
                                                                   "GE",
                                                                   "LE",
                                                                   "SQRT",
                                                                   "LN",
                                                                   "LOG",
                                                                   "EXP",
                                                                   "SIN",
                                                                   "COS",
                                                                   "TAN",
                                                                   "ASIN",
                                                                   "ACOS",
                                                                   "ATAN",
                                                                   "TRUNC",
                                                                   "INT_TO_REAL",
                                                                   "DINT_TO_LREAL",
                                                                   "REAL_TO_INT",
                                                                   "LREAL_TO_DINT",
                                                                   "SEL",
                                                                   "CLOCK",
                                                                   "UADD",
                                                                   "USUB"};

// An extensible function is placed with two inputs; more are added on the sheet.
constexpr int kPlacedExtensibleInputs = 2;

// A type class name with its member type names, kept in their listed order.
struct TypeClass {
  const char* name;
  std::vector<std::string> members;
};

// Function-local statics, built once on first call, so pointers from type_class_members stay valid
// for the rest of the program. ANY must stay first, because elementary_types() returns front().
const std::vector<TypeClass>& type_classes() {
  static const std::vector<std::string> kElementary = {
      "REAL",  "LREAL", "INT",  "LINT", "DINT", "SINT",   "ULINT",   "UDINT",         "UINT", "USINT",       "TIME",
      "LWORD", "DWORD", "WORD", "BYTE", "BOOL", "STRING", "WSTRING", "DATE_AND_TIME", "DATE", "TIME_OF_DAY", "COMPLEX"};
  static const std::vector<TypeClass> classes = {
      {"ANY", kElementary},
      {"ANY_ELEMENTARY", kElementary},
      {"ANY_MAGNITUDE",
       {"TIME", "REAL", "LREAL", "INT", "LINT", "DINT", "SINT", "ULINT", "UDINT", "UINT", "USINT", "COMPLEX"}},
      {"ANY_NUM", {"REAL", "LREAL", "INT", "DINT", "LINT", "SINT", "ULINT", "UDINT", "UINT", "USINT", "COMPLEX"}},
      {"ANY_REAL", {"REAL", "LREAL"}},
      {"ANY_INT", {"INT", "DINT", "LINT", "SINT", "ULINT", "UDINT", "UINT", "USINT"}},
      {"ANY_BIT", {"BOOL", "BYTE", "WORD", "DWORD", "LWORD"}},
      {"ANY_STRING", {"STRING", "WSTRING"}},
      {"ANY_DATE", {"DATE", "DATE_AND_TIME", "TIME_OF_DAY"}},
  };
  return classes;
}

}  // namespace

// Precondition: SLOT must be 0 to kLastBuiltinSlot, and the catalogue must hold that slot's name.
// The index is not checked, and find_builtin's result is dereferenced directly.
Scheme make_builtin_type(int slot) {
  const BuiltinFunction& function = *find_builtin(kSlotNames[static_cast<std::size_t>(slot)]);
  // A positive fixed arity gives that many inputs. Any other value marks an extensible function,
  // which gets kPlacedExtensibleInputs inputs.
  const int arity = fixed_arity(function.arity);
  Scheme scheme;
  // Pushed first so the type name is name index 0.
  scheme.names.push_back(function.name);
  // The description is converted from UTF-8 to code page 1251; characters that page cannot hold
  // are lost.
  scheme.description = utf8_to_1251_lossy(function.description);
  // A single empty name, looked up once and given to every input and the output.
  const std::uint16_t pin_name = find_or_add_name(scheme, "");
  // Inputs sit two rows apart from row 2 down: arity 3 gives y = 2, 4 and 6.
  int row = 2;
  for (int pin = 0; pin < (arity > 0 ? arity : kPlacedExtensibleInputs); ++pin) {
    Input input;
    // Each pin's type comes from the catalogue per pin index, so inputs of one function may differ
    // in type.
    input.type = find_or_add_name(scheme, builtin_input_type(function, pin));
    input.name = pin_name;
    input.y = static_cast<std::uint8_t>(row);
    row += 2;
    scheme.inputs.push_back(input);
  }
  Output output;
  output.type = find_or_add_name(scheme, function.result_type);
  output.name = pin_name;
  // The output sits at column 10 on row 2, level with the first input, and starts unconnected.
  output.x = 10;
  output.y = 2;
  output.source.mode = kLinkNotConnected;
  scheme.outputs.push_back(output);
  return scheme;
}

// Exact, case-sensitive comparison against each of the nine class names.
const std::vector<std::string>* type_class_members(std::string_view name) {
  for (const TypeClass& c : type_classes()) {
    if (name == c.name) return &c.members;
  }
  return nullptr;
}

// Returns a copy: "ANY_INT" gives its eight members, and "BOOL" gives just {"BOOL"}.
std::vector<std::string> type_choices(std::string_view pin_type) {
  const std::vector<std::string>* members = type_class_members(pin_type);
  return members ? *members : std::vector<std::string>{std::string(pin_type)};
}

const std::vector<std::string>& elementary_types() { return type_classes().front().members; }

}  // namespace zelta::editor
