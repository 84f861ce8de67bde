// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/connection.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the stop flag.
constexpr int kStopPollMs = 100;

// snprintf cuts the result to the buffer, so an address text longer than the buffer is shortened
// in the message.
std::string format(const char* pattern, const std::string& text) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, pattern, text.c_str());
  return buffer;
}

std::string format(const char* pattern, int code) {
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, pattern, code);
  return buffer;
}

}  // namespace

bool Connection::connect(const std::string& address_text, std::uint16_t port) {
  std::uint32_t address = 0;
  // Only the first character decides. "host1" is resolved as a name, while "1host" goes to the
  // dotted parser and fails there.
  const bool is_name = !address_text.empty() && std::isalpha(static_cast<unsigned char>(address_text[0]));
  const bool resolved = is_name ? platform::resolve_host_name(address_text, address)
                                : platform::parse_dotted_address(address_text, address);
  if (!resolved) {
    error_ = format("resolving failed: %s\n", address_text);
    return false;
  }
  if (!socket_.open()) {
    error_ = format("socket() failed with error %d\n", socket_.error().code);
    return false;
  }
  // peer_ is set before connecting, so peer_dotted() has a value once connect succeeds. On failure
  // the socket is closed, so request() returns not_sent.
  peer_ = platform::Ipv4Endpoint{address, port};
  if (!socket_.connect(peer_)) {
    error_ = format("connect() failed: %d\n", socket_.error().code);
    socket_.close();
    return false;
  }
  return true;
}

bool Connection::send_message(const DatagramHeader& header, const Bytes& payload) {
  // A message too big for one datagram is sent as several. The first failed send stops the rest.
  for (const Bytes& datagram : split_message(header, payload)) {
    if (!socket_.send(datagram)) {
      error_ = format("send() failed: error %d\n", socket_.error().code);
      return false;
    }
  }
  return true;
}

RequestStatus Connection::request(std::uint16_t command, const Bytes& payload, Bytes& answer, bool announce_repeat) {
  if (!socket_.is_open()) return RequestStatus::not_sent;
  DatagramHeader header;
  header.command = command;
  // The sequence number is taken once per request, and every repetition reuses it, so a late
  // answer to an earlier send still matches.
  header.sequence = state_.next_sequence++;
  header.direction = kRequest;
  Bytes datagram;
  bool busy = false;
  // sent runs from 0 to max_repeats inclusive: the policy {500, 5} sends the request 6 times.
  for (int sent = 0; sent <= policy_.max_repeats; ++sent) {
    if (sent > 0 && announce_repeat) {
      std::printf("<back>");
      std::fflush(stdout);
    }
    // The observer learns whether the period just ended brought a busy answer; the flag is then
    // cleared for the next period.
    if (sent > 0 && observer_) observer_({sent, policy_.max_repeats, busy});
    busy = false;
    if (!send_message(header, payload)) return RequestStatus::not_sent;
    // Each send gets a fresh deadline of one full period.
    const auto deadline = Clock::now() + std::chrono::milliseconds(policy_.period_ms);
    for (;;) {
      if (stopped()) return RequestStatus::no_answer;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      // With a stop flag, the waits are cut into slices of at most 100 ms, so stop is seen
      // quickly; 450 ms left gives a 100 ms wait. Without a flag, one wait covers all the time
      // left.
      const int wait = static_cast<int>(stop_ ? std::min<long long>(left, kStopPollMs) : left);
      const platform::ReceiveResult got = socket_.receive(datagram, kMaxDatagram, wait);
      // A refusal means the controller is not there yet: like silence, it
      // waits out the period.
      if (got == platform::ReceiveResult::failed) {
        error_ = format("recv() failed: error %d\n", socket_.error().code);
        socket_.close();
        return RequestStatus::not_sent;
      }
      // Timeouts and refusals go back to check the stop flag and the deadline.
      if (got != platform::ReceiveResult::datagram) continue;
      // The reassembly table returns nothing until a message is whole. Answers with another
      // command, sequence or direction are dropped.
      std::optional<Message> message = state_.table.accept(datagram);
      if (message && message->header.command == command && message->header.sequence == header.sequence &&
          message->header.direction == kAnswer) {
        // A busy controller is asked again after the period, like a silent one.
        if (is_busy_answer(message->payload)) {
          // A busy answer does not end the wait; the request goes out again only when the period
          // runs out.
          busy = true;
          continue;
        }
        // A conflicting answer comes with an empty payload, which no caller takes.
        answer = std::move(message->payload);
        return RequestStatus::answered;
      }
    }
  }
  return RequestStatus::no_answer;
}

}  // namespace zelta::sender
