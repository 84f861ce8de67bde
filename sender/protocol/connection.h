// SPDX-License-Identifier: Apache-2.0
// One link to a controller: a connected datagram socket, the request sequence
// counter and reassembly table it shares with every other link of the
// process, and the rule for repeating a request that gets no answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/udp_socket.h"
#include "sender/protocol/datagram.h"
#include "sender/protocol/reassembly.h"

namespace zelta::sender {

// Lives as long as the program: sequence numbers never repeat within a run.
struct ProtocolState {
  std::uint32_t next_sequence = 0;
  ReassemblyTable table;
};

// A request is sent again after period_ms of silence (a monotonic clock), at
// most max_repeats times; then the transfer gives up.
struct RetryPolicy {
  int period_ms = 2000;
  int max_repeats = 15;
};

// Transfer results below 1 besides the size.
constexpr int kResultNotSent = -2;   // a datagram could not be sent, or the controller refused
constexpr int kResultNoAnswer = -3;  // every repetition went unanswered (or the user stopped)

enum class RequestStatus { answered, not_sent, no_answer };

// A request about to go out again: repetition `number` of at most `of`; busy
// when the controller said "busy" in the period instead of keeping silent.
struct Repetition {
  int number = 0;
  int of = 0;
  bool busy = false;

  bool operator==(const Repetition&) const = default;
};
using RepetitionObserver = std::function<void(const Repetition&)>;

class Connection {
 public:
  Connection(ProtocolState& state, RetryPolicy policy = {}, const std::atomic<bool>* stop = nullptr)
      : state_(state), policy_(policy), stop_(stop) {}

  // Resolves the address (a host name when it starts with a letter, else a
  // dotted address used as typed), creates the socket and connects it. On
  // failure error_text() says why, in the link's own words.
  bool connect(const std::string& address_text, std::uint16_t port = kControllerPort);
  const std::string& error_text() const { return error_; }
  // The peer in dotted form, after a successful connect.
  std::string peer_dotted() const { return peer_.dotted(); }
  // Told of each repetition as it starts, on the thread that sends.
  void observe_repetitions(RepetitionObserver observer) { observer_ = std::move(observer); }

  // Sends one request with the next sequence number and waits for the answer
  // with the same command and number, repeating the request as the policy
  // says; with announce_repeat each repetition writes "<back>" to standard
  // output.
  RequestStatus request(std::uint16_t command, const Bytes& payload, Bytes& answer, bool announce_repeat = false);

 private:
  bool send_message(const DatagramHeader& header, const Bytes& payload);
  bool stopped() const { return stop_ && stop_->load(); }

  ProtocolState& state_;
  RetryPolicy policy_;
  const std::atomic<bool>* stop_;
  RepetitionObserver observer_;
  platform::UdpSocket socket_;
  platform::Ipv4Endpoint peer_;
  std::string error_;
};

}  // namespace zelta::sender
