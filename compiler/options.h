// SPDX-License-Identifier: Apache-2.0
// The y7comp command line: options and the scheme file name.
#pragma once

#include <string>
#include <vector>

#include "compiler/compile_error.h"

namespace zelta::compiler {

struct CompilerOptions {
  bool debug = false;                      // -d: trace the block type lookups and operand texts
  bool full_names = false;                 // -f: header file names keep the whole class name
  bool locals = false;                     // -O: each function computed once per step into a local
  std::vector<std::string> include_paths;  // -iPATH / -IPATH, in command-line order
  std::string file_name;                   // the scheme, as typed
};

// Reads the arguments that follow the program name, left to right. -cN (the
// output mode) is accepted with any N: the output is always the C++ header.
Failure parse_arguments(const std::vector<std::string>& arguments, CompilerOptions& options);

// The scheme's load name: the file name less a trailing ".y7" or ".Y7".
std::string scheme_load_name(const std::string& file_name);

}  // namespace zelta::compiler
