// SPDX-License-Identifier: Apache-2.0
#include "compiler/include_list.h"

namespace zelta::compiler {

// For example, -i paths "a" and "b", PLCSTD set to "s" and INCLUDE set to "inc" give "a", "b",
// "s", "inc/PLC" in that order.
std::vector<std::string> build_include_list(const std::vector<std::string>& option_paths,
                                            const std::optional<std::string>& plcstd,
                                            const std::optional<std::string>& include) {
  std::vector<std::string> list = option_paths;
  if (plcstd) list.push_back(*plcstd);
  if (include) list.push_back(*include + "/PLC");
  return list;
}

// Prints the list in the order given; an empty list prints the heading alone.
void print_include_list(std::ostream& console, const std::vector<std::string>& include_list) {
  console << "[INCLUDE]\n";
  for (const std::string& entry : include_list) console << entry << "\n";
}

}  // namespace zelta::compiler
