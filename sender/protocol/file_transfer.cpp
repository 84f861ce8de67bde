// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/file_transfer.h"

#include <algorithm>
#include <climits>

#include "platform/atomic_file.h"
#include "sender/protocol/transfer_answers.h"

namespace zelta::sender {

namespace {

// Every status other than no_answer maps to kResultNotSent.
int failure(RequestStatus status) { return status == RequestStatus::no_answer ? kResultNoAnswer : kResultNotSent; }

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  // The view borrows the string's bytes and is valid only while `text` lives and is unchanged.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int write_file(Connection& connection, const std::string& local_path, const std::string& sent_name) {
  std::string contents;
  // The size is returned as an int, so files above INT_MAX are refused like unreadable ones, with
  // 0.
  if (!platform::read_regular_file(local_path, contents) || contents.size() > INT_MAX) return 0;
  const std::span<const std::uint8_t> file = as_bytes(contents);
  const auto total = static_cast<std::uint32_t>(file.size());
  std::uint32_t offset = 0;
  for (bool first = true;; first = false) {
    // `last` is tested before `first`, so a file that fits in one chunk is flagged only as last.
    // An empty file (total 0) makes one request of length 0.
    const bool last = total - offset <= kChunkSize;
    const std::uint32_t length = std::min(kChunkSize, total - offset);
    ChunkHeader chunk{offset, length, total, last ? kLastChunk : first ? kFirstChunk : kNextChunk};
    const Bytes request =
        transfer_message(chunk, first || last ? sent_name : std::string(), file.subspan(offset, length));
    Bytes answer;
    const RequestStatus status = connection.request(kWriteFile, request, answer);
    if (status != RequestStatus::answered) return failure(status);
    const WriteProgress progress = take_write_answer(chunk, answer);
    if (progress.verdict == AnswerVerdict::failed) return kResultNotSent;
    if (progress.verdict == AnswerVerdict::complete) return static_cast<int>(total);
    // The controller's answer sets where the next chunk starts, so the loop may resend or skip as
    // told. `first` stays false from the second pass on, even if the offset goes back to 0.
    offset = progress.next_offset;
  }
}

int read_file(Connection& connection, const std::string& name, const std::string& local_path, std::uint32_t max_size) {
  // The cap is kept within INT_MAX because the size is returned as an int.
  Fetch fetch{std::min<std::uint32_t>(max_size, INT_MAX), {}, std::nullopt};
  for (;;) {
    // Each request asks for the chunk right after what has arrived so far. The reader does not
    // know the total, so it sends kUnknownTotal.
    const auto offset = static_cast<std::uint32_t>(fetch.contents.size());
    Bytes answer;
    const RequestStatus status =
        connection.request(kReadFile, transfer_message({offset, kChunkSize, kUnknownTotal, 0}, name), answer, true);
    if (status != RequestStatus::answered) return failure(status);
    const AnswerVerdict verdict = take_read_answer(fetch, answer);
    if (verdict == AnswerVerdict::failed) return kResultNotSent;
    if (verdict == AnswerVerdict::complete) {
      // The local file is written only once the whole file is held. A write failure returns 0, not
      // a link code.
      if (platform::write_file_atomically(local_path, fetch.contents) != platform::WriteStatus::ok) return 0;
      return static_cast<int>(fetch.contents.size());
    }
  }
}

}  // namespace zelta::sender
