// SPDX-License-Identifier: Apache-2.0
// The soft controller under peers that hold memory, crowd its table, repeat,
// contradict themselves, send odd names or read from afar; a fake clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "sender/ctl/soft_controller.h"
#include "tests/sender/controller_fixture.h"

namespace zelta::sender {
namespace {

using namespace std::chrono_literals;
using testing_support::read_bytes;

platform::Ipv4Endpoint peer(std::uint16_t port) { return {0x7F000001, port}; }

ControllerLimits small_limits() {
  ControllerLimits limits;
  limits.peers = 4;
  limits.file_bytes = 6000;
  limits.held_bytes = 12000;
  return limits;
}

class Limits : public ControllerTest {
 protected:
  Limits() : ControllerTest(small_limits()) {}

  // The status of the answer to a first chunk of a file of `total` bytes.
  int start(std::uint16_t port, std::uint32_t sequence, std::uint32_t total, const std::string& name) {
    return status_of(send(15, sequence, write_chunk(0, total, kFirstChunk, name), peer(port)), 15, sequence);
  }
  // Sends the rest of a 5000-byte file; the status of the last answer.
  int finish(std::uint16_t port, std::uint32_t sequence, const std::string& name) {
    EXPECT_EQ(status_of(send(15, sequence, write_chunk(2048, 5000, kNextChunk, ""), peer(port)), 15, sequence),
              kNextChunk);
    return status_of(send(15, sequence + 1, write_chunk(4096, 5000, kLastChunk, name), peer(port)), 15, sequence + 1);
  }
};

TEST_F(Limits, UnfinishedWritesHoldNoMoreThanTheCapInAll) {
  EXPECT_EQ(start(1, 0, 5000, "a"), kFirstChunk);
  EXPECT_EQ(start(2, 0, 5000, "b"), kFirstChunk);
  // 4000 more would go beyond the 12000 bytes: the newcomer is told to wait.
  EXPECT_EQ(start(3, 0, 4000, "c"), kStatusBusy);
  EXPECT_EQ(start(4, 0, 7000, "d"), kStatusRefused);  // larger than any one file may be
  EXPECT_EQ(controller.held_bytes(), 10000u);
  EXPECT_EQ(finish(1, 1, "a"), kLastChunk);
  EXPECT_EQ(controller.held_bytes(), 5000u);
  // Asked again (a busy answer is not remembered), the write is taken now.
  EXPECT_EQ(start(3, 0, 4000, "c"), kFirstChunk);
  EXPECT_EQ(read_bytes((folder.path() / "a").string()), file);
}

TEST_F(Limits, AWriteWithoutNewBytesForTheTimeoutIsDropped) {
  ASSERT_EQ(start(1, 0, 5000, "slow"), kFirstChunk);
  ASSERT_EQ(start(2, 0, 5000, "idle"), kFirstChunk);
  now += 20s;
  EXPECT_EQ(status_of(send(15, 1, write_chunk(2048, 5000, kNextChunk, ""), peer(1)), 15, 1), kNextChunk);
  now += 20s;  // "idle" has been silent for 40 s, "slow" for 20 s
  controller.expire(now);
  EXPECT_EQ(lines, std::vector<std::string>{"dropped idle: no new data for 30 s"});
  EXPECT_EQ(controller.held_bytes(), 5000u);
  EXPECT_EQ(status_of(send(15, 1, write_chunk(2048, 5000, kNextChunk, ""), peer(2)), 15, 1), kStatusRefused);
  EXPECT_EQ(status_of(send(15, 2, write_chunk(4096, 5000, kLastChunk, "slow"), peer(1)), 15, 2), kLastChunk);
  EXPECT_EQ(read_bytes((folder.path() / "slow").string()), file);
  // Repeating a chunk adds nothing and so does not keep a write alive.
  ASSERT_EQ(start(3, 0, 5000, "stuck"), kFirstChunk);
  for (int i = 0; i < 4; ++i) {
    now += 10s;
    send(15, 10 + i, write_chunk(0, 5000, kNextChunk, ""), peer(3));
  }
  EXPECT_THAT(lines, ::testing::Contains("dropped stuck: no new data for 30 s"));
  EXPECT_EQ(controller.held_bytes(), 0u);
}

TEST_F(Limits, AFullPeerTableTurnsNewcomersAwayInsteadOfDroppingLiveWrites) {
  ASSERT_EQ(start(1, 0, 5000, "w1"), kFirstChunk);
  ASSERT_EQ(start(2, 0, 5000, "w2"), kFirstChunk);
  for (std::uint16_t port = 3; port <= 4; ++port) {
    ASSERT_EQ(status_of(send(15, 0, write_chunk(0, 100, kLastChunk, "small"), peer(port)), 15, 0), kLastChunk);
  }
  // Two writes under way and two fresh answers: a fifth peer must wait, for a
  // write or a read alike.
  EXPECT_EQ(start(5, 0, 5000, "w5"), kStatusBusy);
  EXPECT_EQ(status_of(send(14, 0, transfer_message({0, 2048, kUnknownTotal, 0}, "small"), peer(6)), 14, 0),
            kStatusBusy);
  EXPECT_EQ(finish(1, 1, "w1"), kLastChunk);
  EXPECT_EQ(finish(2, 1, "w2"), kLastChunk);
  EXPECT_EQ(read_bytes((folder.path() / "w1").string()), file);
  EXPECT_EQ(read_bytes((folder.path() / "w2").string()), file);
  now += 6s;  // the answers are forgotten, and the peers with them
  controller.expire(now);
  EXPECT_EQ(controller.peers(), 0u);
  EXPECT_EQ(start(5, 0, 5000, "w5"), kFirstChunk);
}

TEST_F(ControllerTest, ARepeatedRequestIsAnsweredFromMemoryOnlyForAFewSeconds) {
  const Bytes chunk = write_chunk(0, 100, kLastChunk, "m.y7");
  const auto stored = folder.path() / "m.y7";
  ASSERT_EQ(status_of(send(15, 0, chunk), 15, 0), kLastChunk);
  std::filesystem::remove(stored);
  // Repetitions of a sender whose answers got lost: answered, not applied.
  for (int i = 0; i < 3; ++i) {
    now += 2s;
    EXPECT_EQ(status_of(send(15, 0, chunk), 15, 0), kLastChunk);
  }
  EXPECT_FALSE(std::filesystem::exists(stored));
  // A sender started again on the same port counts from 0 again.
  now += 6s;
  EXPECT_EQ(status_of(send(15, 0, chunk), 15, 0), kLastChunk);
  EXPECT_TRUE(std::filesystem::exists(stored));
  EXPECT_EQ(lines, (std::vector<std::string>{"stored m.y7, 100 bytes", "stored m.y7, 100 bytes"}));
}

TEST_F(ControllerTest, TwoDifferentCopiesOfAFragmentFailTheWrite) {
  const std::vector<Bytes> datagrams = split_message({15, 7, 0, 1, kRequest}, write_chunk(0, 2000, kLastChunk, "m.y7"));
  ASSERT_EQ(datagrams.size(), 4u);
  Bytes forged = datagrams[1];
  forged.back() ^= 0xFF;
  std::vector<Bytes> answers;
  for (const Bytes& datagram : {datagrams[0], forged, datagrams[1], datagrams[2], datagrams[3], datagrams[0], forged}) {
    for (Bytes& answer : controller.handle(datagram, kPeer, now)) answers.push_back(std::move(answer));
  }
  ASSERT_EQ(answers.size(), 2u);  // the refusal, and again for the forged copy completed
  EXPECT_EQ(status_of({answers[0]}, 15, 7), kStatusRefused);
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_EQ(lines, std::vector<std::string>{"refused: two different requests numbered 7"});
}

struct OverlapCase {
  const char* what;
  std::uint32_t sequence;  // of the second chunk
  std::uint32_t offset;    // of the second chunk
  bool altered;            // its bytes differ from the file's
  int status;              // of its answer
  bool stored;             // the file, after the rest is sent
};

class Overlap : public ControllerTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, ChunksCoveringTakenBytesMustRepeatThem) {
  const OverlapCase& c = GetParam();
  ASSERT_EQ(status_of(send(15, 1, write_chunk(0, 5000, kFirstChunk, "m.y7")), 15, 1), kFirstChunk);
  Bytes second = write_chunk(c.offset, 5000, kNextChunk, "");
  if (c.altered) second[kChunkHeaderSize + 1 + 10] ^= 0x55;
  EXPECT_EQ(status_of(send(15, c.sequence, second), 15, c.sequence), c.status) << c.what;
  const std::uint32_t end = c.offset + kChunkSize;
  ASSERT_GE(end + kChunkSize, 5000u);
  // Every second chunk ends at 4096 or beyond: one last chunk completes the file.
  if (c.status == kNextChunk) send(15, 3, write_chunk(end, 5000, kLastChunk, "m.y7"));
  EXPECT_EQ(std::filesystem::exists(folder.path() / "m.y7"), c.stored) << c.what;
  if (c.stored) {
    EXPECT_EQ(read_bytes((folder.path() / "m.y7").string()), file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, Overlap,
    ::testing::Values(OverlapCase{"the next chunk", 2, 2048, false, kNextChunk, true},
                      OverlapCase{"overlapping with the same bytes", 2, 1024, false, kNextChunk, true},
                      OverlapCase{"overlapping with other bytes", 2, 1024, true, kStatusRefused, false},
                      OverlapCase{"the next chunk with the first's number", 1, 2048, false, kStatusRefused, false}));

struct NameCase {
  std::string sent;
  std::string line;  // what the controller says
};

class Names : public ControllerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, AreStoredOrRefusedAndLoggedOnOneLine) {
  const NameCase& c = GetParam();
  send(15, 1, write_chunk(0, 100, kLastChunk, c.sent));
  EXPECT_EQ(lines, std::vector<std::string>{c.line});
  const bool stored = c.line.starts_with("stored");
  if (stored) {
    EXPECT_TRUE(std::filesystem::exists(folder.path() / stored_name(c.sent)));
  }
  EXPECT_EQ(std::filesystem::is_empty(folder.path()), !stored) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Sent, Names,
    ::testing::Values(NameCase{"motor.y7\nstored motor.y7, 48 bytes",
                               "refused: the name \"motor.y7\\x0Astored motor.y7, 48 bytes\": a control character"},
                      NameCase{"C:\\a\tb\\m.y7", "refused: the name \"C:\\a\\x09b\\m.y7\": a control character"},
                      NameCase{std::string(248, 'n'), "stored " + std::string(248, 'n') + ", 100 bytes"},
                      NameCase{"C:\\work\\" + std::string(255, 'n'), "stored " + std::string(255, 'n') + ", 100 bytes"},
                      NameCase{std::string(256, 'n'),
                               "refused: the name \"" + std::string(256, 'n') + "\": longer than 255 bytes"},
                      NameCase{std::string(4097, '/'), "refused: a name field too long"}));

TEST_F(ControllerTest, ReadsAreLoggedWithTheirNameEscaped) {
  EXPECT_EQ(status_of(send(14, 1, transfer_message({0, 2048, kUnknownTotal, 0}, "a\r\nb")), 14, 1), 1);
  EXPECT_EQ(lines, std::vector<std::string>{"refused: no file \"a\\x0D\\x0Ab\" to read"});
}

TEST_F(ControllerTest, WithoutAnAllowListOnlyPeersOnThisMachineMayReadOrWrite) {
  testing_support::write_bytes((folder.path() / "MOX.INI").string(), Bytes(100, 1));
  const platform::Ipv4Endpoint remote{0xC0A80105, 40000};
  const Bytes read = transfer_message({0, 2048, kUnknownTotal, 0}, "MOX.INI");
  EXPECT_EQ(status_of(send(14, 1, read, remote), 14, 1), kStatusRefused);
  EXPECT_EQ(status_of(send(14, 1, read, kPeer), 14, 1), kStatusGood);
  EXPECT_EQ(status_of(send(15, 2, write_chunk(0, 100, kLastChunk, "m.y7"), remote), 15, 2), kStatusRefused);
  EXPECT_EQ(status_of(send(15, 2, write_chunk(0, 100, kLastChunk, "m.y7"), kPeer), 15, 2), kLastChunk);
  EXPECT_EQ(lines, (std::vector<std::string>{"refused: a read from 192.168.1.5", "sent MOX.INI, 100 bytes",
                                             "refused: a write from 192.168.1.5", "stored m.y7, 100 bytes"}));
}

TEST_F(ControllerTest, ASmallReadRequestBringsOneChunkAndRepeatsABoundedAmount) {
  testing_support::write_bytes((folder.path() / "big").string(), Bytes(40000, 7));
  const Bytes request = transfer_message({0, 31983, kUnknownTotal, 0}, "big");
  const std::vector<Bytes> first = send(14, 1, request);
  Bytes joined;
  const std::optional<TransferView> chunk = answer_of(first, 14, 1, joined);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->header.length, kChunkSize);
  EXPECT_EQ(first.size(), 5u);
  std::size_t sent = 0;
  for (int i = 0; i < 100; ++i) {
    for (const Bytes& datagram : send(14, 1, request)) sent += datagram.size();
  }
  EXPECT_LE(sent, ControllerLimits{}.repeated_answer_bytes);
  EXPECT_GT(sent, ControllerLimits{}.repeated_answer_bytes / 2);
  // Asking something new shows the answers arrived: repetitions are answered again.
  EXPECT_EQ(send(14, 2, request).size(), 5u);
  EXPECT_EQ(send(14, 2, request).size(), 5u);
}

}  // namespace
}  // namespace zelta::sender
