// SPDX-License-Identifier: Apache-2.0
// The compiled engine: the scheme's y7comp header, built with the run-time
// headers by the system C++ compiler into a program that runs the cases, the
// run-time's clock advanced by the step period at every step.
#pragma once

#include <string>

#include "tools/y7test/engine.h"

namespace zelta::y7test {

// Where the compiled engine finds its tools.
struct Toolchain {
  std::string y7comp;       // the compiler of schemes
  std::string library;      // the block library, for the function blocks' Y7 files
  std::string runtime;      // the folder of sh_plc.h and the function blocks' headers
  std::string cxx = "c++";  // the system C++ compiler
};

// Beside the running program in a build tree (its "runtime" folder), else
// as installed (../include/zelta); $CXX, else c++.
Toolchain find_toolchain();

// A scheme or block type that y7comp refuses is skipped, with its words.
EngineRun run_compiled(const Toolchain& tools, const Target& target, const Plan& plan);

}  // namespace zelta::y7test
