// SPDX-License-Identifier: Apache-2.0
#include "compiler/constant_text.h"

#include <cstdio>
#include <cstdlib>

#include "core/literal.h"

namespace zelta::compiler {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest integer C++ reads exactly and without warnings as a plain int
// literal; longer ones are written as floating literals.
constexpr std::size_t kMaxIntegerDigits = 15;

// A decimal number as C++ reads it, with the value the simple engines parse
// from the same text; false when the text is not such a number.
bool cpp_number(const std::string& number, std::string& text) {
  std::size_t pos = 0;
  if (pos < number.size() && (number[pos] == '-' || number[pos] == '+')) ++pos;
  const std::size_t digits_start = pos;
  while (pos < number.size() && is_digit(number[pos])) ++pos;
  std::size_t mantissa_digits = pos - digits_start;
  const std::size_t integer_end = pos;
  bool integer = true;
  if (pos < number.size() && number[pos] == '.') {
    integer = false;
    ++pos;
    const std::size_t fraction_start = pos;
    while (pos < number.size() && is_digit(number[pos])) ++pos;
    mantissa_digits += pos - fraction_start;
  }
  if (mantissa_digits == 0) return false;
  if (pos < number.size() && (number[pos] == 'E' || number[pos] == 'e')) {
    integer = false;
    ++pos;
    if (pos < number.size() && (number[pos] == '-' || number[pos] == '+')) ++pos;
    const std::size_t exponent_start = pos;
    while (pos < number.size() && is_digit(number[pos])) ++pos;
    if (pos == exponent_start) return false;
  }
  if (pos != number.size()) return false;
  if (!integer) {
    text = number;
    return true;
  }
  // A leading zero would make C++ read the digits as octal.
  std::size_t first = digits_start;
  while (first + 1 < integer_end && number[first] == '0') ++first;
  text = number.substr(0, digits_start) + number.substr(first);
  if (integer_end - first > kMaxIntegerDigits) text += ".0";
  return true;
}

std::string format_seconds(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%4.4lf", seconds);
  return buffer;
}

// Durations (T#..., TIME#...) are written in seconds with four decimals; a
// plain number of seconds is written whole when it has no fraction.
std::string time_text(const std::string& literal, const std::string& milliseconds) {
  const std::size_t start = !literal.empty() && literal[0] == '=' ? 1 : 0;
  const bool duration = start < literal.size() && (literal[start] == 'T' || literal[start] == 't');
  const unsigned long ms = std::strtoul(milliseconds.c_str(), nullptr, 10);
  const std::string seconds =
      duration || ms % 1000 != 0 ? format_seconds(static_cast<double>(ms) / 1000.0) : std::to_string(ms / 1000);
  return seconds + "*INSECOND";
}

}  // namespace

Failure constant_text(const std::string& type, const std::string& literal, std::string& text) {
  // Whole milliseconds, as the simple engines count TIME.
  const std::string normalised = normalise_literal(type, literal, kTicksPerMsSimple);
  const CompileError bad_constant{kErrorBadConstant, literal};
  if (is_error_marker(normalised)) return bad_constant;
  if (type == "TIME") {
    text = time_text(literal, normalised);
    return std::nullopt;
  }
  if (!cpp_number(normalised, text)) return bad_constant;
  return std::nullopt;
}

}  // namespace zelta::compiler
