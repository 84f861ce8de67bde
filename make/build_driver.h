// SPDX-License-Identifier: Apache-2.0
// One run of y7make: the project file, the common compiler command, and one
// compiler run per scheme file, in project order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zelta::make {

// The command all schemes are compiled with: "y7comp " and the options, then
// " -I" and each include folder.
std::string common_command(const std::vector<std::string>& options, const std::vector<std::string>& include_paths);

// Runs y7make on the arguments that follow the program name: the project file,
// then options for y7comp. Returns the exit status: 0 after the usage text and
// when every compiler run succeeded, 1 after an error or a failed compiler run
// (the runs after a failed one still happen).
int run_y7make(const std::vector<std::string>& arguments, std::ostream& console);

}  // namespace zelta::make
