// SPDX-License-Identifier: Apache-2.0
// One run of y7comp: the command line, the include list, the scheme, the
// header, and what the console shows of it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compiler/compile_error.h"

namespace zelta::compiler {

// Runs the compiler on the arguments that follow the program name; the
// environment variables PLCSTD and INCLUDE extend the include list. Returns the
// exit status: 0 after the usage text and after a header was written, 1 after
// an error.
int run_y7comp(const std::vector<std::string>& arguments, std::ostream& console);

// The line a run prints for an error: "\n" + error_line + "\n\n".
void print_error(std::ostream& console, const CompileError& error);

}  // namespace zelta::compiler
