// SPDX-License-Identifier: Apache-2.0
// The IEC 61131-3 type names the system knows.
#pragma once

#include <string_view>

namespace zelta {

// SINT ... LWORD, REAL, LREAL, COMPLEX.
bool is_numeric_type(std::string_view type);

// A numeric type, or BOOL, STRING, WSTRING, TIME, DATE, TOD, DT,
// TIME_OF_DATE, DATE_AND_TIME.
bool is_elementary_type(std::string_view type);

}  // namespace zelta
