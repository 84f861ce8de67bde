// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/tcp_sockets.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zelta::sender {

OwnedFd::~OwnedFd() {
  // -1 marks an object that owns nothing, such as a default or moved-from one.
  if (fd_ >= 0) ::close(fd_);
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  // Without this guard, a self-move would close the descriptor and then keep it.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

OwnedFd listen_tcp(const std::string& address, std::uint16_t port, std::string& error) {
  // The brackets only make IPv6 literals readable in error messages; getaddrinfo is given the bare
  // address.
  const std::string host = address.find(':') == std::string::npos ? address : "[" + address + "]";
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int resolved = ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (resolved != 0) {
    error = "cannot listen on " + where + ": " + ::gai_strerror(resolved);
    return OwnedFd();
  }
  // Frees the resolved list on every return path, including the socket returned from inside the
  // loop.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
  int reason = 0;
  // Candidates are tried in resolution order; the first that binds and listens is returned, and
  // each failed socket is closed as its OwnedFd goes out of scope.
  for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
    OwnedFd socket(
        ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, candidate->ai_protocol));
    const int on = 1;
    // A restarted controller takes its port back at once.
    if (socket.get() >= 0 && ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        ::bind(socket.get(), candidate->ai_addr, candidate->ai_addrlen) == 0 &&
        ::listen(socket.get(), SOMAXCONN) == 0) {
      return socket;
    }
    // The error reported is the errno of the last candidate that failed.
    reason = errno;
  }
  error = "cannot listen on " + where + ": " + std::strerror(reason);
  return OwnedFd();
}

std::uint16_t local_port(int fd) {
  sockaddr_storage local{};
  socklen_t size = sizeof local;
  // Gives 0 when getsockname fails.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  // The port sits at a different place in the IPv6 and IPv4 address structs, so the family decides
  // which struct is read.
  if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
}

bool has_room_to_send(int fd) {
  // A zero timeout makes poll only look at the socket's state, without waiting.
  pollfd polled{fd, POLLOUT, 0};
  return ::poll(&polled, 1, 0) == 1 && (polled.revents & POLLOUT) != 0;
}

std::string peer_text(const sockaddr_storage& peer, socklen_t size) {
  char host[NI_MAXHOST] = "?";
  // NI_NUMERICHOST and NI_NUMERICSERV give numeric text, with no name lookup.
  char service[NI_MAXSERV] = "?";
  ::getnameinfo(reinterpret_cast<const sockaddr*>(&peer), size, host, sizeof host, service, sizeof service,
                NI_NUMERICHOST | NI_NUMERICSERV);
  // IPv6 addresses are bracketed so the port's colon stays apart from theirs.
  if (peer.ss_family == AF_INET6) return std::string("[") + host + "]:" + service;
  return std::string(host) + ":" + service;
}

}  // namespace zelta::sender
