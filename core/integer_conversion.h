// Integer conversions of values held as doubles. Every conversion is defined
// for every double: NaN gives 0 and values beyond the range saturate before
// they are wrapped, so no engine hits undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>

namespace zelta {

inline std::int64_t truncate_to_int64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

// Nearest integer, halves away from zero.
inline std::int64_t round_to_int64(double v) { return truncate_to_int64(std::round(v)); }

inline double wrap_to_int16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

inline double wrap_to_int32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Remainder of the 32-bit integer division; its sign follows the dividend.
// A zero divisor gives 0.
inline double remainder_int32(double dividend, double divisor) {
  const std::int64_t a = static_cast<std::int32_t>(wrap_to_int32(truncate_to_int64(dividend)));
  const std::int64_t b = static_cast<std::int32_t>(wrap_to_int32(truncate_to_int64(divisor)));
  if (b == 0) return 0;
  return static_cast<double>(a % b);
}

// REAL_TO_INT: single precision, rounded half away from zero, limited to INT.
inline double real_to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 32767) return 32767;
  if (v <= -32768) return -32768;
  return std::round(static_cast<double>(static_cast<float>(v)));
}

}  // namespace zelta
