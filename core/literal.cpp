// SPDX-License-Identifier: Apache-2.0
#include "core/literal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/types.h"

namespace zelta {

namespace {

// These error markers each begin with '@', which is all is_error_marker tests; the bare "@" is the
// general refusal.
constexpr const char* kInvalid = "@";
constexpr const char* kNotElementary = "@1";
constexpr const char* kTimeUnsupported = "@2";

// Only the bytes a to z change; every other byte, non-ASCII ones included, is kept, so the copy
// has the length of the input.
std::string upper_ascii(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return copy;
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A tick count as unsigned decimal text. A total beyond an unsigned 32-bit
// count has no TIME value in any engine, so it is refused.
std::string ticks_text(double ticks) {
  // The negated test also refuses NaN, for which every comparison is false; 4294967296 is 2^32,
  // the first count that no longer fits 32 bits.
  if (!(ticks >= 0) || ticks >= 4294967296.0) return kInvalid;
  return std::to_string(static_cast<std::uint64_t>(ticks));
}

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// "T#1h30m", "TIME#1.5s", "T#250ms": components of a number and a unit.
std::string duration_literal(const std::string& text, int ticks_per_ms) {
  std::size_t start;
  if (starts_with(text, "T#")) {
    start = 2;
  } else if (starts_with(text, "TIME#")) {
    start = 5;
  } else {
    return kInvalid;
  }
  std::string rest;
  // Underscores are dropped wherever they stand, so "T#1_000MS" reads as 1000 milliseconds.
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] != '_') rest += text[i];
  }

  double hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  std::size_t pos = 0;
  while (pos < rest.size()) {
    std::size_t number_end = pos;
    while (number_end < rest.size() && is_number_char(rest[number_end])) ++number_end;
    if (number_end == rest.size()) return kInvalid;  // a number without a unit
    // The character at number_end is not a number character, so every unit has at least one
    // character and unit[0] below stays in range.
    std::size_t unit_end = number_end;
    while (unit_end < rest.size() && !is_number_char(rest[unit_end])) ++unit_end;

    // atof reads the longest numeric prefix, so "1.2.3" gives 1.2, and an empty number (a unit
    // with no digits before it) gives 0.
    const double n = std::atof(rest.substr(pos, number_end - pos).c_str());
    const double whole = std::trunc(n);
    const double fraction = n - whole;
    const std::string unit = rest.substr(number_end, unit_end - number_end);
    pos = unit_end;

    if (unit == "D") return kTimeUnsupported;
    if (unit[0] == 'D') return kInvalid;
    if (unit == "H") {
      // n is tested, not whole, so 11.5 hours is refused as well as 12.
      if (n > 11) return kTimeUnsupported;
      hours += whole;
      // A fractional hour cascades into smaller units: 1.5 H adds 1 hour and 30 minutes; 1.25 H
      // adds 1 hour and 15 minutes.
      if (fraction != 0) {
        const double in_minutes = fraction * 60;
        minutes += std::trunc(in_minutes);
        const double in_seconds = (in_minutes - std::trunc(in_minutes)) * 60;
        seconds += std::trunc(in_seconds);
        milliseconds += (in_seconds - std::trunc(in_seconds)) * 1000;
      }
    } else if (unit.size() >= 2 && unit[0] == 'M' && unit[1] == 'S') {
      milliseconds += n;
    } else if (unit == "M") {
      minutes += whole;
      if (fraction != 0) {
        const double in_seconds = fraction * 60;
        seconds += std::trunc(in_seconds);
        milliseconds += (in_seconds - std::trunc(in_seconds)) * 1000;
      }
    } else if (unit == "S") {
      seconds += whole;
      if (fraction != 0) milliseconds += fraction * 1000;
    } else {
      return kInvalid;
    }
  }
  // For "T#1.5H", (1*60+30)*60*1000 is 5,400,000 ms; at 100 ticks per ms that is 540,000,000
  // ticks, under the limit. "T#" with no components gives 0.
  const double total_ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
  return ticks_text(std::trunc(total_ms * ticks_per_ms));
}

// Any other TIME text: a plain decimal number of seconds.
std::string seconds_literal(const std::string& text, int ticks_per_ms) {
  const double value = std::atof(text.c_str());
  if (value < 0) return kInvalid;
  // Text with no number gives 0 from atof, so a zero is accepted only when the text begins with a
  // 0 digit: "0.0" passes, "ABC" and ".0" are refused. "2.5" at 100 ticks per ms gives 250000.
  if (value == 0 && !starts_with(text, "0")) return kInvalid;
  return ticks_text(std::trunc(value * 1000.0 * ticks_per_ms));
}

std::string time_literal(const std::string& text, int ticks_per_ms) {
  // Every text starting with T goes to the duration parser, which then insists on "T#" or "TIME#";
  // all other text is read as seconds.
  if (starts_with(text, "T")) return duration_literal(text, ticks_per_ms);
  return seconds_literal(text, ticks_per_ms);
}

std::string bool_literal(const std::string& text) {
  // The text has been upper-cased before it gets here, so "true" matches as well; true becomes -1
  // and false 0.
  if (text == "BOOL#0" || text == "FALSE" || text == "0") return "0";
  if (text == "BOOL#1" || text == "TRUE" || text == "1") return "-1";
  return kInvalid;
}

std::string numeric_literal(const std::string& text, std::string_view type) {
  // Only the first '#' splits: "INT#5" for type INT gives "5", while text without '#' is returned
  // unchecked.
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos) return text;
  // The text is upper-case by now, so only an upper-case type name can match its prefix.
  if (std::string_view(text).substr(0, hash) != type) return kInvalid;  // no based literals
  return text.substr(hash + 1);
}

// DATE, TOD and DT keep their text after the prefix unparsed.
std::string prefixed_literal(const std::string& text, std::initializer_list<std::string_view> prefixes) {
  // Prefixes are tried in the order given, and the first that matches is cut off.
  for (std::string_view prefix : prefixes) {
    if (starts_with(text, prefix)) return text.substr(prefix.size());
  }
  return kInvalid;
}

}  // namespace

std::string normalise_literal(std::string_view type, std::optional<std::string_view> given, int ticks_per_ms) {
  std::optional<std::string> text;
  if (given) {
    std::string_view raw = *given;
    // At most one leading '=' is dropped before upper-casing, so "=t#5s" and "T#5S" give the same
    // result.
    if (!raw.empty() && raw.front() == '=') raw.remove_prefix(1);
    text = upper_ascii(raw);
  }

  // Numeric and string types are decided before the elementary-type test; without text they
  // default to "0" and to a pair of quote characters.
  if (is_numeric_type(type)) return text ? numeric_literal(*text, type) : "0";
  // A given string text comes back upper-cased, as every given text does.
  if (type == "STRING" || type == "WSTRING") return text ? *text : "\"\"";
  if (!is_elementary_type(type)) return kNotElementary;
  // Every other elementary type without text defaults to "0" as well.
  if (!text) return "0";
  if (type == "BOOL") return bool_literal(*text);
  if (type == "TIME") return time_literal(*text, ticks_per_ms);
  if (type == "DATE") return prefixed_literal(*text, {"D#", "DATE#"});
  if (type == "TOD" || type == "TIME_OF_DATE") return prefixed_literal(*text, {"TOD#"});
  return prefixed_literal(*text, {"DT#"});  // DT and DATE_AND_TIME
}

double parse_number(const std::string& text) { return std::atof(text.c_str()); }

}  // namespace zelta
