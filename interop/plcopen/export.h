// SPDX-License-Identifier: Apache-2.0
// A scheme written as a PLCopen XML project: the scheme as a function block
// POU with an FBD body, and the user block types it places (found in the
// prototype table) as further POUs. Built-ins and the standard function
// blocks are referred to by name only.
#pragma once

#include <string>

#include "editor/document/prototype_table.h"
#include "editor/document/scheme.h"

namespace zelta::interop::plcopen {

// The XML text of a project holding SCHEME as the POU named NAME (UTF-8).
// False, with ERROR set, when a block's type is not in TYPES.
bool export_project(const editor::Scheme& scheme, const std::string& name, const editor::PrototypeTable& types,
                    std::string& xml, std::string& error);

}  // namespace zelta::interop::plcopen
