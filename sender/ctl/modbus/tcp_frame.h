// SPDX-License-Identifier: Apache-2.0
// Modbus TCP framing: a 7-byte header (transaction, protocol 0, the length of
// what follows it, unit) before each PDU. The server cuts frames from a
// client's bytes itself, as they come, so that no client waits on another's
// half frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelta::sender {

constexpr std::size_t kFrameHeader = 7;
constexpr std::size_t kLongestFrame = kFrameHeader + 253;  // the longest PDU

enum class FrameState {
  incomplete,  // more bytes are needed
  bad,         // not a Modbus TCP frame: another protocol or length
  complete,
};

struct FrameCut {
  FrameState state = FrameState::incomplete;
  std::size_t size = 0;  // of the complete frame at the start
};

// Looks at the frame that starts `bytes`.
FrameCut cut_frame(std::span<const std::uint8_t> bytes);

}  // namespace zelta::sender
