// SPDX-License-Identifier: Apache-2.0
// y7ctl run as a user runs it, against peers that push its limits: a size
// limit on files, a crowd of source ports, odd names, small reads for large
// answers. y7send under a size limit too.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "sender/protocol/file_transfer.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/background_program.h"
#include "tests/sender/loopback.h"

namespace zelta::sender {
namespace {

using testing_support::BackgroundProgram;
using testing_support::bin_dir;
using testing_support::read_bytes;
using testing_support::write_bytes;

// y7ctl serving the folder "ctl" of a fresh working directory, started by the
// shell after `limits` (such as "ulimit -f 16;").
class Y7ctl : public ::testing::Test {
 protected:
  void start(const std::string& limits = "") {
    std::filesystem::create_directory("ctl");
    program.emplace(std::vector<std::string>{"/bin/sh", "-c", limits + "exec " + bin_dir() + "/y7ctl --port 0 ctl"});
    const std::string banner = program->read_line();
    const std::size_t colon = banner.rfind(':');
    ASSERT_NE(colon, std::string::npos) << banner;
    port = static_cast<std::uint16_t>(std::stoi(banner.substr(colon + 1)));
  }
  // What y7ctl printed after its first line, once it has been stopped.
  std::vector<std::string> stop() {
    program->stop();
    std::vector<std::string> lines;
    for (std::string line; !(line = program->read_line()).empty();) lines.push_back(line);
    return lines;
  }
  Connection connect(std::uint16_t to, RetryPolicy policy = {50, 20}) {
    Connection connection(state, policy);
    EXPECT_TRUE(connection.connect("127.0.0.1", to)) << connection.error_text();
    return connection;
  }
  // Sends one request from `socket`; the datagrams that come back within 200 ms.
  std::vector<Bytes> exchange(platform::UdpSocket& socket, std::uint16_t command, const Bytes& payload) {
    for (const Bytes& datagram : split_message({command, 1, 0, 1, kRequest}, payload)) {
      socket.send_to(datagram, {testing_support::kLoopback, port});
    }
    std::vector<Bytes> answers;
    Bytes datagram;
    while (socket.receive(datagram, kMaxDatagram, 200) == platform::ReceiveResult::datagram)
      answers.push_back(datagram);
    return answers;
  }

  testing_support::TempDir folder;
  std::optional<BackgroundProgram> program;
  std::uint16_t port = 0;
  ProtocolState state;
};

TEST_F(Y7ctl, AStoreBeyondTheFileSizeLimitIsRefusedAndServingGoesOn) {
  start("ulimit -f 16; ");
  write_bytes("ctl/big.bin", {'o', 'l', 'd'});
  write_bytes("big.bin", Bytes(100000, 'b'));
  write_bytes("small.bin", Bytes(100, 's'));
  Connection connection = connect(port);
  EXPECT_EQ(write_file(connection, "big.bin", "big.bin"), kResultNotSent);
  EXPECT_EQ(write_file(connection, "small.bin", "small.bin"), 100);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(lines, (std::vector<std::string>{"refused: big.bin cannot be stored: cannot write: File too large",
                                             "stored small.bin, 100 bytes"}));
  EXPECT_EQ(read_bytes("ctl/big.bin"), (Bytes{'o', 'l', 'd'}));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("ctl")) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"big.bin", "small.bin"})) << "no temporary file is left";
}

TEST_F(Y7ctl, Y7sendUnderAFileSizeLimitReportsTheFetchThatCannotBeStored) {
  start();
  write_bytes("ctl/MOX.INI", Bytes(50000, ';'));
  write_bytes("motor.y7", {'x'});
  const auto run = testing_support::run_program("ulimit -f 16; exec " + bin_dir() + "/y7send --to 127.0.0.1 --port " +
                                                std::to_string(port) + " motor.y7 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("ОШИБКА получения (код возврата 0)\n"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists("MOX.INI"));
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".MOX.INI")) << "no temporary file is left";
  }
}

TEST_F(Y7ctl, ACrowdOfSourcePortsDoesNotPushOutAWriteUnderWay) {
  start();
  const Bytes bytes = [] {
    Bytes b(1 << 20);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    return b;
  }();
  write_bytes("big.bin", bytes);
  write_bytes("ctl/crowd.bin", Bytes(10, 'c'));
  std::atomic<bool> started{false};
  std::atomic<int> rounds{0};
  std::atomic<bool> done{false};
  std::thread crowd([&] {
    std::vector<platform::UdpSocket> sockets;
    for (int i = 0; i < 80; ++i) sockets.push_back(testing_support::loopback_socket());
    while (!started) std::this_thread::yield();
    const Bytes request = transfer_message({0, kChunkSize, kUnknownTotal, 0}, "crowd.bin");
    for (std::uint32_t sequence = 0; !done; ++sequence, ++rounds) {
      for (platform::UdpSocket& socket : sockets) {
        socket.send_to(split_message({kReadFile, sequence, 0, 1, kRequest}, request)[0],
                       {testing_support::kLoopback, port});
        Bytes answer;
        socket.receive(answer, kMaxDatagram, 100);
      }
    }
  });
  {
    // The second chunk waits until the crowd has been round twice: the write
    // is under way, but it has been quiet for a while.
    int datagrams = 0;
    testing_support::LossyRelay relay(port, {}, [&](const Bytes&) {
      if (++datagrams != 6) return;
      started = true;
      for (int i = 0; i < 500 && rounds < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // The sender keeps repeating for far longer than the relay may hold the
    // chunk (5 s), so a slow crowd on a loaded machine cannot fail the write.
    Connection connection = connect(relay.port(), RetryPolicy{200, 100});
    EXPECT_EQ(write_file(connection, "big.bin", "big.bin"), 1 << 20);
  }
  // A write that ended before its sixth datagram never started the crowd.
  done = true;
  started = true;
  crowd.join();
  EXPECT_EQ(read_bytes("ctl/big.bin"), bytes);
}

TEST_F(Y7ctl, ALineFeedInANameForgesNoLogLine) {
  start();
  platform::UdpSocket socket = testing_support::loopback_socket();
  const std::vector<Bytes> answers =
      exchange(socket, kWriteFile,
               transfer_message({0, 3, 3, kLastChunk}, "motor.y7\nstored motor.y7, 48 bytes", Bytes{1, 2, 3}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(parse_transfer(std::span(answers[0]).subspan(kHeaderSize), false)->header.phase, kStatusRefused);
  EXPECT_EQ(stop(), std::vector<std::string>{
                        "refused: the name \"motor.y7\\x0Astored motor.y7, 48 bytes\": a control character"});
  EXPECT_TRUE(std::filesystem::is_empty("ctl"));
}

TEST_F(Y7ctl, ASmallReadRequestBringsAtMostOneChunk) {
  start();
  write_bytes("ctl/big.bin", Bytes(40000, 'b'));
  platform::UdpSocket socket = testing_support::loopback_socket();
  const Bytes request = transfer_message({0, 31983, kUnknownTotal, 0}, "big.bin");
  ASSERT_LE(request.size() + kHeaderSize, 35u);
  const std::vector<Bytes> answers = exchange(socket, kReadFile, request);
  std::size_t bytes = 0;
  for (const Bytes& answer : answers) bytes += answer.size();
  EXPECT_EQ(answers.size(), 5u);
  EXPECT_LE(bytes, kHeaderSize * 5 + kChunkHeaderSize + 1 + kChunkSize);
}

}  // namespace
}  // namespace zelta::sender
