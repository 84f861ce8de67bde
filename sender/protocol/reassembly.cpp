// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/reassembly.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zelta::sender {

namespace {

// The fragment number is left out of the comparison, so all fragments of one message match each
// other.
bool same_message(const DatagramHeader& a, const DatagramHeader& b) {
  return a.command == b.command && a.sequence == b.sequence && a.count == b.count && a.direction == b.direction;
}

}  // namespace

std::size_t ReassemblyTable::waiting() const {
  std::size_t used = 0;
  for (const Slot& slot : slots_) used += slot.used ? 1 : 0;
  return used;
}

ReassemblyTable::Slot& ReassemblyTable::free_slot() {
  // The first free slot wins. When every slot is used, the slot with the smallest arrival number,
  // holding the earliest stored fragment, is overwritten, and its message cannot complete unless
  // that fragment arrives again.
  Slot* oldest = &slots_[0];
  for (Slot& slot : slots_) {
    if (!slot.used) return slot;
    if (slot.arrival < oldest->arrival) oldest = &slot;
  }
  return *oldest;
}

std::optional<Message> ReassemblyTable::accept(std::span<const std::uint8_t> datagram, std::uint64_t source) {
  const std::optional<DatagramHeader> header = parse_header(datagram);
  if (!header) return std::nullopt;
  const std::span<const std::uint8_t> payload = datagram.subspan(kHeaderSize);
  // A one-fragment message is returned at once and never occupies a slot.
  if (header->count == 1) {
    return Message{*header, source, Bytes(payload.begin(), payload.end())};
  }
  // Looks for an earlier copy of this very fragment from the same source.
  for (const Slot& held : slots_) {
    if (!held.used || held.source != source || !same_message(held.header, *header) ||
        held.header.fragment != header->fragment) {
      continue;
    }
    // An identical repeat is dropped without a completion check, since the first copy already made
    // one.
    if (std::equal(held.payload.begin(), held.payload.end(), payload.begin(), payload.end())) return std::nullopt;
    // A differing copy frees every stored fragment of the message. The result is a conflicting
    // message with an empty payload, shaped like a joined one.
    release(source, *header);
    Message conflict{*header, source, {}, true};
    conflict.header.fragment = 0;
    conflict.header.count = 1;
    return conflict;
  }
  Slot& slot = free_slot();
  slot.used = true;
  // arrivals_ rises with each stored fragment, which gives free_slot its order of age.
  slot.arrival = ++arrivals_;
  slot.source = source;
  slot.header = *header;
  slot.payload.assign(payload.begin(), payload.end());
  // Every stored fragment tries to complete its message, so the last missing one to arrive
  // finishes it.
  return complete(slot);
}

std::optional<Message> ReassemblyTable::complete(const Slot& latest) {
  const DatagramHeader key = latest.header;
  const std::uint64_t source = latest.source;
  // parse_header guarantees fragment < count, so each index is in range. Duplicates are caught in
  // accept, so each fragment number fills at most one slot.
  std::vector<const Slot*> parts(key.count, nullptr);
  for (const Slot& slot : slots_) {
    if (slot.used && slot.source == source && same_message(slot.header, key)) {
      parts[slot.header.fragment] = &slot;
    }
  }
  std::size_t length = 0;
  for (const Slot* part : parts) {
    // Any fragment still missing means the message waits, and its slots stay used.
    if (!part) return std::nullopt;
    length += part->payload.size();
  }
  Message message{key, source, {}};
  message.header.fragment = 0;
  message.header.count = 1;
  // An oversized message is still released, so its slots come free even though nothing is
  // returned.
  if (length > kMaxMessage) {
    std::printf("LENGTH: %i < %i\n", static_cast<int>(kMaxMessage), static_cast<int>(length));
    std::fflush(stdout);
  } else {
    message.payload.reserve(length);
    for (const Slot* part : parts)
      message.payload.insert(message.payload.end(), part->payload.begin(), part->payload.end());
  }
  release(source, key);
  if (length > kMaxMessage) return std::nullopt;
  return message;
}

void ReassemblyTable::release(std::uint64_t source, const DatagramHeader& key) {
  for (Slot& slot : slots_) {
    if (slot.used && slot.source == source && same_message(slot.header, key)) slot.used = false;
  }
}

}  // namespace zelta::sender
