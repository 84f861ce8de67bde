// SPDX-License-Identifier: Apache-2.0
// The folders where block types are looked up after the working directory.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zelta::compiler {

// The -i paths in order, then the whole value of PLCSTD, then the whole value
// of INCLUDE with "/PLC" appended; a variable that is not set adds nothing.
// Values are never split at separators.
std::vector<std::string> build_include_list(const std::vector<std::string>& option_paths,
                                            const std::optional<std::string>& plcstd,
                                            const std::optional<std::string>& include);

// "[INCLUDE]" and one entry per line.
void print_include_list(std::ostream& console, const std::vector<std::string>& include_list);

}  // namespace zelta::compiler
