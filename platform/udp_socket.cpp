// SPDX-License-Identifier: Apache-2.0
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <chrono>
#include <utility>

namespace zelta::platform {

namespace {

sockaddr_in to_sockaddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

Ipv4Endpoint from_sockaddr(const sockaddr_in& address) {
  return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

}  // namespace

std::string Ipv4Endpoint::dotted() const {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool parse_dotted_address(std::string_view text, std::uint32_t& address) {
  // inet_pton needs a NUL-terminated string, which a string_view does not promise; with AF_INET it
  // accepts only four dotted decimal parts.
  const std::string copy(text);
  in_addr parsed{};
  if (::inet_pton(AF_INET, copy.c_str(), &parsed) != 1) return false;
  address = ntohl(parsed.s_addr);
  return true;
}

bool resolve_host_name(const std::string& name, std::uint32_t& address, SystemError* error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (status != 0 || found == nullptr) {
    report_error(error, SystemError{0, status != 0 ? ::gai_strerror(status) : "no address"});
    return false;
  }
  // The cast holds because the hints asked for AF_INET only; only the first address returned is
  // used.
  address = from_sockaddr(*reinterpret_cast<const sockaddr_in*>(found->ai_addr)).address;
  ::freeaddrinfo(found);
  return true;
}

UdpSocket::~UdpSocket() { close(); }

// The source is left with fd_ -1, so its destructor and close() do nothing.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    // Any socket this object holds is closed before the other's is taken over; self-assignment is
    // skipped because it would close the socket being kept.
    close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = std::move(other.error_);
  }
  return *this;
}

// Records the errno text in error_ and returns false, so calls can be written as `success ||
// fail(...)`.
bool UdpSocket::fail(const char* what) {
  error_ = error_from_errno(what);
  return false;
}

bool UdpSocket::open() {
  close();
  // SOCK_CLOEXEC keeps the socket out of commands started with exec.
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  return fd_ >= 0 || fail("socket");
}

bool UdpSocket::bind(const Ipv4Endpoint& local) {
  const sockaddr_in address = to_sockaddr(local);
  // Needs open() first; on fd_ -1 the call fails and error_ records the reason.
  return ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || fail("bind");
}

bool UdpSocket::connect(const Ipv4Endpoint& peer) {
  const sockaddr_in address = to_sockaddr(peer);
  return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || fail("connect");
}

bool UdpSocket::send(std::span<const std::uint8_t> bytes) {
  // A closed port answers a datagram with a refusal that the next call on the
  // socket reports; it concerns that earlier datagram, so this one goes again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::send(fd_, bytes.data(), bytes.size(), 0) >= 0) return true;
    // Only a refusal or an interruption is tried again, and only once; the loop makes at most two
    // attempts.
    if (errno != ECONNREFUSED && errno != EINTR) break;
  }
  return fail("send");
}

bool UdpSocket::send_to(std::span<const std::uint8_t> bytes, const Ipv4Endpoint& peer) {
  const sockaddr_in address = to_sockaddr(peer);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) >=
        0) {
      return true;
    }
    if (errno != ECONNREFUSED && errno != EINTR) break;
  }
  return fail("sendto");
}

ReceiveResult UdpSocket::receive(std::vector<std::uint8_t>& bytes, std::size_t max_size, int timeout_ms,
                                 Ipv4Endpoint* from) {
  using Clock = std::chrono::steady_clock;
  // A negative timeout counts as 0, which is a single check without waiting and never a wait
  // without end.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    // The remaining time is recomputed on each pass, so retries after EINTR never stretch the
    // total wait past the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0) {
      if (errno == EINTR) continue;
      fail("poll");
      return ReceiveResult::failed;
    }
    if (ready == 0) return ReceiveResult::timeout;
    // A datagram longer than max_size is cut to max_size bytes, and the rest is lost.
    bytes.resize(max_size);
    sockaddr_in sender{};
    socklen_t sender_size = sizeof sender;
    const ssize_t got = ::recvfrom(fd_, bytes.data(), max_size, 0, reinterpret_cast<sockaddr*>(&sender), &sender_size);
    if (got < 0) {
      bytes.clear();
      if (errno == EINTR) continue;
      // A refusal left by an earlier send is its own result and does not overwrite error_, so the
      // caller can keep receiving.
      if (errno == ECONNREFUSED) return ReceiveResult::refused;
      fail("recvfrom");
      return ReceiveResult::failed;
    }
    // A datagram of zero bytes gives an empty vector and still the datagram result.
    bytes.resize(static_cast<std::size_t>(got));
    if (from) *from = from_sockaddr(sender);
    return ReceiveResult::datagram;
  }
}

Ipv4Endpoint UdpSocket::local_endpoint() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // After a bind to port 0 this shows the port the system chose; on failure the endpoint is
  // value-initialised.
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
  return from_sockaddr(address);
}

void UdpSocket::close() {
  // fd_ is always set to -1 afterwards, so a second close or the destructor does nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace zelta::platform
