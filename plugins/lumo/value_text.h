// SPDX-License-Identifier: Apache-2.0
// How the simple engines show a value: as text by the item's type, and as the
// number the oscillograph plots.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelta::lumo {

// Writes the value text of a value of that type into buffer (at most size
// bytes with the closing zero): BOOL "TRUE" or "FALSE", TIME in seconds
// ("T#1.500s" for 1500 ticks of 1 ms), REAL and LREAL with four decimals and
// an "s", every other type as the value truncated to an integer.
void format_value_text(std::string_view type, double value, char* buffer, std::size_t size);

// The value with two decimals, as the editor's plots have always received it
// (BOOL true is -1.00).
double two_decimal_value(double value);

}  // namespace zelta::lumo
