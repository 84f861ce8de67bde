// SPDX-License-Identifier: Apache-2.0
// The receiving side of the datagram layer: a table of 100 slots that keeps
// fragments until their message is whole. When every slot is taken the oldest
// arrival makes room.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sender/protocol/datagram.h"

namespace zelta::sender {

constexpr std::size_t kReassemblySlots = 100;

struct Message {
  DatagramHeader header;  // fragment 0, count 1 once joined
  std::uint64_t source = 0;
  Bytes payload;
  // Two copies of one fragment differed: the message is dropped and the
  // payload left empty, since nobody can tell which copy was meant.
  bool conflicting = false;
};

class ReassemblyTable {
 public:
  // Takes one datagram from `source` (a number for the peer; fragments of
  // different sources never join). Returns the message it completes, if any.
  // Datagrams without a sound header are dropped; a message longer than
  // kMaxMessage is refused with "LENGTH: %i < %i\n" on standard output. A
  // repeated fragment is taken once; one with other bytes than the first copy
  // ends its message as conflicting.
  std::optional<Message> accept(std::span<const std::uint8_t> datagram, std::uint64_t source = 0);

  // Slots in use (fragments waiting for the rest of their message).
  std::size_t waiting() const;

 private:
  struct Slot {
    bool used = false;
    std::uint64_t arrival = 0;
    std::uint64_t source = 0;
    DatagramHeader header;
    Bytes payload;
  };

  Slot& free_slot();
  std::optional<Message> complete(const Slot& latest);
  void release(std::uint64_t source, const DatagramHeader& key);

  std::array<Slot, kReassemblySlots> slots_;
  std::uint64_t arrivals_ = 0;
};

}  // namespace zelta::sender
