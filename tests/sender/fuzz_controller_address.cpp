// SPDX-License-Identifier: Apache-2.0
// Any text typed as the controller's address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sender/protocol/controller_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto address = zelta::sender::split_controller_address(text, 1973);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    // Without a colon the text is the host, as typed, on the usual port.
    if (!address || address->host != text || address->port != 1973) std::abort();
  } else if (address) {
    // A port taken is a real one, written as the text after the colon says.
    if (address->host != text.substr(0, colon) || address->port == 0) std::abort();
    if (std::stoul(text.substr(colon + 1)) != address->port) std::abort();
  }
  return 0;
}
