// SPDX-License-Identifier: Apache-2.0
// Filling the prototype table: the built-in types, then the Y7 files of the
// library directories.
#pragma once

#include <string>
#include <vector>

#include "editor/document/prototype_table.h"
#include "editor/document/user_messages.h"

namespace zelta::editor {

// Empties the table and fills slots 0..38 with the built-in types.
void add_builtin_types(PrototypeTable& table);

// Adds the "*.y7" files of DIRECTORY (any case of the extension, taken in
// the order of their names ignoring case) after the last filled slot. A file
// that cannot be opened is skipped; a malformed one is reported; one whose
// type name is already in the table is left out silently. Stops when the
// table is full.
void scan_library_directory(PrototypeTable& table, const std::string& directory, UserMessages& messages);

// The built-in types, then each directory in order.
void build_prototype_table(PrototypeTable& table, const std::vector<std::string>& directories, UserMessages& messages);

}  // namespace zelta::editor
