// SPDX-License-Identifier: Apache-2.0
#include "sender/y7send/log_entry.h"

#include <algorithm>
#include <cstdio>

namespace zelta::sender {

std::string without_carriage_returns(const std::string& text) {
  std::string plain = text;
  plain.erase(std::remove(plain.begin(), plain.end(), '\r'), plain.end());
  return plain;
}

std::string log_entry(std::uint32_t time_of_day_ms, const std::string& text) {
  // Example: 45296789 ms is 45296 s, printed as "[12:34:56] ". The % 24 wraps hours past one day.
  const unsigned seconds = time_of_day_ms / 1000;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[%2.2u:%2.2u:%2.2u] ", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return prefix + without_carriage_returns(text);
}

}  // namespace zelta::sender
