// SPDX-License-Identifier: Apache-2.0
// The bounds a controller in software keeps whatever its peers send: how much
// it holds for unfinished writes and for how long, how many peers it serves
// at once, and how long it remembers an answer for a repeated request.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zelta::sender {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

struct ControllerLimits {
  // Peers (address and port) with an unfinished write or a remembered answer;
  // a new peer beyond them is told to ask again later.
  std::size_t peers = 64;
  // One file, and so what one peer's unfinished write may hold.
  std::uint32_t file_bytes = 64u << 20;
  // What all unfinished writes together may hold, counted by the totals their
  // first chunks announce; a write beyond it is told to ask again later.
  std::uint64_t held_bytes = 256u << 20;
  // An unfinished write that takes no new byte for this long is dropped.
  Clock::duration idle = std::chrono::seconds(30);
  // An answer is sent again for a repeated request for this long after it
  // was last sent: longer than the sender's repetition period, shorter than a
  // restart of the sender.
  Clock::duration answer_lifetime = std::chrono::seconds(5);
  std::size_t answers_per_peer = 32;
  // Answer bytes sent again to one peer for repeated requests before it asks
  // something new; repetitions beyond it go unanswered.
  std::size_t repeated_answer_bytes = 64u << 10;
};

}  // namespace zelta::sender
