// SPDX-License-Identifier: Apache-2.0
// The controller's address as the user types it: a host, optionally followed
// by ":PORT" for a controller that does not listen on the usual port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelta::sender {

struct ControllerAddress {
  std::string host;
  std::uint16_t port = 0;
};

// "HOST" keeps default_port; "HOST:PORT" takes PORT, decimal digits naming
// 1..65535. Nothing when the text after the first ":" is not such a port.
std::optional<ControllerAddress> split_controller_address(const std::string& text, std::uint16_t default_port);

}  // namespace zelta::sender
