// SPDX-License-Identifier: Apache-2.0
// Integer conversions of values held as doubles. Every conversion is defined
// for every double: NaN gives 0 and values beyond the range saturate before
// they are wrapped, so no engine hits undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/sh_plc.h"

namespace zelta {

// The conversions are the controller run-time's, so that the engines and the
// compiled schemes convert alike; these names are the core's for them.
inline std::int64_t truncate_to_int64(double v) { return sh_truncate(v); }

// Nearest integer, halves away from zero.
inline std::int64_t round_to_int64(double v) { return truncate_to_int64(std::round(v)); }

inline double wrap_to_int16(std::int64_t v) { return sh_wrap16(v); }

inline double wrap_to_int32(std::int64_t v) { return sh_wrap32(v); }

// Remainder of the 32-bit integer division; its sign follows the dividend.
// A zero divisor gives 0.
inline double remainder_int32(double dividend, double divisor) { return mod2(dividend, divisor); }

// REAL_TO_INT: single precision, rounded half away from zero, limited to INT.
inline double real_to_int(double v) { return real_to_int1(v); }

}  // namespace zelta
