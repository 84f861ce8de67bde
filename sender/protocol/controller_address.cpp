// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/controller_address.h"

#include <charconv>

namespace zelta::sender {

std::optional<ControllerAddress> split_controller_address(const std::string& text, std::uint16_t default_port) {
  // Only the first colon splits the text, so in "host:80:1" the port text is "80:1"; from_chars
  // stops at the second colon, and end != last refuses it.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return ControllerAddress{text, default_port};
  const char* const first = text.data() + colon + 1;
  const char* const last = text.data() + text.size();
  unsigned long port = 0;
  const auto [end, error] = std::from_chars(first, last, port);
  // first == last refuses "host:" with nothing after the colon. from_chars takes no sign, so "-1"
  // fails. A value such as 70000 parses but falls outside 1..65535.
  if (first == last || error != std::errc() || end != last || port < 1 || port > 65535) return std::nullopt;
  return ControllerAddress{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

}  // namespace zelta::sender
