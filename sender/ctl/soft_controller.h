// A controller in software that speaks the transfer protocol: files written to
// it land in its folder, and reads are served from that folder. It is the test
// peer of the sender and lets a user try the whole road on one machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "sender/protocol/datagram.h"
#include "sender/protocol/reassembly.h"
#include "sender/protocol/transfer_message.h"

namespace zelta::sender {

// Files larger than this are refused: a claimed total must not make the
// controller reserve gigabytes.
constexpr std::uint32_t kMaxStoredFile = 64u << 20;

// The name a file is stored under: the last part of the name sent (after the
// last "/" or "\"); empty when that is empty, "." or "..".
std::string stored_name(const std::string& sent_name);

class SoftController {
 public:
  // report gets one line per completed transfer and per refusal.
  SoftController(std::string folder, std::function<void(const std::string&)> report)
      : folder_(std::move(folder)), report_(std::move(report)) {}

  // Takes one datagram from a peer; returns the datagrams to send back to it.
  std::vector<Bytes> handle(std::span<const std::uint8_t> datagram, const platform::Ipv4Endpoint& peer);

 private:
  struct Answered {
    std::uint16_t command = 0;
    std::uint32_t sequence = 0;
    Bytes request;
    std::vector<Bytes> datagrams;
  };
  struct WriteSession {
    bool open = false;
    std::string name;
    std::uint32_t total = 0;
    std::string data;
  };
  struct Peer {
    std::deque<Answered> answered;  // the latest answers, for repeated requests
    WriteSession write;
    std::uint64_t last_use = 0;
  };

  Peer& peer_for(std::uint64_t key);
  Bytes answer_write(Peer& peer, std::span<const std::uint8_t> request);
  Bytes answer_read(std::span<const std::uint8_t> request);
  Bytes refuse_write(const ChunkHeader& chunk, const std::string& why);

  std::string folder_;
  std::function<void(const std::string&)> report_;
  ReassemblyTable table_;
  std::map<std::uint64_t, Peer> peers_;
  std::uint64_t uses_ = 0;
};

// Answers datagrams on the socket until `stop` is set (looked at every 100 ms).
void serve(SoftController& controller, platform::UdpSocket& socket, const std::atomic<bool>& stop);

}  // namespace zelta::sender
