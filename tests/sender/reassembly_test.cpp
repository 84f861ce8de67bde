// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/reassembly.h"

#include <gtest/gtest.h>

namespace zelta::sender {
namespace {

// Header: command, sequence, fragment number and fragment count (big or little endian as
// put_u16/put_u32 write them), then kRequest, then the payload. The header is 11 bytes in all.
Bytes fragment(std::uint32_t sequence, std::uint16_t number, std::uint16_t count, const Bytes& payload,
               std::uint16_t command = 15) {
  Bytes datagram;
  put_u16(datagram, command);
  put_u32(datagram, sequence);
  put_u16(datagram, number);
  put_u16(datagram, count);
  datagram.push_back(kRequest);
  datagram.insert(datagram.end(), payload.begin(), payload.end());
  return datagram;
}

TEST(Reassembly, ASingleDatagramIsAMessage) {
  ReassemblyTable table;
  const std::optional<Message> message = table.accept(fragment(9, 0, 1, {1, 2, 3}, 14));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->header.command, 14);
  EXPECT_EQ(message->header.sequence, 9u);
  EXPECT_EQ(message->payload, (Bytes{1, 2, 3}));
  EXPECT_EQ(table.waiting(), 0u);
}

TEST(Reassembly, JoinsFragmentsInFragmentOrderWhateverTheirArrival) {
  ReassemblyTable table;
  // Fragment numbers run from 0 to count - 1, and payloads join in that order.
  EXPECT_FALSE(table.accept(fragment(4, 2, 3, {5, 6})));
  EXPECT_FALSE(table.accept(fragment(4, 0, 3, {1, 2})));
  EXPECT_FALSE(table.accept(fragment(4, 0, 3, {1, 2})));  // a duplicate
  const std::optional<Message> message = table.accept(fragment(4, 1, 3, {3, 4}));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->payload, (Bytes{1, 2, 3, 4, 5, 6}));
  // The joined message reports itself as a single fragment.
  EXPECT_EQ(message->header.count, 1);
  // The duplicate went with the message.
  EXPECT_EQ(table.waiting(), 0u);
  // A late copy of one fragment completes nothing.
  EXPECT_FALSE(table.accept(fragment(4, 2, 3, {5, 6})));
}

TEST(Reassembly, TwoDifferentCopiesOfAFragmentEndTheirMessage) {
  ReassemblyTable table;
  EXPECT_FALSE(table.accept(fragment(4, 0, 3, {1, 2})));
  EXPECT_FALSE(table.accept(fragment(4, 1, 3, {3, 4})));
  // A different command makes a separate message that outlives the conflict below.
  EXPECT_FALSE(table.accept(fragment(4, 1, 3, {3, 4}, 14)));  // another message
  // Same number but different bytes yields a message flagged conflicting, with no payload and a
  // header whose number is 0 and count is 1.
  const std::optional<Message> conflict = table.accept(fragment(4, 1, 3, {3, 5}));
  ASSERT_TRUE(conflict);
  EXPECT_TRUE(conflict->conflicting);
  EXPECT_TRUE(conflict->payload.empty());
  EXPECT_EQ(conflict->header, (DatagramHeader{15, 4, 0, 1, kRequest}));
  // Both copies and the rest of the message are gone; the other message stays.
  EXPECT_EQ(table.waiting(), 1u);
  // After the conflict, the fragments start a fresh message and complete normally.
  EXPECT_FALSE(table.accept(fragment(4, 2, 3, {5, 6})));
  EXPECT_FALSE(table.accept(fragment(4, 0, 3, {1, 2})));
  const std::optional<Message> whole = table.accept(fragment(4, 1, 3, {3, 4}));
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->conflicting);
  EXPECT_EQ(whole->payload, (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(Reassembly, FragmentsJoinOnlyWithTheirOwnSequenceCommandAndSource) {
  ReassemblyTable table;
  EXPECT_FALSE(table.accept(fragment(1, 0, 2, {1})));
  EXPECT_FALSE(table.accept(fragment(2, 1, 2, {2})));      // other sequence
  EXPECT_FALSE(table.accept(fragment(1, 1, 2, {2}, 14)));  // other command
  // The second argument is the source; a fragment from source 77 is kept apart from the default
  // source.
  EXPECT_FALSE(table.accept(fragment(1, 1, 2, {2}), 77));  // other source
  const std::optional<Message> message = table.accept(fragment(1, 1, 2, {9}));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->payload, (Bytes{1, 9}));
}

TEST(Reassembly, AFullTableGivesUpTheOldestArrival) {
  ReassemblyTable table;
  // Each fragment takes a slot, so filling the table with first halves leaves 100 waiting.
  for (std::uint32_t sequence = 0; sequence < kReassemblySlots; ++sequence) {
    ASSERT_FALSE(table.accept(fragment(sequence, 0, 2, {static_cast<std::uint8_t>(sequence)})));
  }
  EXPECT_EQ(table.waiting(), 100u);
  // Message 100 takes the slots of the two oldest arrivals (messages 0 and 1).
  EXPECT_FALSE(table.accept(fragment(100, 0, 2, {100})));
  EXPECT_TRUE(table.accept(fragment(100, 1, 2, {101})));
  // Fragment 0 of 100 evicted message 0, and fragment 1 evicted message 1. Completing 100 then
  // freed its own two slots: 100 - 2 + 2 - 2 = 98.
  EXPECT_EQ(table.waiting(), 98u);
  const std::optional<Message> kept = table.accept(fragment(2, 1, 2, {22}));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->payload, (Bytes{2, 22}));
  EXPECT_EQ(table.waiting(), 97u);
  // The first halves of messages 0 and 1 are gone.
  EXPECT_FALSE(table.accept(fragment(0, 1, 2, {0})));
  EXPECT_FALSE(table.accept(fragment(1, 1, 2, {1})));
  // Each late second half waits alone for a first half that was evicted: 97 + 2 = 99.
  EXPECT_EQ(table.waiting(), 99u);
}

TEST(Reassembly, DropsDatagramsWithoutASoundHeader) {
  ReassemblyTable table;
  // Ten bytes, one short of the 11-byte header.
  EXPECT_FALSE(table.accept(Bytes(10, 0)));
  // A fragment number not below the count is refused.
  EXPECT_FALSE(table.accept(fragment(1, 3, 3, {1})));
  // A count of 64 is refused, while 63 passes the header check in the next test.
  EXPECT_FALSE(table.accept(fragment(1, 0, 64, {1})));
  EXPECT_EQ(table.waiting(), 0u);
}

TEST(Reassembly, RefusesAMessageLongerThan32000Bytes) {
  ReassemblyTable table;
  constexpr std::uint16_t kCount = 63;
  ::testing::internal::CaptureStdout();
  std::optional<Message> message;
  // 63 fragments of 600 bytes make 37800, over the 32000 limit. The refusal is printed to stdout,
  // and none of the fragments stay waiting.
  for (std::uint16_t i = 0; i < kCount; ++i) message = table.accept(fragment(5, i, kCount, Bytes(600, 1)));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(message);
  EXPECT_EQ(out, "LENGTH: 32000 < 37800\n");
  EXPECT_EQ(table.waiting(), 0u);
}

}  // namespace
}  // namespace zelta::sender
