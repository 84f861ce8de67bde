// A controller in software that speaks the transfer protocol: files written to
// it land in its folder, and reads are served from that folder. It is the test
// peer of the sender and lets a user try the whole road on one machine. Time
// is passed in, so the limits that depend on it can be tried without waiting.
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
#include "sender/ctl/write_session.h"
#include "sender/protocol/datagram.h"
#include "sender/protocol/reassembly.h"
#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

// Peers that may read files: until a list of allowed peers can be given,
// processes on this machine.
bool is_loopback(const platform::Ipv4Endpoint& peer);

class SoftController {
 public:
  using Report = std::function<void(const std::string&)>;
  using ReadRule = std::function<bool(const platform::Ipv4Endpoint&)>;

  // report gets one line per completed transfer, per refusal and per
  // unfinished write dropped.
  SoftController(std::string folder, Report report, ControllerLimits limits = {}, ReadRule may_read = is_loopback)
      : folder_(std::move(folder)), report_(std::move(report)), limits_(limits), may_read_(std::move(may_read)) {}

  // Takes one datagram from a peer at `now`; returns the datagrams to send
  // back to it.
  std::vector<Bytes> handle(std::span<const std::uint8_t> datagram, const platform::Ipv4Endpoint& peer,
                            TimePoint now);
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

  std::vector<Bytes> respond(Peer& peer, const Message& message, const platform::Ipv4Endpoint& from,
                             TimePoint now);
  std::vector<Bytes> refuse_conflict(Peer& peer, const DatagramHeader& header, TimePoint now);
  Bytes answer_write(Peer& peer, std::span<const std::uint8_t> request, TimePoint now);
  Bytes answer_read(std::span<const std::uint8_t> request, const platform::Ipv4Endpoint& from);
  Bytes refuse_write(Peer& peer, const ChunkHeader& chunk, const std::string& why);
  void end_write(Peer& peer);

  std::string folder_;
  Report report_;
  ControllerLimits limits_;
  ReadRule may_read_;
  ReassemblyTable table_;
  std::map<std::uint64_t, Peer> peers_;
  std::uint64_t held_ = 0;
};

// Answers datagrams on the socket until `stop` is set (looked at every 100 ms).
void serve(SoftController& controller, platform::UdpSocket& socket, const std::atomic<bool>& stop);

}  // namespace zelta::sender
