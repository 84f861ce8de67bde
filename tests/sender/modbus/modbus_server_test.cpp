// SPDX-License-Identifier: Apache-2.0
// The Modbus server over loopback: libmodbus's own client reads and writes,
// raw sockets send what no proper client would, many clients at once.
#include "sender/ctl/modbus/modbus_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "sender/ctl/modbus/register_values.h"
#include "tests/sender/modbus/frames.h"
#include "tests/sender/modbus/modbus_shape.h"
#include "tests/sender/modbus/server_on_loopback.h"

namespace zelta::sender {
namespace {

using testing_support::connect_client;
using testing_support::eventually;
using testing_support::framed;
using testing_support::ModbusClient;
using testing_support::ServerOnLoopback;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// --- Raw sockets for what a proper client never sends.

// `receive_buffer` > 0: so small a receive buffer (SO_RCVBUF).
OwnedFd raw_connect(std::uint16_t port, int receive_buffer = 0) {
  OwnedFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (receive_buffer > 0) ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return OwnedFd();
  return socket;
}

bool send_bytes(const OwnedFd& socket, const Bytes& bytes) {
  return ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Reads until `count` bytes came or the server closed the connection (or a
// generous deadline passed); `closed` tells which.
Bytes receive_bytes(const OwnedFd& socket, std::size_t count, bool& closed) {
  Bytes bytes;
  closed = false;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd polled{socket.get(), POLLIN, 0};
    if (::poll(&polled, 1, 100) <= 0) continue;
    std::uint8_t chunk[512];
    const ssize_t got = ::recv(socket.get(), chunk, sizeof chunk, 0);
    if (got <= 0) {
      closed = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

bool closed_by_server(const OwnedFd& socket) {
  bool closed = false;
  receive_bytes(socket, 1000000, closed);
  return closed;
}

ModbusServerOptions test_options() {
  ModbusServerOptions options;
  options.receive_timeout = 60s;
  options.idle_timeout = 600s;
  return options;
}

// Reads the four holding registers of the test map, as published.
bool reads_holding_registers(modbus_t* client) {
  std::uint16_t words[4] = {};
  return modbus_read_registers(client, 0, 4, words) == 4 && words[0] == 0xFFFE && words[1] == 0xFFFF &&
         words[2] == 0x4148 && words[3] == 0;
}

class ModbusServerTest : public ::testing::Test {
 protected:
  ModbusServerTest() { image.install(testing_support::test_shape(), testing_support::test_values()); }

  void start_server(const ModbusServerOptions& options = test_options()) {
    server.emplace(image, options);
    ASSERT_TRUE(server->listening()) << server->error();
  }
  // The server, and `client` connected to it.
  void start(const ModbusServerOptions& options = test_options()) {
    ASSERT_NO_FATAL_FAILURE(start_server(options));
    client = connect_client(server->port());
    ASSERT_TRUE(client);
  }

  ProcessImage image;
  std::optional<ServerOnLoopback> server;
  ModbusClient client;
};

TEST_F(ModbusServerTest, ClientsReadThePublishedValues) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::uint8_t bits[3] = {};
  ASSERT_EQ(modbus_read_bits(client.get(), 0, 2, bits), 2) << modbus_strerror(errno);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(bits[1], 0);
  ASSERT_EQ(modbus_read_bits(client.get(), 4, 1, bits), 1);
  EXPECT_EQ(bits[0], 1);  // 7 is TRUE
  ASSERT_EQ(modbus_read_input_bits(client.get(), 0, 2, bits), 2);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(bits[1], 1);
  EXPECT_TRUE(reads_holding_registers(client.get()));
  std::uint16_t words[4] = {};
  ASSERT_EQ(modbus_read_input_registers(client.get(), 0, 4, words), 4);
  EXPECT_EQ(words[0], 300);
  EXPECT_EQ(words[1], 0xBFC0);  // -1.5
  EXPECT_EQ(words[2], 0);
  EXPECT_EQ(words[3], 1500);

  PublishedValues next = testing_support::test_values();
  next.outputs[1] = -7;
  image.publish(next);
  ASSERT_EQ(modbus_read_input_registers(client.get(), 0, 1, words), 1);
  EXPECT_EQ(words[0], 0xFFF9);
}

TEST_F(ModbusServerTest, WritesLandInTheImage) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  written.clear();

  ASSERT_EQ(modbus_write_bit(client.get(), 4, 0), 1) << modbus_strerror(errno);
  const std::uint8_t bits[] = {0, 1};
  ASSERT_EQ(modbus_write_bits(client.get(), 0, 2, bits), 2) << modbus_strerror(errno);
  ASSERT_EQ(modbus_write_register(client.get(), 0, 0xFFF6), 1) << modbus_strerror(errno);
  const std::uint16_t words[] = {0x1388, 0x4050, 0x0000};  // 5000 ms, 3.25
  ASSERT_EQ(modbus_write_registers(client.get(), 1, 3, words), 3) << modbus_strerror(errno);

  image.take_written(written);
  EXPECT_EQ(written, (std::vector<std::pair<int, double>>{{2, 0}, {0, 0}, {1, 1}, {3, -10}, {4, 5000}, {5, 3.25}}));
  std::vector<double> inputs;
  image.read([&](const ProgramShape*, const PublishedValues& values) { inputs = values.inputs; });
  EXPECT_EQ(inputs, (std::vector<double>{0, 1, 0, -10, 5000, 3.25, 40000}));
}

struct RawCase {
  const char* name;
  Bytes request;
  Bytes answer;
};

TEST_F(ModbusServerTest, RefusalsReachTheClientAsExceptions) {
  ASSERT_NO_FATAL_FAILURE(start());
  struct Case {
    const char* name;
    std::function<int(modbus_t*)> call;
    int error;
  };
  std::uint16_t words[8];
  std::uint8_t bits[8];
  const Case cases[] = {
      {"registers over a gap", [&](modbus_t* c) { return modbus_read_registers(c, 3, 2, words); }, EMBXILADD},
      {"input registers beyond", [&](modbus_t* c) { return modbus_read_input_registers(c, 0, 5, words); }, EMBXILADD},
      {"a coil in a gap", [&](modbus_t* c) { return modbus_write_bit(c, 2, 1); }, EMBXILADD},
      {"coils beyond", [&](modbus_t* c) { return modbus_read_bits(c, 4, 2, bits); }, EMBXILADD},
      {"half a pair written", [&](modbus_t* c) { return modbus_write_register(c, 3, 0); }, EMBXILADD},
      {"a pair written NaN",
       [&](modbus_t* c) {
         const std::uint16_t nan[] = {0x7FC0, 0};
         return modbus_write_registers(c, 2, 2, nan);
       },
       EMBXILVAL},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(c.call(client.get()), -1) << c.name;
    EXPECT_EQ(errno, c.error) << c.name << ": " << modbus_strerror(errno);
  }
  // What libmodbus's client refuses to send.
  const RawCase raw_cases[] = {
      {"126 registers", {3, 0, 0, 0, 126}, {0x83, 3}},
      {"an unknown function", {8, 0, 0, 0, 0}, {0x88, 1}},
      {"a malformed write", {16, 0, 2, 0, 2, 3, 0, 0, 0}, {0x90, 3}},
  };
  const OwnedFd raw = raw_connect(server->port());
  for (const RawCase& c : raw_cases) {
    ASSERT_TRUE(send_bytes(raw, framed(7, c.request)));
    bool closed = false;
    EXPECT_EQ(receive_bytes(raw, framed(7, c.answer).size(), closed), framed(7, c.answer)) << c.name;
  }
  EXPECT_TRUE(reads_holding_registers(client.get()));
}

TEST_F(ModbusServerTest, AReadOnlyServerRefusesWrites) {
  ModbusServerOptions options = test_options();
  options.read_only = true;
  ASSERT_NO_FATAL_FAILURE(start(options));
  EXPECT_EQ(modbus_write_bit(client.get(), 0, 1), -1);
  EXPECT_EQ(errno, EMBXILFUN);
  const std::uint16_t words[] = {1, 2};
  EXPECT_EQ(modbus_write_registers(client.get(), 0, 2, words), -1);
  EXPECT_EQ(errno, EMBXILFUN);
  EXPECT_TRUE(reads_holding_registers(client.get()));
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  EXPECT_TRUE(written.empty());
}

TEST_F(ModbusServerTest, WithoutAProgramNoAddressIsServed) {
  image.install(nullptr, {});
  ASSERT_NO_FATAL_FAILURE(start());
  std::uint16_t words[1];
  EXPECT_EQ(modbus_read_registers(client.get(), 0, 1, words), -1);
  EXPECT_EQ(errno, EMBXILADD);
  image.install(testing_support::test_shape(), testing_support::test_values());
  EXPECT_TRUE(reads_holding_registers(client.get()));
}

TEST_F(ModbusServerTest, AReadNeverMixesTwoCycles) {
  ASSERT_NO_FATAL_FAILURE(start());
  // A scan cycle that gives Count, Level and Elapsed one new value each time.
  PublishedValues values = testing_support::test_values();
  values.outputs = {1, 0, 0, 0};
  image.publish(values);
  std::atomic<bool> stop{false};
  std::thread cycle([&] {
    for (int generation = 1; !stop; generation = (generation + 1) % 30000) {
      values.outputs = {1, double(generation), double(generation), double(generation)};
      image.publish(values);
    }
  });
  int mixed = 0;
  for (int i = 0; i < 2000; ++i) {
    std::uint16_t words[4] = {};
    ASSERT_EQ(modbus_read_input_registers(client.get(), 0, 4, words), 4);
    const std::uint16_t level[] = {words[1], words[2]};
    const auto value = value_of_registers(IoType::LREAL, level);
    if (words[0] != words[3] || !value || *value != words[0]) ++mixed;
  }
  stop = true;
  cycle.join();
  EXPECT_EQ(mixed, 0);
}

TEST_F(ModbusServerTest, TwentyClientsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(start_server());
  constexpr int kClients = 20;
  std::vector<ModbusClient> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(connect_client(server->port()));
    ASSERT_TRUE(clients.back());
  }
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (ModbusClient& client : clients) {
    threads.emplace_back([&] {
      int reads = 0;
      while (reads < 50 && reads_holding_registers(client.get())) ++reads;
      if (reads == 50) ++good;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good, kClients);
  EXPECT_EQ(server->count_lines("connected"), kClients);
}

TEST_F(ModbusServerTest, SilentAndStalledClientsDoNotHoldOthers) {
  ASSERT_NO_FATAL_FAILURE(start_server());  // timeouts far beyond the client's
  const OwnedFd silent = raw_connect(server->port());
  const OwnedFd stalled = raw_connect(server->port());
  const Bytes request = framed(1, {3, 0, 0, 0, 1});
  ASSERT_TRUE(send_bytes(stalled, Bytes(request.begin(), request.begin() + 8)));
  ASSERT_TRUE(eventually([&] { return server->count_lines("connected") == 2; }));
  client = connect_client(server->port());
  ASSERT_TRUE(client);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(reads_holding_registers(client.get()));
  // The stalled request is still served once it is complete.
  ASSERT_TRUE(send_bytes(stalled, Bytes(request.begin() + 8, request.end())));
  bool closed = false;
  EXPECT_EQ(receive_bytes(stalled, 11, closed), framed(1, {3, 2, 0xFF, 0xFE}));
}

TEST_F(ModbusServerTest, AStalledRequestIsDropped) {
  ModbusServerOptions options = test_options();
  options.receive_timeout = 200ms;
  ASSERT_NO_FATAL_FAILURE(start(options));
  const OwnedFd stalled = raw_connect(server->port());
  ASSERT_TRUE(send_bytes(stalled, {0, 1, 0, 0, 0}));
  EXPECT_TRUE(closed_by_server(stalled));
  EXPECT_EQ(server->count_lines("dropped: no complete request within 200 ms"), 1);
  EXPECT_TRUE(reads_holding_registers(client.get()));
}

TEST_F(ModbusServerTest, TheReceiveTimeoutCountsFromARequestsFirstByte) {
  ModbusServerOptions options = test_options();
  options.receive_timeout = 1s;
  ASSERT_NO_FATAL_FAILURE(start_server(options));
  const OwnedFd raw = raw_connect(server->port());
  const Bytes request = framed(1, {3, 0, 0, 0, 1});
  const Bytes answer = framed(1, {3, 2, 0xFF, 0xFE});
  bool closed = false;
  ASSERT_TRUE(send_bytes(raw, request));
  ASSERT_EQ(receive_bytes(raw, answer.size(), closed), answer);
  // A client that polls seldom sends its next request in two pieces.
  std::this_thread::sleep_for(options.receive_timeout * 3 / 2);
  ASSERT_TRUE(send_bytes(raw, Bytes(request.begin(), request.begin() + 3)));
  ASSERT_TRUE(send_bytes(raw, Bytes(request.begin() + 3, request.end())));
  EXPECT_EQ(receive_bytes(raw, answer.size(), closed), answer);
  EXPECT_EQ(server->count_lines("dropped"), 0);
}

TEST_F(ModbusServerTest, ASilentClientIsDroppedAfterTheIdleTimeout) {
  ModbusServerOptions options = test_options();
  options.idle_timeout = 300ms;
  ASSERT_NO_FATAL_FAILURE(start_server(options));
  const OwnedFd silent = raw_connect(server->port());
  EXPECT_TRUE(closed_by_server(silent));
  EXPECT_EQ(server->count_lines("dropped: silent for 300 ms"), 1);
}

TEST_F(ModbusServerTest, GarbageClosesThatClientOnly) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::pair<const char*, Bytes> garbage[] = {
      {"text", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n', '\r', '\n'}},
      {"another protocol", {0, 1, 0, 2, 0, 6, 1, 3, 0, 0, 0, 1}},
      {"a length without a function", {0, 1, 0, 0, 0, 1, 1}},
      {"a length beyond any request", {0, 1, 0, 0, 1, 0, 1, 3}},
      {"a good request, then text", {0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1, 'x', 'y', 'z', 'z', 'y', 'x'}},
  };
  for (const auto& [name, bytes] : garbage) {
    const OwnedFd raw = raw_connect(server->port());
    ASSERT_TRUE(send_bytes(raw, bytes)) << name;
    EXPECT_TRUE(closed_by_server(raw)) << name;
    EXPECT_TRUE(reads_holding_registers(client.get())) << name;
  }
  EXPECT_EQ(server->count_lines("dropped: not a Modbus TCP request"), 5);
  // Half a request, then the client leaves.
  {
    const OwnedFd raw = raw_connect(server->port());
    ASSERT_TRUE(send_bytes(raw, {0, 1, 0, 0, 0, 6, 1, 3, 0}));
  }
  EXPECT_TRUE(eventually([&] { return server->count_lines(" gone") == 1; }));
  EXPECT_TRUE(reads_holding_registers(client.get()));
}

TEST_F(ModbusServerTest, RequestsSentTogetherAreAnsweredInOrder) {
  ASSERT_NO_FATAL_FAILURE(start_server());
  const OwnedFd raw = raw_connect(server->port());
  Bytes requests;
  Bytes answers;
  for (std::uint16_t i = 0; i < 40; ++i) {
    const Bytes request = framed(i, {3, 0, static_cast<std::uint8_t>(i % 2), 0, 1});
    requests.insert(requests.end(), request.begin(), request.end());
    const Bytes answer = framed(i, i % 2 == 0 ? Bytes{3, 2, 0xFF, 0xFE} : Bytes{3, 2, 0xFF, 0xFF});
    answers.insert(answers.end(), answer.begin(), answer.end());
  }
  ASSERT_TRUE(send_bytes(raw, requests));
  bool closed = false;
  EXPECT_EQ(receive_bytes(raw, answers.size(), closed), answers);
  EXPECT_FALSE(closed);
}

// Answers of 125 registers to requests of 12 bytes: a client that sends and
// does not read soon fills the server's socket.
TEST_F(ModbusServerTest, AnswersWaitForAClientThatDoesNotRead) {
  constexpr int kWide = 125;
  auto shape = std::make_shared<ProgramShape>(*testing_support::test_shape());
  PublishedValues values = testing_support::test_values();
  for (int i = 0; i < kWide; ++i) {
    const std::string name = "Wide" + std::to_string(i);
    const int item = static_cast<int>(shape->outputs.size());
    shape->outputs.push_back({name, "INT", IoType::INT});
    shape->map.entries.push_back(testing_support::map_entry(
        IoTable::input_register, static_cast<std::uint16_t>(100 + i), name, VariableKind::output, IoType::INT, item));
    values.outputs.push_back(i - 60);
  }
  image.install(shape, values);
  Bytes wide_answer = {4, 2 * kWide};
  for (int i = 0; i < kWide; ++i) {
    const auto word = static_cast<std::uint16_t>(i - 60);
    wide_answer.push_back(static_cast<std::uint8_t>(word >> 8));
    wide_answer.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  ASSERT_NO_FATAL_FAILURE(start());

  // Requests go out until the server takes no more for a while (it has
  // stopped reading), or there are so many that their answers must have
  // filled every buffer between the two.
  const OwnedFd slow = raw_connect(server->port(), 4096);
  ASSERT_GE(slow.get(), 0);
  constexpr std::size_t kMost = 100000;
  Bytes requests;
  for (std::size_t i = 0; i < kMost; ++i) {
    const Bytes request = framed(static_cast<std::uint16_t>(i), {4, 0, 100, 0, kWide});
    requests.insert(requests.end(), request.begin(), request.end());
  }
  std::size_t offset = 0;
  while (offset < requests.size()) {
    pollfd polled{slow.get(), POLLOUT, 0};
    if (::poll(&polled, 1, 1000) == 0) break;
    const ssize_t sent =
        ::send(slow.get(), requests.data() + offset, requests.size() - offset, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) offset += static_cast<std::size_t>(sent);
    ASSERT_TRUE(sent > 0 || errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
  }
  // Only the requests that went out whole are answered.
  const std::size_t sent_requests = offset / framed(0, {4, 0, 100, 0, kWide}).size();
  ASSERT_GT(sent_requests, 0u);
  EXPECT_TRUE(reads_holding_registers(client.get())) << "another client waits";

  Bytes answers;
  for (std::size_t i = 0; i < sent_requests; ++i) {
    const Bytes answer = framed(static_cast<std::uint16_t>(i), wide_answer);
    answers.insert(answers.end(), answer.begin(), answer.end());
  }
  bool closed = false;
  const Bytes received = receive_bytes(slow, answers.size(), closed);
  EXPECT_FALSE(closed);
  EXPECT_EQ(received.size(), answers.size()) << sent_requests << " requests sent";
  EXPECT_TRUE(received == answers) << "answers lost or out of order";
  EXPECT_EQ(server->count_lines("dropped"), 0);
}

TEST_F(ModbusServerTest, AFullServerRefusesNewcomers) {
  ModbusServerOptions options = test_options();
  options.max_clients = 2;
  ASSERT_NO_FATAL_FAILURE(start_server(options));
  ModbusClient first = connect_client(server->port());
  const ModbusClient second = connect_client(server->port());
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(reads_holding_registers(first.get()) && reads_holding_registers(second.get()));
  const OwnedFd third = raw_connect(server->port());
  EXPECT_TRUE(closed_by_server(third));
  EXPECT_EQ(server->count_lines("refused: 2 clients are connected"), 1);
  EXPECT_TRUE(reads_holding_registers(first.get()) && reads_holding_registers(second.get()));
  first.reset();
  ASSERT_TRUE(eventually([&] { return server->count_lines(" gone") == 1; }));
  const ModbusClient fourth = connect_client(server->port());
  ASSERT_TRUE(fourth);
  EXPECT_TRUE(reads_holding_registers(fourth.get()));
}

TEST_F(ModbusServerTest, ReportsClientsByAddressAndPort) {
  ASSERT_NO_FATAL_FAILURE(start());
  sockaddr_in local{};
  socklen_t size = sizeof local;
  ASSERT_EQ(::getsockname(modbus_get_socket(client.get()), reinterpret_cast<sockaddr*>(&local), &size), 0);
  const std::string peer = "Modbus client 127.0.0.1:" + std::to_string(ntohs(local.sin_port));
  ASSERT_TRUE(eventually([&] { return server->count_lines("connected") == 1; }));
  client.reset();
  ASSERT_TRUE(eventually([&] { return server->count_lines("gone") == 1; }));
  EXPECT_EQ(server->lines(), (std::vector<std::string>{peer + " connected", peer + " gone"}));
}

TEST(ModbusServerListen, ABusyPortIsAnError) {
  ProcessImage image;
  ServerOnLoopback first(image, test_options());
  ASSERT_TRUE(first.listening()) << first.error();
  ModbusServerOptions options = test_options();
  options.port = first.port();
  ModbusServer second(image, options, [](const std::string&) {});
  std::string error;
  EXPECT_FALSE(second.listen(error));
  EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(first.port()) + ": Address already in use");
  // An address of no interface of this machine.
  ModbusServer elsewhere(image, ModbusServerOptions{"192.0.2.1", 0}, [](const std::string&) {});
  EXPECT_FALSE(elsewhere.listen(error));
  EXPECT_EQ(error, "cannot listen on 192.0.2.1:0: Cannot assign requested address");
}

}  // namespace
}  // namespace zelta::sender
