// SPDX-License-Identifier: Apache-2.0
// Writing comma-separated values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta {

// One line of fields, each quoted when it holds a comma, a quote or a line
// break (quotes inside doubled), ended by a line break.
std::string csv_line(const std::vector<std::string>& fields);

// Appends one field so quoted to a line being built.
void append_csv_field(std::string& line, std::string_view field);

}  // namespace zelta
