// Writing comma-separated values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta {

// One line of fields, each quoted when it holds a comma, a quote or a line
// break (quotes inside doubled), ended by a line break.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace zelta
