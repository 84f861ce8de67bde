// SPDX-License-Identifier: Apache-2.0
// Writing and reading files over loopback, against the soft controller.
#include "sender/protocol/file_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "sender/protocol/transfer_message.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/loopback.h"

namespace zelta::sender {
namespace {

using testing_support::ControllerOnLoopback;
using testing_support::LossyRelay;
using testing_support::read_bytes;
using testing_support::RelayFaults;
using testing_support::TempDir;
using testing_support::write_bytes;

// A fixed seed gives the same bytes on every run. Each 32-bit draw is cut to its low byte.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

class Transfer : public ::testing::Test {
 protected:
  // Creates the folder the controller serves.
  Transfer() { std::filesystem::create_directory(folder.path() / "ctl"); }

  // Every connection shares the fixture's state, so sequence numbers run on from one connection to
  // the next. A failed connect records its error text and still returns the connection.
  Connection connect(std::uint16_t port, RetryPolicy policy = {50, 20}) {
    Connection connection(state, policy);
    EXPECT_TRUE(connection.connect("127.0.0.1", port)) << connection.error_text();
    return connection;
  }
  std::string controller_file(const std::string& name) const { return (folder.path() / "ctl" / name).string(); }

  // The controller's initializer uses `folder`, which is declared earlier and so is constructed
  // first.
  TempDir folder;  // also the working directory
  ProtocolState state;
  ControllerOnLoopback controller{(folder.path() / "ctl").string()};
};

class RoundTrip : public Transfer, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(RoundTrip, WritesAndReadsBackTheSameBytes) {
  const std::size_t size = GetParam();
  // Seeding with the size gives each size its own content. The sizes sit around the 2048-byte
  // chunk (2047, 2048, 2049), plus one byte, several chunks and a large file. Writing and reading
  // back use the same connection.
  const auto bytes = random_bytes(size, static_cast<unsigned>(size));
  write_bytes("data.bin", bytes);
  Connection connection = connect(controller.port());
  ASSERT_EQ(write_file(connection, "data.bin", "C:\\work\\data.bin"), static_cast<int>(size));
  EXPECT_EQ(read_bytes(controller_file("data.bin")), bytes);
  ASSERT_EQ(read_file(connection, "data.bin", "back.bin"), static_cast<int>(size));
  EXPECT_EQ(read_bytes("back.bin"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip, ::testing::Values(1, 2047, 2048, 2049, 5000, 32768, 100001));

TEST_F(Transfer, AnEmptyFileIsStoredButReportsZero) {
  write_bytes("empty.y7", {});
  Connection connection = connect(controller.port());
  // An empty file returns 0, yet it is stored with size 0.
  EXPECT_EQ(write_file(connection, "empty.y7", "empty.y7"), 0);
  EXPECT_TRUE(std::filesystem::exists(controller_file("empty.y7")));
  EXPECT_EQ(std::filesystem::file_size(controller_file("empty.y7")), 0u);
}

TEST_F(Transfer, AMissingLocalFileSendsNothing) {
  Connection connection = connect(controller.port());
  // A missing local file also returns 0. Only the controller's empty log tells this apart from an
  // empty file.
  EXPECT_EQ(write_file(connection, "missing.y7", "missing.y7"), 0);
  EXPECT_TRUE(controller.lines().empty());
}

TEST_F(Transfer, AFileTheControllerLacksIsAReadError) {
  write_bytes("MOX.INI", {'o', 'l', 'd'});
  Connection connection = connect(controller.port());
  EXPECT_EQ(read_file(connection, "MOX.INI", "MOX.INI"), kResultNotSent);
  // A failed read leaves the existing local file untouched.
  EXPECT_EQ(read_bytes("MOX.INI"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST_F(Transfer, ANameTheControllerRefusesIsASendError) {
  write_bytes("data.bin", random_bytes(3000, 3));
  Connection connection = connect(controller.port());
  // The remote name keeps an empty stored name, so the controller refuses it and nothing lands in
  // its folder.
  EXPECT_EQ(write_file(connection, "data.bin", "C:\\work\\.."), kResultNotSent);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "ctl"));
}

// The requests of one write as the controller receives them.
struct Chunk {
  // One reassembled request, with the number of datagrams it took.
  std::uint32_t offset, length;
  std::uint16_t phase;
  std::string name;
  std::size_t datagrams;

  bool operator==(const Chunk&) const = default;
};

// Lets gtest print chunks when the comparison fails.
std::ostream& operator<<(std::ostream& out, const Chunk& c) {
  return out << "{" << c.offset << ", " << c.length << ", " << c.phase << ", \"" << c.name << "\", " << c.datagrams
             << "}";
}

struct ChunkingCase {
  std::size_t size;
  std::vector<Chunk> chunks;
};

class Chunking : public Transfer, public ::testing::WithParamInterface<ChunkingCase> {};

TEST_P(Chunking, SplitsTheFileIntoChunksOf2048Bytes) {
  const ChunkingCase& c = GetParam();
  write_bytes("motor.y7", random_bytes(c.size, 1));
  std::vector<Chunk> seen;
  {
    ReassemblyTable table;
    std::size_t datagrams = 0;
    // The relay passes each datagram through this observer. No datagram may exceed one header plus
    // one fragment. Once a message is complete, its chunk is recorded and the datagram count
    // starts again.
    LossyRelay relay(controller.port(), RelayFaults{}, [&](const std::vector<std::uint8_t>& datagram) {
      EXPECT_LE(datagram.size(), kHeaderSize + kFragmentPayload);
      ++datagrams;
      const std::optional<Message> message = table.accept(datagram);
      if (!message) return;
      const std::optional<TransferView> view = parse_transfer(message->payload);
      ASSERT_TRUE(view);
      EXPECT_EQ(view->header.total, c.size);
      seen.push_back({view->header.offset, view->header.length, view->header.phase, view->name, datagrams});
      datagrams = 0;
    });
    Connection connection = connect(relay.port());
    EXPECT_EQ(write_file(connection, "motor.y7", "C:\\work\\motor.y7"), static_cast<int>(c.size));
  }
  EXPECT_EQ(seen, c.chunks);
}

INSTANTIATE_TEST_SUITE_P(Files, Chunking,
                         ::testing::Values(
                             // 16 + 17 + 2048 bytes is five datagrams; the middle chunk's one-byte
                             // name makes it 2065 bytes, also five.
                             ChunkingCase{5000,
                                          {{0, 2048, kFirstChunk, "C:\\work\\motor.y7", 5},
                                           {2048, 2048, kNextChunk, "", 5},
                                           {4096, 904, kLastChunk, "C:\\work\\motor.y7", 2}}},
                             ChunkingCase{2048, {{0, 2048, kLastChunk, "C:\\work\\motor.y7", 5}}},
                             ChunkingCase{100, {{0, 100, kLastChunk, "C:\\work\\motor.y7", 1}}},
                             ChunkingCase{0, {{0, 0, kLastChunk, "C:\\work\\motor.y7", 1}}}));

TEST_F(Transfer, SurvivesARelayThatLosesRepeatsAndReordersDatagrams) {
  // 20 * 1024 + 77 = 20557 bytes, the size that both log lines below report.
  const auto bytes = random_bytes(20 * 1024 + 77, 20);
  write_bytes("data.bin", bytes);
  LossyRelay relay(controller.port(), RelayFaults{0.1, 0.05, 0.05, 7});
  // Short periods and up to 200 repetitions let the transfer outlast the relay's faults.
  Connection connection = connect(relay.port(), RetryPolicy{15, 200});
  ASSERT_EQ(write_file(connection, "data.bin", "data.bin"), static_cast<int>(bytes.size()));
  EXPECT_EQ(read_bytes(controller_file("data.bin")), bytes);
  ::testing::internal::CaptureStdout();  // each repeated read writes "<back>"
  ASSERT_EQ(read_file(connection, "data.bin", "back.bin"), static_cast<int>(bytes.size()));
  const std::string backs = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_bytes("back.bin"), bytes);
  EXPECT_NE(backs.find("<back>"), std::string::npos);
  // Each transfer completed once on the controller, whatever was repeated.
  EXPECT_EQ(controller.lines(),
            (std::vector<std::string>{"stored data.bin, 20557 bytes", "sent data.bin, 20557 bytes"}));
}

TEST_F(Transfer, GivesUpAfterTheLastRepetition) {
  platform::UdpSocket silent = testing_support::loopback_socket();
  write_bytes("data.bin", random_bytes(100, 4));
  Connection connection = connect(silent.local_endpoint().port, RetryPolicy{10, 3});
  // {10, 3} gives up after three repetitions.
  EXPECT_EQ(write_file(connection, "data.bin", "data.bin"), kResultNoAnswer);
  // The request went out once and was repeated three times, with one number.
  std::vector<std::uint8_t> datagram;
  std::vector<std::uint32_t> sequences;
  // A zero-timeout receive drains what is queued. One sending plus three repetitions is four
  // datagrams, all with the same sequence number.
  while (silent.receive(datagram, kMaxDatagram, 0) == platform::ReceiveResult::datagram) {
    sequences.push_back(parse_header(datagram)->sequence);
  }
  ASSERT_EQ(sequences.size(), 4u);
  EXPECT_EQ(std::count(sequences.begin(), sequences.end(), sequences[0]), 4);
}

TEST_F(Transfer, TellsOfEachRepetitionAsItStarts) {
  write_bytes("data.bin", random_bytes(100, 8));
  platform::UdpSocket silent = testing_support::loopback_socket();
  // Answers every request with "busy", as a controller without room does.
  const testing_support::SameAnswer busy(transfer_message({0, 0, 0, kStatusBusy}, ""));
  struct Case {
    std::uint16_t port;
    bool busy;
  };
  for (const Case& c : {Case{silent.local_endpoint().port, false}, Case{busy.port(), true}}) {
    Connection connection = connect(c.port, RetryPolicy{30, 3});
    std::vector<Repetition> told;
    // The observer runs before each repetition goes out. For the silent peer it drains the queue,
    // so each call must find exactly the one datagram sent since the previous call.
    connection.observe_repetitions([&](const Repetition& repetition) {
      // Before the repetition goes out: the silent peer has had one datagram per earlier sending.
      if (!c.busy) {
        std::vector<std::uint8_t> datagram;
        int waiting = 0;
        while (silent.receive(datagram, kMaxDatagram, 0) == platform::ReceiveResult::datagram) ++waiting;
        EXPECT_EQ(waiting, 1) << repetition.number;
      }
      told.push_back(repetition);
    });
    EXPECT_EQ(write_file(connection, "data.bin", "data.bin"), kResultNoAnswer);
    // Each repetition is reported as its number, the count of 3, and whether the peer was busy.
    EXPECT_EQ(told, (std::vector<Repetition>{{1, 3, c.busy}, {2, 3, c.busy}, {3, 3, c.busy}})) << c.busy;
  }
}

TEST_F(Transfer, AClosedPortIsSilenceNotASendError) {
  std::uint16_t port = 0;
  {
    // The socket closes at the end of the block, leaving its port with no listener.
    platform::UdpSocket gone = testing_support::loopback_socket();
    port = gone.local_endpoint().port;
  }
  write_bytes("data.bin", random_bytes(100, 5));
  Connection connection = connect(port, RetryPolicy{10, 2});
  // Both a write and a read then end as no answer, not as a send error.
  EXPECT_EQ(write_file(connection, "data.bin", "data.bin"), kResultNoAnswer);
  EXPECT_EQ(read_file(connection, "MOX.INI", "MOX.INI"), kResultNoAnswer);
}

TEST_F(Transfer, SequenceNumbersRunOnAcrossConnections) {
  write_bytes("data.bin", random_bytes(10, 6));
  Connection first = connect(controller.port());
  ASSERT_EQ(write_file(first, "data.bin", "a.bin"), 10);
  Connection second = connect(controller.port());
  ASSERT_EQ(write_file(second, "data.bin", "b.bin"), 10);
  // Each 10-byte write is one chunk and uses one number, so two writes over two connections leave
  // the shared counter at 2.
  EXPECT_EQ(state.next_sequence, 2u);
}

struct AddressCase {
  const char* typed;
  bool connects;
  const char* error;
};

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, ConnectsOrSaysWhy) {
  ProtocolState state;
  Connection connection(state);
  // The address is given without a port. On failure, error_text ends in a newline; on success it
  // is empty. peer_dotted gives the resolved address, so "localhost" also shows as 127.0.0.1.
  EXPECT_EQ(connection.connect(GetParam().typed), GetParam().connects);
  EXPECT_EQ(connection.error_text(), GetParam().error);
  if (GetParam().connects) {
    EXPECT_EQ(connection.peer_dotted(), "127.0.0.1");
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, Address,
                         ::testing::Values(AddressCase{"127.0.0.1", true, ""}, AddressCase{"localhost", true, ""},
                                           AddressCase{"999.1.1.1", false, "resolving failed: 999.1.1.1\n"},
                                           AddressCase{"", false, "resolving failed: \n"},
                                           AddressCase{"10.0.0", false, "resolving failed: 10.0.0\n"}));

}  // namespace
}  // namespace zelta::sender
