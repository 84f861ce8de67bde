// SPDX-License-Identifier: Apache-2.0
// y7make: compiles every scheme of a project with y7comp.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "make/build_driver.h"
#include "platform/file_size_signal.h"
#include "platform/program_path.h"

namespace {

// The y7comp beside this program comes first, so that a build folder works as
// it is; else y7comp is found on PATH. The command line keeps the bare name,
// and the interpreter finds it through PATH.
void prefer_compiler_beside_program() {
  const std::string folder = zelta::platform::program_directory();
  if (folder.empty() || folder.find(':') != std::string::npos) return;
  if (::access((folder + "/y7comp").c_str(), X_OK) != 0) return;
  const char* path = std::getenv("PATH");
  const std::string value = path && *path ? folder + ":" + path : folder;
  ::setenv("PATH", value.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  prefer_compiler_beside_program();
  return zelta::make::run_y7make(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
