// SPDX-License-Identifier: Apache-2.0
// The controller link's datagrams: an 11-byte header (little-endian) before up
// to 512 bytes of a message, which longer messages are cut into.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelta::sender {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kControllerPort = 1973;
constexpr std::size_t kHeaderSize = 11;
constexpr std::size_t kFragmentPayload = 512;
constexpr std::size_t kMaxDatagram = 1000;  // what a receiver reads per datagram
constexpr std::size_t kMaxMessage = 32000;  // the largest message either side takes
// Fragments a message of kMaxMessage bytes needs; a larger count is nonsense.
constexpr std::uint16_t kMaxFragments = (kMaxMessage + kFragmentPayload - 1) / kFragmentPayload;

constexpr std::uint8_t kRequest = 0;
constexpr std::uint8_t kAnswer = 1;

struct DatagramHeader {
  std::uint16_t command = 0;
  std::uint32_t sequence = 0;
  std::uint16_t fragment = 0;
  std::uint16_t count = 1;
  std::uint8_t direction = kRequest;

  bool operator==(const DatagramHeader&) const = default;
};

// The header of a datagram, or nothing when it is too short or its fragment
// numbers make no sense (number not below count, count above kMaxFragments).
std::optional<DatagramHeader> parse_header(std::span<const std::uint8_t> datagram);

// The datagrams of one message, in fragment order: the header's fragment and
// count fields are filled in here. An empty message is one datagram.
std::vector<Bytes> split_message(DatagramHeader header, std::span<const std::uint8_t> message);

// Little-endian fields of messages.
void put_u16(Bytes& out, std::uint16_t value);
void put_u32(Bytes& out, std::uint32_t value);
std::uint16_t get_u16(const std::uint8_t* at);
std::uint32_t get_u32(const std::uint8_t* at);

}  // namespace zelta::sender
