// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/tcp_frame.h"

namespace zelta::sender {

FrameCut cut_frame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 6) return {};
  const std::size_t protocol = static_cast<std::size_t>(bytes[2] << 8 | bytes[3]);
  const std::size_t length = static_cast<std::size_t>(bytes[4] << 8 | bytes[5]);
  // The length counts the unit and the PDU, which has a function code at least.
  if (protocol != 0 || length < 2 || length > kLongestFrame - 6) return {FrameState::bad, 0};
  if (bytes.size() < 6 + length) return {};
  return {FrameState::complete, 6 + length};
}

}  // namespace zelta::sender
