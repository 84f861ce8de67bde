// SPDX-License-Identifier: Apache-2.0
// A controller in software that speaks the transfer protocol: files written to
// it land in its folder, and reads are served from that folder. Status and
// control requests are answered by the program running behind it. It is the
// test peer of the sender and lets a user try the whole road on one machine.
// Time is passed in, so the limits that depend on it can be tried without
// waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "sender/ctl/answer_cache.h"
#include "sender/ctl/controller_limits.h"
#include "sender/ctl/file_names.h"
#include "sender/ctl/peer_rule.h"
#include "sender/ctl/write_session.h"
#include "sender/protocol/controller_status.h"
#include "sender/protocol/datagram.h"
#include "sender/protocol/reassembly.h"
#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

class SoftController {
 public:
  using Report = std::function<void(const std::string&)>;
  // Told the name of each file completely written, as stored in the folder.
  using Written = std::function<void(const std::string&)>;

  // report gets one line per completed transfer, per refusal, per unfinished
  // write dropped and per input forced, stop or start. Files are read and
  // written, inputs forced and the program stopped or started only by
  // loopback peers and those `allowed` names.
  SoftController(std::string folder, Report report, ControllerLimits limits = {}, AllowList allowed = {})
      : folder_(std::move(folder)), report_(std::move(report)), limits_(limits), allowed_(std::move(allowed)) {}

  // Both before serving. Without a target the status says no program and
  // other control requests are answered no_program.
  void set_target(ControlTarget* target) { target_ = target; }
  void on_written(Written written) { written_ = std::move(written); }

  // Takes one datagram from a peer at `now`; returns the datagrams to send
  // back to it.
  std::vector<Bytes> handle(std::span<const std::uint8_t> datagram, const platform::Ipv4Endpoint& peer, TimePoint now);
  // Drops unfinished writes idle too long and forgets old answers.
  void expire(TimePoint now);

  // Bytes reserved for unfinished writes, and peers known.
  std::uint64_t held_bytes() const { return held_; }
  std::size_t peers() const { return peers_.size(); }

 private:
  struct Peer {
    AnswerCache answers;
    std::optional<WriteSession> write;
    // Answer bytes sent again since the peer last asked something new.
    std::size_t repeated = 0;
  };

  std::vector<Bytes> respond(Peer& peer, const Message& message, const platform::Ipv4Endpoint& from, TimePoint now);
  std::vector<Bytes> refuse_conflict(Peer& peer, const DatagramHeader& header, TimePoint now);
  Bytes dispatch(Peer& peer, const Message& message, const platform::Ipv4Endpoint& from, TimePoint now);
  Bytes answer_write(Peer& peer, std::span<const std::uint8_t> request, const platform::Ipv4Endpoint& from,
                     TimePoint now);
  Bytes answer_read(std::span<const std::uint8_t> request, const platform::Ipv4Endpoint& from);
  Bytes answer_control(const Message& message, const platform::Ipv4Endpoint& from);
  Bytes refuse_write(Peer& peer, const ChunkHeader& chunk, const std::string& why);
  void end_write(Peer& peer);

  std::string folder_;
  Report report_;
  ControllerLimits limits_;
  AllowList allowed_;
  ControlTarget* target_ = nullptr;
  Written written_;
  ReassemblyTable table_;
  std::map<std::uint64_t, Peer> peers_;
  std::uint64_t held_ = 0;
};

// Answers datagrams on the socket until `stop` is set (looked at every 100 ms).
void serve(SoftController& controller, platform::UdpSocket& socket, const std::atomic<bool>& stop);

}  // namespace zelta::sender
