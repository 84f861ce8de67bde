// SPDX-License-Identifier: Apache-2.0
// Who may change the controller (write files, force inputs, stop and start)
// and read its files: processes on this machine, and the peers named with
// --allow. Status and values are told to any peer that reaches the port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/udp_socket.h"

namespace zelta::sender {

// IPv4 addresses in host byte order, besides loopback.
struct AllowList {
  std::vector<std::uint32_t> addresses;
};

bool is_loopback(const platform::Ipv4Endpoint& peer);

// Loopback peers always; others when their address is listed.
bool allows(const AllowList& list, const platform::Ipv4Endpoint& peer);

// Adds the dotted IPv4 address of one --allow. Empty on success, else why the
// text was not taken: not a dotted address, or 0.0.0.0, which no peer sends
// from (and which a user might take for "everybody").
std::string add_allowed(AllowList& list, std::string_view text);

}  // namespace zelta::sender
