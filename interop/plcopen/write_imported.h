// SPDX-License-Identifier: Apache-2.0
// The schemes of an import written as Y7 files, one line of report each.
#pragma once

#include <string>
#include <vector>

#include "interop/plcopen/import.h"

namespace zelta::interop::plcopen {

struct WrittenPou {
  std::string name;  // UTF-8
  std::string path;  // the file written; empty when skipped
  std::string reason;
};

// DIRECTORY/NAME.y7 for a POU that is ok and whose name is a plain file
// name; empty otherwise.
std::string imported_file_path(const ImportedPou& pou, const std::string& directory);

// Writes every imported POU that is ok as DIRECTORY/NAME.y7; one entry per
// POU in the file's order. A file that cannot be written is a skip with the
// system's reason.
std::vector<WrittenPou> write_imported(const std::vector<ImportedPou>& pous, const std::string& directory);

// "NAME: written to PATH" or "NAME: skipped: REASON".
std::string report_line(const WrittenPou& pou);

}  // namespace zelta::interop::plcopen
