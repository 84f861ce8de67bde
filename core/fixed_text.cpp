#include "core/fixed_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstddef>

namespace zelta {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};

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

// scaled / 10^decimals, by constants the compiler turns into multiplications.
std::uint64_t whole_part(std::uint64_t scaled, int decimals) {
  switch (decimals) {
    case 1: return scaled / 10;
    case 2: return scaled / 100;
    case 3: return scaled / 1000;
    case 4: return scaled / 10000;
    default: return scaled;
  }
}

// The same, mostly in double arithmetic: the product is within half a unit
// in its last place of the exact one, so it rounds the same way unless it
// lies that close to a half; only those take the exact path.
std::uint64_t scaled_magnitude(double value, int decimals) {
  const double product = std::fabs(value) * static_cast<double>(kPowersOfTen[decimals]);
  if (product < 0x1p52) {
    const auto whole = static_cast<std::uint64_t>(product);
    const double fraction = product - static_cast<double>(whole);  // exact
    const double doubt = product * 0x1p-52;
    if (fraction < 0.5 - doubt) return whole;
    if (fraction > 0.5 + doubt) return whole + 1;
  }
  return exactly_scaled_magnitude(value, decimals);
}

}  // namespace

char* write_fixed(char* first, char* last, double value, int decimals) {
  if (decimals < 0 || decimals > kMaxFixedDecimals) return nullptr;
  const bool fast = value < kFastLimit && value > -kFastLimit;  // false for NaN
  if (!fast) {
    const std::to_chars_result written = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? written.ptr : nullptr;
  }
  const std::uint64_t scaled = scaled_magnitude(value, decimals);
  const std::uint64_t whole = whole_part(scaled, decimals);
  const int whole_digits = digit_count(whole);
  const bool negative = std::signbit(value);
  const std::ptrdiff_t length = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
  if (last - first < length) return nullptr;
  char* out = first;
  if (negative) *out++ = '-';
  out += whole_digits;
  put_digits(out, whole, whole_digits);
  if (decimals > 0) {
    *out++ = '.';
    out += decimals;
    put_digits(out, scaled - whole * kPowersOfTen[decimals], decimals);
  }
  return out;
}

}  // namespace zelta
