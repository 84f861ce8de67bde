// SPDX-License-Identifier: Apache-2.0
// The 39 block types the editor builds itself, in their fixed slot order, and
// the lists of type names that each ANY_ type class stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/document/scheme.h"

namespace zelta::editor {

constexpr int kBuiltinTypeCount = 39;
constexpr int kLastBuiltinSlot = kBuiltinTypeCount - 1;  // slots up to here are built-in

// The built-in type of SLOT (0..38): its type name as name 0, its Russian
// description (code page 1251), pins named by one shared empty name.
Scheme make_builtin_type(int slot);

// The members of a type class ("ANY", "ANY_NUM", ...), in their listed
// order; nullptr when NAME is not one of the nine classes.
const std::vector<std::string>* type_class_members(std::string_view name);

// The types a pin of PIN_TYPE may be given: the members of its class, or the
// type itself when it is no class.
std::vector<std::string> type_choices(std::string_view pin_type);

// Every elementary type name (the "ANY" class).
const std::vector<std::string>& elementary_types();

}  // namespace zelta::editor
