// SPDX-License-Identifier: Apache-2.0
// A soft controller driven with whole requests, as the sender's datagrams
// bring them, from chosen peers, on a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sender/ctl/soft_controller.h"
#include "tests/core/temp_dir.h"

namespace zelta::sender {

inline const platform::Ipv4Endpoint kPeer{0x7F000001, 40000};

class ControllerTest : public ::testing::Test {
 protected:
  explicit ControllerTest(ControllerLimits limits = {}, AllowList allowed = {})
      : controller{folder.path().string(), [this](const std::string& line) { lines.push_back(line); }, limits,
                   std::move(allowed)} {}

  std::vector<Bytes> send(std::uint16_t command, std::uint32_t sequence, const Bytes& payload,
                          const platform::Ipv4Endpoint& peer = kPeer) {
    std::vector<Bytes> answers;
    for (const Bytes& datagram : split_message({command, sequence, 0, 1, kRequest}, payload)) {
      for (Bytes& answer : controller.handle(datagram, peer, now)) answers.push_back(std::move(answer));
    }
    return answers;
  }
  // The transfer message of a whole answer, checked to belong to the request.
  std::optional<TransferView> answer_of(const std::vector<Bytes>& datagrams, std::uint16_t command,
                                        std::uint32_t sequence, Bytes& joined) {
    ReassemblyTable table;
    for (const Bytes& datagram : datagrams) {
      std::optional<Message> message = table.accept(datagram);
      if (!message) continue;
      EXPECT_EQ(message->header.command, command);
      EXPECT_EQ(message->header.sequence, sequence);
      EXPECT_EQ(message->header.direction, kAnswer);
      joined = std::move(message->payload);
      return parse_transfer(joined, false);
    }
    return std::nullopt;
  }
  // The status (phase field) of the answer to a write or read; -1 for none.
  int status_of(const std::vector<Bytes>& datagrams, std::uint16_t command, std::uint32_t sequence) {
    Bytes joined;
    const std::optional<TransferView> view = answer_of(datagrams, command, sequence, joined);
    return view ? view->header.phase : -1;
  }
  Bytes write_chunk(std::uint32_t offset, std::uint32_t total, std::uint16_t phase, const std::string& name) {
    const std::uint32_t length = std::min<std::uint32_t>(kChunkSize, total - offset);
    return transfer_message({offset, length, total, phase}, name,
                            std::span<const std::uint8_t>(file).subspan(offset, length));
  }

  testing_support::TempDir folder;
  std::vector<std::string> lines;
  SoftController controller;
  TimePoint now{};
  Bytes file = [] {
    Bytes bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
  }();
};

}  // namespace zelta::sender
