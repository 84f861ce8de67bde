// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/iec_names.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/builtin.h"
#include "editor/document/builtin_types.h"

namespace zelta::interop::plcopen {

namespace {

// The PLCopen elementary type element names; a Y7 type name found here is written as that element,
// any other goes out as a derived type of that name.
constexpr std::array<std::string_view, 19> kPlcopenElementary = {
    "BOOL", "BYTE",  "WORD",  "DWORD", "LWORD", "SINT", "INT",  "DINT", "LINT", "USINT",
    "UINT", "UDINT", "ULINT", "REAL",  "LREAL", "TIME", "DATE", "DT",   "TOD"};

// One row of the import table: the PLCopen type name, how it fits, and the Y7 type it becomes.
struct TypeRow {
  std::string_view plcopen;
  TypeFit fit;
  std::string_view y7;
};

// The types the engines hold as they are, then those with a wider Y7 type
// holding every value.
constexpr std::array<TypeRow, 11> kTypeRows = {{
    {"BOOL", TypeFit::kept, "BOOL"},
    {"INT", TypeFit::kept, "INT"},
    {"DINT", TypeFit::kept, "DINT"},
    {"WORD", TypeFit::kept, "WORD"},
    {"REAL", TypeFit::kept, "REAL"},
    {"LREAL", TypeFit::kept, "LREAL"},
    {"TIME", TypeFit::kept, "TIME"},
    {"SINT", TypeFit::widened, "INT"},
    {"USINT", TypeFit::widened, "INT"},
    {"BYTE", TypeFit::widened, "WORD"},
    {"UINT", TypeFit::widened, "DINT"},
}};

// Parses the decimal number that fills the whole rest of TEXT after PREFIX, e.g. "IN12" with "IN"
// gives 12. It gives -1 when the prefix is missing, nothing follows it, or anything trails the
// digits ("IN1x").
int number_after(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix) || text.size() == prefix.size()) return -1;
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data() + prefix.size(), end, value);
  return ec == std::errc{} && ptr == end ? value : -1;
}

}  // namespace

// For SEL, pin 0 is the selector G and data pins count from zero, so pin 1 is IN0. Other built-ins
// count from one, so pin 2 of three is IN3.
std::string builtin_input_name(std::string_view type, int pin, int pins) {
  if (type == "SEL") return pin == 0 ? "G" : "IN" + std::to_string(pin - 1);
  if (pins == 1) return "IN";
  return "IN" + std::to_string(pin + 1);
}

int builtin_input_pin(std::string_view type, std::string_view formal, int pins) {
  int pin = -1;
  if (type == "SEL") {
    if (formal == "G") return 0;
    const int n = number_after(formal, "IN");
    // SEL's IN0 maps back to pin 1, IN1 to pin 2.
    pin = n < 0 ? -1 : n + 1;
  } else if (pins == 1 && formal == "IN") {
    pin = 0;
  } else {
    const int n = number_after(formal, "IN");
    // IN1 is pin 0; IN0 or a name with no number gives -1.
    pin = n < 1 ? -1 : n - 1;
  }
  // A pin past PINS is refused, so IN9 on a three-input ADD gives -1.
  return pin >= 0 && pin < pins ? pin : -1;
}

bool builtin_is_extensible(std::string_view type) {
  const BuiltinFunction* f = find_builtin(type);
  return f && f->arity == Arity::kExtensible;
}

ImportedType imported_type(std::string_view plcopen) {
  for (const TypeRow& row : kTypeRows) {
    // A name not in the rows returns the default ImportedType: refused, with an empty y7.
    if (row.plcopen == plcopen) return {row.fit, std::string(row.y7)};
  }
  return {};
}

bool is_plcopen_elementary(std::string_view y7) {
  return std::find(kPlcopenElementary.begin(), kPlcopenElementary.end(), y7) != kPlcopenElementary.end();
}

bool is_y7_elementary(std::string_view text) {
  const std::vector<std::string>& types = editor::elementary_types();
  return std::find(types.begin(), types.end(), text) != types.end();
}

}  // namespace zelta::interop::plcopen
