// SPDX-License-Identifier: Apache-2.0
// A controller's answers of any shape into the sender's side: the reassembly
// table and the checks of read and write answers, which must never take more
// than a fetch may hold nor move a write outside the chunk sent.
#include <cstdint>
#include <cstdlib>

#include "sender/protocol/reassembly.h"
#include "sender/protocol/transfer_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::sender;
  constexpr std::uint32_t kCap = 1u << 16;
  ReassemblyTable table;
  Fetch fetch{kCap, {}, std::nullopt};
  const ChunkHeader sent{2048, 2048, 5000, kNextChunk};
  // Each datagram is a two-byte length and that many bytes.
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t length = std::min<std::size_t>((data[at] | data[at + 1] << 8) % 1024, size - at - 2);
    const std::span<const std::uint8_t> datagram(data + at + 2, length);
    at += 2 + length;
    const std::optional<Message> message = table.accept(datagram);
    if (!message) continue;
    const std::size_t before = fetch.contents.size();
    if (take_read_answer(fetch, message->payload) != AnswerVerdict::failed &&
        (fetch.contents.size() > kCap || fetch.contents.size() - before > kChunkSize)) {
      std::abort();
    }
    const WriteProgress progress = take_write_answer(sent, message->payload);
    if (progress.verdict != AnswerVerdict::failed &&
        (progress.next_offset <= sent.offset || progress.next_offset > sent.offset + sent.length)) {
      std::abort();
    }
  }
  return 0;
}
