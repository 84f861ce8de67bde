// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/value_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/fixed_text.h"
#include "core/integer_conversion.h"

namespace zelta::lumo {

namespace {

// Room for the largest double written out in full with its decimals.
constexpr std::size_t kLongestNumber = 400;

// Copies what fits, with the closing zero, as snprintf would.
void put(char* buffer, std::size_t size, const char* text, std::size_t length) {
  if (size == 0) return;
  length = std::min(length, size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// Copies a short text (a prefix or suffix of a few characters) to `out`.
char* put_short(char* out, std::string_view text) {
  for (char c : text) *out++ = c;
  return out;
}

// `prefix`, the number with `decimals` decimals padded to `width` characters,
// then `suffix`: what printf's "%W.Df" writes between them. Value texts are
// fetched for every item at every step, so they are written without the
// format parser, straight into the buffer when they fit.
// Inlined into each caller, where prefix, width and suffix are constants.
[[gnu::always_inline]] inline void put_fixed(char* buffer, std::size_t size, std::string_view prefix, double value,
                                             int width, int decimals, std::string_view suffix) {
  const std::size_t around = prefix.size() + static_cast<std::size_t>(width) + suffix.size();
  char* number = buffer + prefix.size();
  char* end = size > around ? write_fixed(number, buffer + size - 1 - suffix.size(), value, decimals) : nullptr;
  if (end && end - number >= width) {
    put_short(buffer, prefix);
    *put_short(end, suffix) = '\0';
    return;
  }
  // Padded or cut short: assembled aside. Room for every double, so
  // write_fixed never refuses here.
  char digits[kLongestNumber];
  char* digits_end = write_fixed(digits, digits + sizeof digits, value, decimals);
  const auto length = static_cast<int>(digits_end - digits);
  char text[kLongestNumber + 16];
  end = put_short(text, prefix);
  end = std::fill_n(end, std::max(0, width - length), ' ');
  end = std::copy(digits, digits_end, end);
  end = put_short(end, suffix);
  put(buffer, size, text, static_cast<std::size_t>(end - text));
}

}  // namespace

void format_value_text(std::string_view type, double value, char* buffer, std::size_t size) {
  if (type == "BOOL") {
    const std::string_view text = value != 0 ? "TRUE" : "FALSE";
    put(buffer, size, text.data(), text.size());
  } else if (type == "TIME") {
    put_fixed(buffer, size, "T#", value / 1000, 3, 3, "s");
  } else if (type == "LREAL" || type == "REAL") {
    put_fixed(buffer, size, "", value, 4, 4, "s");
  } else {
    // All 64 bits, so that no DINT, UDINT or LINT value is cut short.
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, truncate_to_int64(value));
    put(buffer, size, text, static_cast<std::size_t>(written.ptr - text));
  }
}

double two_decimal_value(double value) {
  char text[kLongestNumber];
  const char* end = write_fixed(text, text + sizeof text, value, 2);  // room for every double
  double parsed = 0;
  std::from_chars(text, end, parsed);  // reads every text write_fixed writes, "nan" and "inf" too
  return parsed;
}

}  // namespace zelta::lumo
