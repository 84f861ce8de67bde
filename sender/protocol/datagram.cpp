// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/datagram.h"

#include <algorithm>

namespace zelta::sender {

void put_u16(Bytes& out, std::uint16_t value) {
  // Low byte first: 0x1234, for example, appends 0x34 and then 0x12.
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
  // Four bytes, least significant first.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// `at` must have two readable bytes. The caller is responsible for the length.
std::uint16_t get_u16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::uint32_t get_u32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Layout: command at byte 0, sequence at 2, fragment at 6, count at 8, direction at 10, and the
// payload from kHeaderSize on.
std::optional<DatagramHeader> parse_header(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kHeaderSize) return std::nullopt;
  DatagramHeader header;
  header.command = get_u16(&datagram[0]);
  header.sequence = get_u32(&datagram[2]);
  header.fragment = get_u16(&datagram[6]);
  header.count = get_u16(&datagram[8]);
  header.direction = datagram[10];
  // A count of 0 always fails, because any fragment is at least 0. kMaxFragments works out to 63,
  // since 32000 bytes need 63 chunks of 512.
  if (header.fragment >= header.count || header.count > kMaxFragments) return std::nullopt;
  return header;
}

std::vector<Bytes> split_message(DatagramHeader header, std::span<const std::uint8_t> message) {
  // Ceiling division with a minimum of one: 0 bytes give 1 datagram, 512 give 1, and 513 give 2.
  const std::size_t count = std::max<std::size_t>(1, (message.size() + kFragmentPayload - 1) / kFragmentPayload);
  header.count = static_cast<std::uint16_t>(count);
  std::vector<Bytes> datagrams;
  datagrams.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t begin = i * kFragmentPayload;
    // The last fragment carries whatever remains, which may be less than kFragmentPayload.
    const std::size_t end = std::min(message.size(), begin + kFragmentPayload);
    Bytes datagram;
    datagram.reserve(kHeaderSize + end - begin);
    put_u16(datagram, header.command);
    put_u32(datagram, header.sequence);
    // The fragment number is the only header field that differs between the datagrams of one
    // message.
    put_u16(datagram, static_cast<std::uint16_t>(i));
    put_u16(datagram, header.count);
    datagram.push_back(header.direction);
    datagram.insert(datagram.end(), message.begin() + static_cast<std::ptrdiff_t>(begin),
                    message.begin() + static_cast<std::ptrdiff_t>(end));
    datagrams.push_back(std::move(datagram));
  }
  return datagrams;
}

}  // namespace zelta::sender
