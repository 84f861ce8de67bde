// SPDX-License-Identifier: Apache-2.0
// One file a peer is writing: the chunks taken so far, each checked against
// the file's total and against the bytes already taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sender/ctl/controller_limits.h"
#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

struct WriteSession {
  std::string name;  // as stored
  std::uint32_t total = 0;
  std::string data;
  TimePoint last_progress;  // when a byte was last added
};

enum class ChunkFit {
  taken,
  misfit,    // another total, a gap before it, or beyond the total
  conflict,  // bytes taken before differ from this chunk's
};

// Adds a chunk at its offset. A chunk may cover bytes already taken (a
// repetition) only with the same bytes.
ChunkFit add_chunk(WriteSession& session, const ChunkHeader& chunk, std::span<const std::uint8_t> data, TimePoint now);

}  // namespace zelta::sender
