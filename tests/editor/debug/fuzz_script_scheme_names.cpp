// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the reading of a script's scheme statements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/debug/run_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& name : zelta::editor::script_scheme_names(bytes, "script.scr")) {
    // A file name is a string within one line.
    if (name.find('\n') != std::string::npos || name.find('"') != std::string::npos) __builtin_trap();
  }
  return 0;
}
