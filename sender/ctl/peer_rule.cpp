// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/peer_rule.h"

#include <algorithm>

namespace zelta::sender {

bool is_loopback(const platform::Ipv4Endpoint& peer) { return peer.address >> 24 == 127; }

bool allows(const AllowList& list, const platform::Ipv4Endpoint& peer) {
  // Loopback peers are let in even when the list is empty; for others the list is searched in
  // order.
  return is_loopback(peer) ||
         std::find(list.addresses.begin(), list.addresses.end(), peer.address) != list.addresses.end();
}

std::string add_allowed(AllowList& list, std::string_view text) {
  std::uint32_t address = 0;
  if (!platform::parse_dotted_address(text, address)) {
    return "\"" + std::string(text) + "\" is not a dotted IPv4 address";
  }
  if (address == 0) return "0.0.0.0 names no peer; give each allowed address";
  // A repeated --allow is stored again; allows only asks whether any entry matches.
  list.addresses.push_back(address);
  return {};
}

}  // namespace zelta::sender
