#include "sender/protocol/file_transfer.h"

#include <algorithm>
#include <climits>

#include "platform/atomic_file.h"
#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

namespace {

int failure(RequestStatus status) {
  return status == RequestStatus::no_answer ? kResultNoAnswer : kResultNotSent;
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int write_file(Connection& connection, const std::string& local_path, const std::string& sent_name) {
  std::string contents;
  if (!platform::read_regular_file(local_path, contents) || contents.size() > INT_MAX) return 0;
  const std::span<const std::uint8_t> file = as_bytes(contents);
  const auto total = static_cast<std::uint32_t>(file.size());
  std::uint32_t offset = 0;
  for (bool first = true;; first = false) {
    const bool last = total - offset <= kChunkSize;
    const std::uint32_t length = std::min(kChunkSize, total - offset);
    ChunkHeader chunk{offset, length, total, last ? kLastChunk : first ? kFirstChunk : kNextChunk};
    const Bytes request =
        transfer_message(chunk, first || last ? sent_name : std::string(), file.subspan(offset, length));
    Bytes answer;
    const RequestStatus status = connection.request(kWriteFile, request, answer);
    if (status != RequestStatus::answered) return failure(status);
    const std::optional<TransferView> taken = parse_transfer(answer, false);
    if (!taken || taken->header.phase == kStatusRefused) return kResultNotSent;
    const std::uint64_t next = std::uint64_t{taken->header.offset} + taken->header.length;
    if (next >= taken->header.total) return static_cast<int>(total);
    // An answer that takes nothing of this chunk, or more than was sent, would
    // send the same bytes for ever.
    if (next <= offset || next > std::uint64_t{offset} + length) return kResultNotSent;
    offset = static_cast<std::uint32_t>(next);
  }
}

int read_file(Connection& connection, const std::string& name, const std::string& local_path) {
  std::string contents;
  for (std::uint32_t offset = 0;; offset += kChunkSize) {
    Bytes answer;
    const RequestStatus status =
        connection.request(kReadFile, transfer_message({offset, kChunkSize, kUnknownTotal, 0}, name), answer, true);
    if (status != RequestStatus::answered) return failure(status);
    const std::optional<TransferView> chunk = parse_transfer(answer);
    if (!chunk || chunk->header.phase != kStatusGood || chunk->header.total > INT_MAX) return kResultNotSent;
    contents.append(chunk->data.begin(), chunk->data.end());
    if (std::uint64_t{chunk->header.offset} + chunk->header.length >= chunk->header.total) {
      if (platform::write_file_atomically(local_path, contents) != platform::WriteStatus::ok) return 0;
      return static_cast<int>(chunk->header.total);
    }
    // A controller that hands out more than it has would grow the file for ever.
    if (contents.size() > chunk->header.total) return kResultNotSent;
  }
}

}  // namespace zelta::sender
