// SPDX-License-Identifier: Apache-2.0
// Builds C++ against the reference run-time with the project's own compiler,
// as a controller's build would build the generated headers.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/run_program.h"

namespace zelta::testing_support {

inline std::string runtime_dir() { return std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/runtime"; }

// Runs the compiler with warnings as errors on `arguments`; the output holds
// its diagnostics.
inline ProgramRun build_cxx(const std::string& arguments) {
  return run_program(std::string(ZELTA_CXX) + " -std=c++17 -Wall -Wextra -Werror -I" + runtime_dir() + " " + arguments +
                     " 2>&1");
}

// The headers compile together in one translation unit.
inline ProgramRun check_headers(const std::vector<std::string>& headers) {
  std::ofstream source("headers_check.cpp");
  for (const std::string& header : headers) source << "#include \"" << header << "\"\n";
  source << "int main() { return 0; }\n";
  source.close();
  return build_cxx("-I. -fsyntax-only headers_check.cpp");
}

}  // namespace zelta::testing_support
