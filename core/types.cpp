// SPDX-License-Identifier: Apache-2.0
#include "core/types.h"

#include <algorithm>
#include <array>

namespace zelta {

namespace {

// The numeric type names, compared exactly and case-sensitively, so "int" is not numeric.
constexpr std::array<std::string_view, 15> kNumericTypes = {"SINT",  "INT",   "DINT",  "LINT",  "USINT",
                                                            "UINT",  "UDINT", "ULINT", "BYTE",  "WORD",
                                                            "DWORD", "LWORD", "REAL",  "LREAL", "COMPLEX"};

// Elementary names that are not numeric; is_elementary_type checks them only after kNumericTypes.
constexpr std::array<std::string_view, 9> kFurtherElementaryTypes = {
    "BOOL", "STRING", "WSTRING", "TIME", "DATE", "TOD", "DT", "TIME_OF_DATE", "DATE_AND_TIME"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view type) {
  // A linear search; with at most 15 names, sorting or hashing gains nothing.
  return std::find(names.begin(), names.end(), type) != names.end();
}

}  // namespace

bool is_numeric_type(std::string_view type) { return contains(kNumericTypes, type); }

bool is_elementary_type(std::string_view type) {
  // Every numeric type is also elementary, so "REAL" passes through the first test alone.
  return is_numeric_type(type) || contains(kFurtherElementaryTypes, type);
}

}  // namespace zelta
