// SPDX-License-Identifier: Apache-2.0
#include "core/fixed_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelta {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};
constexpr double kPowersOfTenAsDoubles[] = {1, 10, 100, 1000, 10000};

// Magnitudes below this are scaled exactly in 128 bits; larger ones (and NaN
// and the infinities) take the general path.
constexpr double kFastLimit = 1e15;

// "00" to "99", two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes `digits` decimal digits of n, with leading zeros, ending at `end`.
void put_digits(char* end, std::uint64_t n, int digits) {
  for (; digits >= 2; digits -= 2) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (n % 100)], 2);
    n /= 100;
  }
  if (digits == 1) end[-1] = static_cast<char>('0' + n % 10);
}

// The number of decimal digits of n (1 for 0).
int digit_count(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

// |value| * 10^decimals rounded to nearest, ties to even, for a finite
// |value| below kFastLimit: the mantissa times the power of ten is exact in
// 128 bits, and so is the remainder the rounding looks at.
std::uint64_t exactly_scaled_magnitude(double value, int decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = biased_exponent - 1075;  // value = mantissa * 2^exponent
  if (biased_exponent == 0) {
    exponent = -1074;  // subnormal
  } else {
    mantissa |= std::uint64_t{1} << 52;
  }
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals];
  if (exponent >= 0) return static_cast<std::uint64_t>(scaled << exponent);
  const int shift = -exponent;
  if (shift >= 127) return 0;  // far below half of the last decimal
  const unsigned __int128 one = 1;
  const unsigned __int128 quotient = scaled >> shift;
  const unsigned __int128 remainder = scaled & ((one << shift) - 1);
  const unsigned __int128 half = one << (shift - 1);
  const bool round_up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return static_cast<std::uint64_t>(quotient) + (round_up ? 1 : 0);
}

// The same, mostly in double arithmetic: the product is within half a unit
// in its last place of the exact one, so it rounds the same way unless it
// lies that close to a half; only those take the exact path.
std::uint64_t scaled_magnitude(double magnitude, int decimals) {
  const double product = magnitude * kPowersOfTenAsDoubles[decimals];
  if (product < 0x1p52) {
    const auto whole = static_cast<std::int64_t>(product);         // signed: one instruction
    const double fraction = product - static_cast<double>(whole);  // exact
    const double doubt = product * 0x1p-52;
    if (fraction < 0.5 - doubt) return static_cast<std::uint64_t>(whole);
    if (fraction > 0.5 + doubt) return static_cast<std::uint64_t>(whole) + 1;
  }
  return exactly_scaled_magnitude(magnitude, decimals);
}

// Writes n from `out` on; returns the end.
char* put_whole(char* out, std::uint64_t n) {
  if (n < 10) {
    *out = static_cast<char>('0' + n);
    return out + 1;
  }
  if (n < 100) {
    std::memcpy(out, &kDigitPairs[2 * n], 2);
    return out + 2;
  }
  const int digits = digit_count(n);
  put_digits(out + digits, n, digits);
  return out + digits;
}

// Writes `decimals` digits of the fraction (below 10^decimals) from `out` on,
// by constant divisors.
void put_fraction(char* out, std::uint64_t fraction, int decimals) {
  switch (decimals) {
    case 1: *out = static_cast<char>('0' + fraction); break;
    case 2: std::memcpy(out, &kDigitPairs[2 * fraction], 2); break;
    case 3:
      *out = static_cast<char>('0' + fraction / 100);
      std::memcpy(out + 1, &kDigitPairs[2 * (fraction % 100)], 2);
      break;
    case 4:
      std::memcpy(out, &kDigitPairs[2 * (fraction / 100)], 2);
      std::memcpy(out + 2, &kDigitPairs[2 * (fraction % 100)], 2);
      break;
    default: break;
  }
}

}  // namespace

char* write_fixed(char* first, char* last, double value, int decimals) {
  if (decimals < 0 || decimals > kMaxFixedDecimals) return nullptr;
  const double magnitude = std::fabs(value);
  if (!(magnitude < kFastLimit)) {  // also NaN
    const std::to_chars_result written = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? written.ptr : nullptr;
  }
  const std::uint64_t power = kPowersOfTen[decimals];
  const std::uint64_t scaled = scaled_magnitude(magnitude, decimals);
  // The whole part truncated beside the rounding; the rounding may carry
  // into it (0.99996 with four decimals is 1.0000).
  auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(magnitude));
  std::uint64_t fraction = scaled - whole * power;
  if (fraction >= power) {
    ++whole;
    fraction -= power;
  }
  const bool negative = std::signbit(value);
  const std::ptrdiff_t length = (negative ? 1 : 0) + digit_count(whole) + (decimals > 0 ? 1 + decimals : 0);
  if (last - first < length) return nullptr;
  char* out = first;
  if (negative) *out++ = '-';
  out = put_whole(out, whole);
  if (decimals > 0) {
    *out++ = '.';
    put_fraction(out, fraction, decimals);
    out += decimals;
  }
  return out;
}

}  // namespace zelta
