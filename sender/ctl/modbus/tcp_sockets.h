// SPDX-License-Identifier: Apache-2.0
// The few TCP socket calls of the Modbus server: a listening socket on an
// address given as text, an owner that closes a descriptor, whether a socket
// has room to send, and a peer's address as text for the log.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace zelta::sender {

class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd();
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// A non-blocking socket listening on the first address `address` resolves to
// (a numeric IPv4 or IPv6 address, or a host name) and `port` (0: a free
// one); an invalid one with the reason in `error`.
OwnedFd listen_tcp(const std::string& address, std::uint16_t port, std::string& error);

// The port a bound socket has.
std::uint16_t local_port(int fd);

// Whether the socket takes more bytes now without blocking (poll's POLLOUT).
// Linux says so of a TCP socket only while a third of its send buffer at
// least is free: room for a Modbus answer.
bool has_room_to_send(int fd);

// "127.0.0.1:40312", "[::1]:40312".
std::string peer_text(const sockaddr_storage& peer, socklen_t size);

}  // namespace zelta::sender
