// SPDX-License-Identifier: Apache-2.0
#include "compiler/options.h"

namespace zelta::compiler {

Failure parse_arguments(const std::vector<std::string>& arguments, CompilerOptions& options) {
  bool have_file = false;
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] != '-') {
      if (have_file) return CompileError{kErrorBadCommandLine};
      options.file_name = argument;
      have_file = true;
    } else if (argument == "-d") {
      options.debug = true;
    } else if (argument == "-f") {
      options.full_names = true;
    } else if (argument == "-O") {
      options.locals = true;
    } else if (argument.starts_with("-i") || argument.starts_with("-I")) {
      options.include_paths.push_back(argument.substr(2));
    } else if (argument.starts_with("-c")) {
      // The output mode: C++ is the only one, whatever the number says.
    } else {
      return CompileError{kErrorBadOption};
    }
  }
  // Options without a scheme give nothing to compile.
  if (!have_file) return CompileError{kErrorBadCommandLine};
  return std::nullopt;
}

std::string scheme_load_name(const std::string& file_name) {
  if (file_name.ends_with(".y7") || file_name.ends_with(".Y7")) {
    return file_name.substr(0, file_name.size() - 3);
  }
  return file_name;
}

}  // namespace zelta::compiler
