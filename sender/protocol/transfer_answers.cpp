// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/transfer_answers.h"

namespace zelta::sender {

// Each answer must continue exactly where the contents end. Example: with 2048 bytes held, an
// answer at offset 2048 with length 500 and total 2548 ends at 2548, which equals the total, so
// the fetch is complete. The same answer with total 5000 fails, because only the last chunk may be
// shorter than kChunkSize.
AnswerVerdict take_read_answer(Fetch& fetch, std::span<const std::uint8_t> answer) {
  const std::optional<TransferView> chunk = parse_transfer(answer);
  if (!chunk) return AnswerVerdict::failed;
  const ChunkHeader& header = chunk->header;
  // Summed in 64 bits so that an offset and length near 2^32 cannot wrap below the total.
  const std::uint64_t end = std::uint64_t{header.offset} + header.length;
  if (header.phase != kStatusGood || header.offset != fetch.contents.size() || header.length > kChunkSize ||
      header.total > fetch.max_size || (fetch.total && header.total != *fetch.total) || end > header.total ||
      (end < header.total && header.length != kChunkSize)) {
    return AnswerVerdict::failed;
  }
  fetch.total = header.total;
  fetch.contents.append(chunk->data.begin(), chunk->data.end());
  return end == header.total ? AnswerVerdict::complete : AnswerVerdict::more;
}

WriteProgress take_write_answer(const ChunkHeader& sent, std::span<const std::uint8_t> answer) {
  const std::optional<TransferView> taken = parse_transfer(answer, false);
  // The default WriteProgress carries the failed verdict.
  if (!taken || taken->header.phase == kStatusRefused || taken->header.total != sent.total) return {};
  // Example: sent offset 2048, length 2048, total 5000; an answer at offset 2048 with length 1000
  // gives next 3072, so the verdict is more with next_offset 3072.
  const std::uint64_t next = std::uint64_t{taken->header.offset} + taken->header.length;
  // Nothing of this chunk taken, or more than was sent, would send the same
  // bytes for ever or skip some.
  const bool took_some = next > sent.offset || sent.length == 0;
  if (!took_some || taken->header.offset > sent.offset || next > std::uint64_t{sent.offset} + sent.length) {
    return {};
  }
  const auto offset = static_cast<std::uint32_t>(next);
  return {offset == sent.total ? AnswerVerdict::complete : AnswerVerdict::more, offset};
}

}  // namespace zelta::sender
