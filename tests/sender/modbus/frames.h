// SPDX-License-Identifier: Apache-2.0
// Modbus TCP request and answer frames written out by hand for the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sender/ctl/modbus/tcp_frame.h"

namespace zelta::testing_support {

// A frame of `transaction` and unit 9 (any unit is served) around `pdu`.
inline std::vector<std::uint8_t> framed(std::uint16_t transaction, const std::vector<std::uint8_t>& pdu) {
  std::vector<std::uint8_t> frame(sender::kFrameHeader + pdu.size());
  frame[0] = static_cast<std::uint8_t>(transaction >> 8);
  frame[1] = static_cast<std::uint8_t>(transaction & 0xFF);
  frame[5] = static_cast<std::uint8_t>(pdu.size() + 1);
  frame[6] = 9;
  std::copy(pdu.begin(), pdu.end(), frame.begin() + sender::kFrameHeader);
  return frame;
}

}  // namespace zelta::testing_support
