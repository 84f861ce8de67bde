// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/transfer_message.h"

#include <algorithm>

namespace zelta::sender {

Bytes transfer_message(const ChunkHeader& header, const std::string& name, std::span<const std::uint8_t> data) {
  Bytes message;
  message.reserve(kChunkHeaderSize + name.size() + 1 + data.size());
  put_u32(message, header.offset);
  put_u32(message, header.length);
  put_u32(message, header.total);
  put_u16(message, header.phase);
  // Two zero bytes fill the header to kChunkHeaderSize: 4 + 4 + 4 + 2 + 2 = 16.
  put_u16(message, 0);
  message.insert(message.end(), name.begin(), name.end());
  message.push_back(0);
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

std::optional<TransferView> parse_transfer(std::span<const std::uint8_t> message, bool data_expected) {
  if (message.size() < kChunkHeaderSize) return std::nullopt;
  TransferView view;
  view.header.offset = get_u32(&message[0]);
  view.header.length = get_u32(&message[4]);
  view.header.total = get_u32(&message[8]);
  view.header.phase = get_u16(&message[12]);
  const auto name_begin = message.begin() + kChunkHeaderSize;
  // With no NUL the name runs to the end of the message. That is accepted only when no data is
  // expected.
  const auto name_end = std::find(name_begin, message.end(), std::uint8_t{0});
  view.name.assign(name_begin, name_end);
  if (!data_expected) return view;
  // The name field with its NUL, then exactly `length` bytes of data.
  const std::size_t name_field = kChunkHeaderSize + view.name.size() + 1;
  // The size comparison comes before the subtraction, so the subtraction cannot wrap.
  if (name_end == message.end() || message.size() < name_field || message.size() - name_field < view.header.length) {
    return std::nullopt;
  }
  // Data is counted back from the end, so any bytes between the NUL and the data are skipped.
  // Example: a 16-byte header, a lone NUL and 100 bytes with length 100 put the data at byte 17.
  view.data = message.subspan(message.size() - view.header.length);
  return view;
}

bool is_busy_answer(std::span<const std::uint8_t> answer) {
  const std::optional<TransferView> view = parse_transfer(answer, false);
  // A busy status that still carries a length is not taken as busy.
  return view && view->header.phase == kStatusBusy && view->header.length == 0;
}

}  // namespace zelta::sender
