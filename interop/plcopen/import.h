// SPDX-License-Identifier: Apache-2.0
// A PLCopen XML project read into schemes: one per POU with an FBD body, or
// the reason it cannot become one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/document/prototype_table.h"
#include "editor/document/scheme.h"

namespace zelta::interop::plcopen {

struct ImportedPou {
  std::string name;  // UTF-8, as the file names it
  bool ok = false;
  std::string reason;  // why it was skipped, when not ok
  std::vector<std::string> warnings;
  editor::Scheme scheme;  // when ok: name 0 is the POU's name
};

struct ImportResult {
  bool readable = false;
  // When not readable: the line of the file at fault and what is wrong.
  int error_line = 0;
  std::string error;
  std::vector<ImportedPou> pous;  // in the file's order
};

// Reads XML; block types not in the file nor built in are looked up in
// LIBRARY (the schemes of the -L folders).
ImportResult import_project(std::string_view xml, const editor::PrototypeTable& library);

}  // namespace zelta::interop::plcopen
