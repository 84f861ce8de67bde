#include "plugins/lumo/value_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// `prefix`, the number with `decimals` decimals padded to `width` characters,
// then `suffix`: what printf's "%W.Df" writes between them. Value texts are
// fetched for every item at every step, so they are written without the
// format parser.
void put_fixed(char* buffer, std::size_t size, std::string_view prefix, double value, int width, int decimals,
               std::string_view suffix) {
  char text[kLongestNumber + 16];
  char* end = std::copy(prefix.begin(), prefix.end(), text);
  char number[kLongestNumber];
  const auto written = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, decimals);
  const auto length = static_cast<int>(written.ptr - number);
  end = std::fill_n(end, std::max(0, width - length), ' ');
  end = std::copy(number, written.ptr, end);
  end = std::copy(suffix.begin(), suffix.end(), end);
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
  std::snprintf(text, sizeof text, "%3.2lf", value);
  return std::strtod(text, nullptr);
}

}  // namespace zelta::lumo
