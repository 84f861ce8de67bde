// SPDX-License-Identifier: Apache-2.0
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zelta::platform {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// One text to parse, whether it should parse, and the address it should give.
struct DottedCase {
  const char* text;
  bool valid;
  std::uint32_t address;
};

class DottedAddress : public ::testing::TestWithParam<DottedCase> {};

TEST_P(DottedAddress, ParsesOnlyFourNumbers) {
  std::uint32_t address = 0xDEADBEEF;
  EXPECT_EQ(parse_dotted_address(GetParam().text, address), GetParam().valid) << GetParam().text;
  if (GetParam().valid) {
    EXPECT_EQ(address, GetParam().address);
    // Valid texts are written in canonical form, so printing the parsed address gives back the
    // same text.
    EXPECT_EQ((Ipv4Endpoint{address, 0}).dotted(), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, DottedAddress,
                         ::testing::Values(DottedCase{"127.0.0.1", true, kLoopback},
                                           DottedCase{"192.168.10.254", true, 0xC0A80AFE},
                                           DottedCase{"0.0.0.0", true, 0}, DottedCase{"256.1.1.1", false, 0},
                                           DottedCase{"1.2.3", false, 0}, DottedCase{"1.2.3.4.5", false, 0},
                                           DottedCase{"plc1", false, 0}, DottedCase{"", false, 0},
                                           DottedCase{" 1.2.3.4", false, 0}));

// Opens a socket and binds it to loopback port 0, so the system picks a free port.
UdpSocket bound() {
  UdpSocket socket;
  EXPECT_TRUE(socket.open());
  EXPECT_TRUE(socket.bind({kLoopback, 0}));
  return socket;
}

TEST(UdpSocket, ExchangesDatagramsAndTellsTheSender) {
  UdpSocket server = bound();
  UdpSocket client = bound();
  // After binding, the local endpoint carries the port the system chose instead of 0.
  ASSERT_NE(server.local_endpoint().port, 0);
  ASSERT_TRUE(client.connect(server.local_endpoint()));
  const std::vector<std::uint8_t> hello{1, 2, 3, 4, 5};
  ASSERT_TRUE(client.send(hello));
  std::vector<std::uint8_t> got;
  Ipv4Endpoint from;
  // The second argument caps the datagram length, the third bounds the wait, and the optional last
  // one receives the sender.
  ASSERT_EQ(server.receive(got, 1000, 1000, &from), ReceiveResult::datagram);
  EXPECT_EQ(got, hello);
  // The sender reported is the client's own bound endpoint.
  EXPECT_EQ(from, client.local_endpoint());
  // A datagram longer than asked for is cut.
  ASSERT_TRUE(server.send_to(hello, from));
  // With a cap of 3, only the first 3 of the 5 bytes arrive.
  ASSERT_EQ(client.receive(got, 3, 1000), ReceiveResult::datagram);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(UdpSocket, ReportsSilenceAndAClosedPort) {
  UdpSocket client = bound();
  std::vector<std::uint8_t> got;
  // Nothing was sent, so the short wait ends in timeout.
  EXPECT_EQ(client.receive(got, 1000, 20), ReceiveResult::timeout);
  Ipv4Endpoint closed;
  {
    UdpSocket gone = bound();
    closed = gone.local_endpoint();
  }
  ASSERT_TRUE(client.connect(closed));
  ASSERT_TRUE(client.send(std::vector<std::uint8_t>{9}));
  // On a connected socket, the refusal of the earlier datagram is reported by the next receive.
  EXPECT_EQ(client.receive(got, 1000, 1000), ReceiveResult::refused);
  // The refusal concerned the earlier datagram: the next one still goes.
  ASSERT_TRUE(client.send(std::vector<std::uint8_t>{9}));
}

TEST(UdpSocket, AFailureKeepsTheSystemsReason) {
  UdpSocket first;
  ASSERT_TRUE(first.open());
  ASSERT_TRUE(first.bind({kLoopback, 0}));
  UdpSocket second;
  ASSERT_TRUE(second.open());
  // The port is already bound by first, so binding it again fails.
  EXPECT_FALSE(second.bind(first.local_endpoint()));
  EXPECT_EQ(second.error().code, EADDRINUSE);
  // The reason names the call that failed.
  EXPECT_NE(second.error().reason.find("bind: "), std::string::npos) << second.error().reason;
}

TEST(UdpSocket, ResolvesLocalhost) {
  std::uint32_t address = 0;
  SystemError error;
  ASSERT_TRUE(resolve_host_name("localhost", address, &error)) << error.reason;
  EXPECT_EQ(address, kLoopback);
}

}  // namespace
}  // namespace zelta::platform
