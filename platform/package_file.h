// SPDX-License-Identifier: Apache-2.0
// Where the programs find the files they load: plug-ins, the oscillograph
// library, the standard block library and the default configuration.
#pragma once

#include <string>

namespace zelta::platform {

// The folder, relative to the programs' folder, where an installed package
// keeps those files (the programs themselves are in bin/).
constexpr char kPackageFolder[] = "../lib/zelta";

// NAME beside the program in `program_folder` when it is there (a build tree,
// or a copy of the whole tool set in one folder), else in the package folder
// when it is there, else beside the program, so that a message names the
// place looked at first.
std::string find_package_file(const std::string& program_folder, const std::string& name);

// The same for the running program's own folder.
std::string find_package_file(const std::string& name);

}  // namespace zelta::platform
