// SPDX-License-Identifier: Apache-2.0
// The address field's "HOST" and "HOST:PORT".
#include "sender/protocol/controller_address.h"

#include <gtest/gtest.h>

namespace zelta::sender {
namespace {

// host and port are checked only for accepted cases; rejected ones fill them with "" and 0.
struct AddressCase {
  const char* typed;
  bool accepted;
  const char* host;
  std::uint16_t port;
};

class ControllerAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ControllerAddressTest, SplitsOffAPortOrRefusesIt) {
  const AddressCase& c = GetParam();
  // 1973 is the port used when the text has none, as the cases without a colon show.
  const std::optional<ControllerAddress> address = split_controller_address(c.typed, 1973);
  ASSERT_EQ(address.has_value(), c.accepted) << c.typed;
  if (!address) return;
  EXPECT_EQ(address->host, c.host) << c.typed;
  EXPECT_EQ(address->port, c.port) << c.typed;
}

// Leading zeros are read as decimal (0001973 gives 1973), and empty text is accepted with the
// default port. Port 0, ports above 65535, signs, spaces, letters, overflowing digits, a second
// colon and "::1" are all refused.
INSTANTIATE_TEST_SUITE_P(
    Typed, ControllerAddressTest,
    ::testing::Values(
        AddressCase{"192.168.0.10", true, "192.168.0.10", 1973}, AddressCase{"plc-7", true, "plc-7", 1973},
        AddressCase{"", true, "", 1973}, AddressCase{"192.168.0.10:1974", true, "192.168.0.10", 1974},
        AddressCase{"plc-7:1", true, "plc-7", 1}, AddressCase{"localhost:65535", true, "localhost", 65535},
        AddressCase{"localhost:0001973", true, "localhost", 1973}, AddressCase{"localhost:65536", false, "", 0},
        AddressCase{"localhost:0", false, "", 0}, AddressCase{"localhost:", false, "", 0},
        AddressCase{"localhost:-5", false, "", 0}, AddressCase{"localhost:+5", false, "", 0},
        AddressCase{"localhost: 80", false, "", 0}, AddressCase{"localhost:80 ", false, "", 0},
        AddressCase{"localhost:8o", false, "", 0}, AddressCase{"localhost:99999999999999999999", false, "", 0},
        AddressCase{"localhost:1973:1974", false, "", 0}, AddressCase{"::1", false, "", 0}));

}  // namespace
}  // namespace zelta::sender
