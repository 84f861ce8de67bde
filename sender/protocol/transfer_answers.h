// SPDX-License-Identifier: Apache-2.0
// What the sender makes of the controller's answers to its chunk requests,
// without a socket: each answer is checked against the request it answers, so
// a controller that claims more than it sends, or hands out more than it has,
// ends the transfer instead of growing the file without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

enum class AnswerVerdict { more, complete, failed };

// A file being read from the controller, chunk by chunk.
struct Fetch {
  std::uint32_t max_size = 0;          // a larger total ends the fetch
  std::string contents;                // the bytes so far; the next request asks for their size as offset
  std::optional<std::uint32_t> total;  // as the first answer gave it
};

// Takes the answer to a read of kChunkSize bytes at fetch.contents.size():
// good status, that offset, at most the chunk asked for and a full chunk unless
// it is the last, the same total as before and no larger than max_size.
AnswerVerdict take_read_answer(Fetch& fetch, std::span<const std::uint8_t> answer);

struct WriteProgress {
  AnswerVerdict verdict = AnswerVerdict::failed;
  std::uint32_t next_offset = 0;  // with more: where the next chunk starts
};

// Takes the answer to the write chunk `sent`: it must take part of that chunk
// (all of it, for an empty chunk) of a file of the same total.
WriteProgress take_write_answer(const ChunkHeader& sent, std::span<const std::uint8_t> answer);

}  // namespace zelta::sender
