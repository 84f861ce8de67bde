// SPDX-License-Identifier: Apache-2.0
// The file transfer message carried by commands 14 (read) and 15 (write): a
// 16-byte chunk header, a NUL-terminated name, then the chunk's data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sender/protocol/datagram.h"

namespace zelta::sender {

constexpr std::uint16_t kReadFile = 14;
constexpr std::uint16_t kWriteFile = 15;

constexpr std::size_t kChunkHeaderSize = 16;
constexpr std::uint32_t kChunkSize = 2048;
constexpr std::uint32_t kUnknownTotal = 0xFFFFFFFF;  // total of a read request

// Phases of write requests; in answers to reads the same field is a status.
constexpr std::uint16_t kFirstChunk = 0;
constexpr std::uint16_t kNextChunk = 1;
constexpr std::uint16_t kLastChunk = 2;
constexpr std::uint16_t kStatusGood = 0;
// A controller that takes nothing of a write says so in the phase field.
constexpr std::uint16_t kStatusRefused = 0xFFFF;
// A controller with no room for the request now: the sender waits out its
// repetition period and sends the request again, as after silence.
constexpr std::uint16_t kStatusBusy = 0xFFFE;

struct ChunkHeader {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t total = 0;
  std::uint16_t phase = 0;  // or status

  bool operator==(const ChunkHeader&) const = default;
};

// Header, name with its NUL, data.
Bytes transfer_message(const ChunkHeader& header, const std::string& name, std::span<const std::uint8_t> data = {});

struct TransferView {
  ChunkHeader header;
  std::string name;                    // up to the first NUL after the header
  std::span<const std::uint8_t> data;  // the last `length` bytes of the message
};

// Reads a transfer message; nothing when it is shorter than its header, or than
// its header and name field and `length` bytes of data (when data_expected).
// Answers to reads carry their data at offset 17, after a one-byte name field,
// which the name rule gives as well.
std::optional<TransferView> parse_transfer(std::span<const std::uint8_t> message, bool data_expected = true);

// True for an answer that says "busy, ask again later".
bool is_busy_answer(std::span<const std::uint8_t> answer);

}  // namespace zelta::sender
