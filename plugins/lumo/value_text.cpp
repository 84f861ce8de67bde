#include "plugins/lumo/value_text.h"

#include <cstdio>
#include <cstdlib>

#include "core/integer_conversion.h"

namespace zelta::lumo {

void format_value_text(std::string_view type, double value, char* buffer, std::size_t size) {
  if (type == "BOOL") {
    std::snprintf(buffer, size, "%s", value != 0 ? "TRUE" : "FALSE");
  } else if (type == "TIME") {
    std::snprintf(buffer, size, "T#%3.3lfs", value / 1000);
  } else if (type == "LREAL" || type == "REAL") {
    std::snprintf(buffer, size, "%4.4lfs", value);
  } else {
    // All 64 bits, so that no DINT, UDINT or LINT value is cut short.
    std::snprintf(buffer, size, "%lld", static_cast<long long>(truncate_to_int64(value)));
  }
}

double two_decimal_value(double value) {
  // Room for the largest double written out in full.
  char text[400];
  std::snprintf(text, sizeof text, "%3.2lf", value);
  return std::strtod(text, nullptr);
}

}  // namespace zelta::lumo
