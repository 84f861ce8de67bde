// SPDX-License-Identifier: Apache-2.0
// y7comp: compiles one Y7 scheme into a C++ header class for the controller.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "compiler/compile_error.h"
#include "compiler/driver.h"
#include "platform/file_size_signal.h"

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  try {
    return zelta::compiler::run_y7comp(std::vector<std::string>(argv + 1, argv + argc), std::cout);
  } catch (const std::bad_alloc&) {
    zelta::compiler::print_error(std::cout, zelta::compiler::CompileError(zelta::compiler::kErrorOutOfMemory));
    return 1;
  }
}
