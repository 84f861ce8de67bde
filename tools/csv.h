// Writing comma-separated values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelta {

// One line of fields, each quoted when it holds a comma, a quote or a line
// break (quotes inside doubled), ended by a line break.
std::string csv_line(const std::vector<std::string>& fields);

// Appends one field so quoted to a line being built.
void append_csv_field(std::string& line, std::string_view field);

// The same for the zero-terminated text in a buffer of `size` bytes (all of
// them when none is zero), read in one pass: y7sim appends every value text
// of every step through here, just after the plug-in has written it.
void append_csv_text(std::string& line, const char* text, std::size_t size);

}  // namespace zelta
