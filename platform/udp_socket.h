// SPDX-License-Identifier: Apache-2.0
// IPv4 datagram sockets for the controller link: a small owner of one socket
// with time-limited receives, and the address look-ups the programs need.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_error.h"

namespace zelta::platform {

// An IPv4 address and port, both in host byte order.
struct Ipv4Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;

  bool operator==(const Ipv4Endpoint&) const = default;
  // "a.b.c.d"
  std::string dotted() const;
};

// A dotted address "a.b.c.d"; false for anything else.
bool parse_dotted_address(std::string_view text, std::uint32_t& address);

// The first IPv4 address of a host name; false with the resolver's reason.
bool resolve_host_name(const std::string& name, std::uint32_t& address, SystemError* error = nullptr);

enum class ReceiveResult {
  datagram,  // a datagram was read (maybe an empty one)
  timeout,   // nothing arrived in time
  refused,   // the peer's port is closed (reported for an earlier datagram)
  failed,    // the socket is unusable; error() tells why
};

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Each returns false and keeps the system's reason in error().
  bool open();
  bool bind(const Ipv4Endpoint& local);
  bool connect(const Ipv4Endpoint& peer);
  // To the connected peer.
  bool send(std::span<const std::uint8_t> bytes);
  bool send_to(std::span<const std::uint8_t> bytes, const Ipv4Endpoint& peer);
  // Waits up to timeout_ms for one datagram of at most max_size bytes; bytes
  // gets its contents and from (when given) its sender.
  ReceiveResult receive(std::vector<std::uint8_t>& bytes, std::size_t max_size, int timeout_ms,
                        Ipv4Endpoint* from = nullptr);

  // The bound address and port (after bind with port 0, the port chosen).
  Ipv4Endpoint local_endpoint() const;
  bool is_open() const { return fd_ >= 0; }
  void close();
  const SystemError& error() const { return error_; }

 private:
  bool fail(const char* what);

  int fd_ = -1;
  SystemError error_;
};

}  // namespace zelta::platform
