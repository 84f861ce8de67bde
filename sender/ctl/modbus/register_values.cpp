// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/register_values.h"

#include <bit>
#include <cmath>
#include <limits>

namespace zelta::sender {

namespace {

// A NaN is sent to 0 first because fmax would hand back the bound itself, turning NaN into -32768
// for INT. Otherwise the value is clamped and then truncated toward zero: for INT, 40000.7 gives
// 32767 and -3.9 gives -3; for TIME, -5 gives 0.
double saturated(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  return std::trunc(std::fmin(std::fmax(value, low), high));
}

// A double beyond float's range becomes an infinity, as IEEE-754 rounds it;
// the plain conversion would be undefined.
float as_float(double value) {
  // Only values outside float's finite range are mapped by hand; any value inside it is converted
  // normally and rounded to the nearest float.
  constexpr double largest = std::numeric_limits<float>::max();
  if (value > largest) return std::numeric_limits<float>::infinity();
  if (value < -largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

bool bit_of(double value) { return value != 0; }

std::uint16_t register_word(IoType type, double value, int word) {
  switch (type) {
    case IoType::BOOL: return bit_of(value) ? 1 : 0;
    // Saturating first keeps the int16 cast in range, and the uint16 cast then gives the two's
    // complement word: -1 becomes 0xFFFF.
    case IoType::INT: return static_cast<std::uint16_t>(static_cast<std::int16_t>(saturated(value, -32768, 32767)));
    case IoType::TIME: return static_cast<std::uint16_t>(saturated(value, 0, 65535));
    case IoType::LREAL: {
      const auto bits = std::bit_cast<std::uint32_t>(as_float(value));
      // Word 0 is the high half of the float32 bits: 1.0 (0x3F800000) gives 0x3F80 as word 0 and
      // 0x0000 as word 1.
      return static_cast<std::uint16_t>(word == 0 ? bits >> 16 : bits & 0xFFFF);
    }
  }
  // Reached only for a value outside the listed IoType enumerators.
  return 0;
}

std::optional<double> value_of_registers(IoType type, std::span<const std::uint16_t> words) {
  // An LREAL needs exactly two words and every other type one; any other count is refused before
  // the words are read.
  if (words.size() != (type == IoType::LREAL ? 2u : 1u)) return std::nullopt;
  switch (type) {
    case IoType::BOOL: return words[0] != 0 ? 1.0 : 0.0;
    case IoType::INT: return static_cast<double>(static_cast<std::int16_t>(words[0]));
    case IoType::TIME: return static_cast<double>(words[0]);
    case IoType::LREAL: {
      // The float is rebuilt high word first, matching register_word.
      const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(words[0]) << 16 | words[1]);
      // NaN and infinity are refused here, and check_request turns that into ILLEGAL DATA VALUE.
      if (!std::isfinite(value)) return std::nullopt;
      return static_cast<double>(value);
    }
  }
  return std::nullopt;
}

}  // namespace zelta::sender
