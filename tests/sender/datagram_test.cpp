// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/datagram.h"

#include <gtest/gtest.h>

#include <numeric>

#include "sender/protocol/transfer_message.h"

namespace zelta::sender {
namespace {

// Bytes count up from 7 and wrap past 255, so neighbouring positions differ and a fragment joined
// in the wrong place or cut at the wrong byte fails the final comparison.
Bytes counting_bytes(std::size_t size) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
  return bytes;
}

// The size of the message, the number of datagrams it must become, and the payload size of the
// last one, since each earlier datagram carries exactly kFragmentPayload.
struct SplitCase {
  std::size_t message_size;
  std::uint16_t fragments;
  std::size_t last_payload;
};

class SplitMessage : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMessage, CutsInto512ByteFragmentsWithOneHeader) {
  const SplitCase c = GetParam();
  const Bytes message = counting_bytes(c.message_size);
  const DatagramHeader header{15, 0x01020304, 0, 1, kRequest};
  const std::vector<Bytes> datagrams = split_message(header, message);
  ASSERT_EQ(datagrams.size(), c.fragments);
  Bytes joined;
  for (std::size_t i = 0; i < datagrams.size(); ++i) {
    const Bytes& datagram = datagrams[i];
    ASSERT_LE(datagram.size(), kHeaderSize + kFragmentPayload);
    // Only the last datagram may be short; a count that is one too high would show here as a last
    // payload of 0 where the case expects 512.
    EXPECT_EQ(datagram.size() - kHeaderSize, i + 1 == datagrams.size() ? c.last_payload : kFragmentPayload);
    const std::optional<DatagramHeader> parsed = parse_header(datagram);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (DatagramHeader{15, 0x01020304, static_cast<std::uint16_t>(i), c.fragments, kRequest}));
    joined.insert(joined.end(), datagram.begin() + kHeaderSize, datagram.end());
  }
  EXPECT_EQ(joined, message);
}

// An empty message still needs one datagram, which carries only the header. At 513 bytes a second
// fragment holds the 1 byte left over. The last case is 16 + 9 + 2048 = 2073 bytes: four full
// fragments take 2048, and the fifth carries 25.
INSTANTIATE_TEST_SUITE_P(Sizes, SplitMessage,
                         ::testing::Values(SplitCase{0, 1, 0}, SplitCase{1, 1, 1}, SplitCase{512, 1, 512},
                                           SplitCase{513, 2, 1}, SplitCase{1024, 2, 512},
                                           // a first chunk of the 5000-byte example: 16 + name + 2048
                                           SplitCase{16 + 9 + 2048, 5, 2073 - 4 * 512}));

TEST(DatagramHeader, IsLittleEndianInItsElevenBytes) {
  const std::vector<Bytes> datagrams = split_message({0x0E0F, 0xA1B2C3D4, 0, 1, kAnswer}, Bytes{0x55});
  ASSERT_EQ(datagrams.size(), 1u);
  // Header bytes: 0x0E0F as 0F 0E, 0xA1B2C3D4 reversed, fragment 0 as 00 00, count 1 as 01 00,
  // then the kind byte. The trailing 0x55 is the payload.
  EXPECT_EQ(datagrams[0], (Bytes{0x0F, 0x0E, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 1, 0, 1, 0x55}));
}

struct BadHeader {
  const char* what;
  Bytes datagram;
};

class RefusedHeader : public ::testing::TestWithParam<BadHeader> {};

TEST_P(RefusedHeader, IsNotParsed) { EXPECT_FALSE(parse_header(GetParam().datagram)) << GetParam().what; }

// Here the fragment index sits in bytes 6 and 7 and the count in bytes 8 and 9. A count of 64 is
// refused, while the next test accepts 63.
INSTANTIATE_TEST_SUITE_P(Datagrams, RefusedHeader,
                         ::testing::Values(BadHeader{"empty", {}}, BadHeader{"shorter than a header", Bytes(10, 0)},
                                           BadHeader{"count 0", {15, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
                                           BadHeader{"fragment equal to count", {15, 0, 1, 0, 0, 0, 2, 0, 2, 0, 0}},
                                           BadHeader{"fragment above count", {15, 0, 1, 0, 0, 0, 9, 0, 2, 0, 0}},
                                           BadHeader{"more fragments than 32000 bytes need",
                                                     {15, 0, 1, 0, 0, 0, 0, 0, 64, 0, 0}}));

TEST(DatagramHeader, TakesTheLargestSoundCount) {
  // Fragment 62 of count 63 is the highest index the parser accepts, and the count read back must
  // equal kMaxFragments.
  const Bytes datagram{15, 0, 1, 0, 0, 0, 62, 0, 63, 0, 0};
  const std::optional<DatagramHeader> header = parse_header(datagram);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->fragment, 62);
  EXPECT_EQ(header->count, kMaxFragments);
}

TEST(TransferMessage, CarriesHeaderNameAndData) {
  const Bytes data = counting_bytes(10);
  const Bytes message = transfer_message({2048, 10, 5000, kLastChunk}, "C:\\work\\motor.y7", data);
  // 16 bytes of chunk header, the 16-character name plus its terminating zero, then the 10 data
  // bytes.
  ASSERT_EQ(message.size(), 16u + 17u + 10u);
  EXPECT_EQ(message[12], kLastChunk);
  EXPECT_EQ(message[14], 0);  // reserved
  EXPECT_EQ(message[15], 0);
  const std::optional<TransferView> view = parse_transfer(message);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->header, (ChunkHeader{2048, 10, 5000, kLastChunk}));
  EXPECT_EQ(view->name, "C:\\work\\motor.y7");
  EXPECT_EQ(Bytes(view->data.begin(), view->data.end()), data);
}

TEST(TransferMessage, AnEmptyNameLeavesTheDataAtOffset17) {
  const Bytes message = transfer_message({0, 3, 3, kStatusGood}, "", Bytes{1, 2, 3});
  ASSERT_EQ(message.size(), 20u);
  EXPECT_EQ(message[16], 0);
  EXPECT_EQ(Bytes(message.begin() + 17, message.end()), (Bytes{1, 2, 3}));
}

TEST(TransferMessage, RefusesMessagesShorterThanTheyClaim) {
  // Every case here stops at least one byte short of what the header and name say follows, or 15
  // bytes short of a chunk header.
  Bytes message = transfer_message({0, 4, 4, kStatusGood}, "name", Bytes{1, 2, 3, 4});
  message.pop_back();
  EXPECT_FALSE(parse_transfer(message));
  EXPECT_FALSE(parse_transfer(Bytes(15, 0)));
  // A name without its terminating zero.
  Bytes unterminated = transfer_message({0, 0, 0, kStatusGood}, "abc");
  unterminated.pop_back();
  EXPECT_FALSE(parse_transfer(unterminated));
  // Without data, only the chunk header is needed.
  const std::optional<TransferView> header_only = parse_transfer(Bytes(16, 0), false);
  ASSERT_TRUE(header_only);
  EXPECT_EQ(header_only->name, "");
}

}  // namespace
}  // namespace zelta::sender
