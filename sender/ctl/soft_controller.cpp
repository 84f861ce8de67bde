// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/soft_controller.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "sender/ctl/control_service.h"
#include "sender/protocol/control_message.h"

namespace zelta::sender {

namespace {

// Status of a read that finds no such file.
constexpr std::uint16_t kStatusNoFile = 1;

// The port fills the low 16 bits and the address the bits above, so each address and port pair
// gets its own key.
std::uint64_t peer_key(const platform::Ipv4Endpoint& peer) { return std::uint64_t{peer.address} << 16 | peer.port; }

// Bytes summed over all datagrams of one answer, used to bound repeated answers.
std::size_t size_of(const std::vector<Bytes>& datagrams) {
  std::size_t bytes = 0;
  for (const Bytes& datagram : datagrams) bytes += datagram.size();
  return bytes;
}

// The chunk header of a request, for the fields an answer repeats; zeros for
// a request that has none.
ChunkHeader asked_chunk(std::span<const std::uint8_t> request) {
  // A payload that does not parse yields an all-zero header, so the busy answer still has a valid
  // form.
  const std::optional<TransferView> view = parse_transfer(request, false);
  return view ? view->header : ChunkHeader{};
}

// Echoes the asked offset and total with length 0 and an empty name; the status travels in the
// field a chunk uses for its phase.
Bytes transfer_status(const ChunkHeader& chunk, std::uint16_t status) {
  return transfer_message({chunk.offset, 0, chunk.total, status}, "");
}

// The header is a copy: only the direction changes, so the answer carries the request's sequence
// and command.
std::vector<Bytes> answer_datagrams(DatagramHeader header, const Bytes& answer) {
  header.direction = kAnswer;
  return split_message(header, answer);
}

}  // namespace

// Expiring first frees room taken by idle peers before the limit is checked. Only requests for a
// write, a read or a control command get past the filters. A peer that is left with no write and
// no cached answer is dropped at once, so peers_ only holds peers that still need state.
std::vector<Bytes> SoftController::handle(std::span<const std::uint8_t> datagram, const platform::Ipv4Endpoint& from,
                                          TimePoint now) {
  expire(now);
  const std::uint64_t key = peer_key(from);
  const std::optional<Message> message = table_.accept(datagram, key);
  if (!message || message->header.direction != kRequest) return {};
  const DatagramHeader& header = message->header;
  if (header.command != kWriteFile && header.command != kReadFile && !is_control_command(header.command)) return {};
  auto found = peers_.find(key);
  if (found == peers_.end()) {
    // Every known peer has a write under way or a fresh answer: none is
    // pushed out, the newcomer asks again later.
    if (peers_.size() >= limits_.peers) {
      return answer_datagrams(header, transfer_status(asked_chunk(message->payload), kStatusBusy));
    }
    found = peers_.emplace(key, Peer{}).first;
  }
  std::vector<Bytes> answer = respond(found->second, *message, from, now);
  if (!found->second.write && found->second.answers.empty()) peers_.erase(found);
  return answer;
}

// A request is judged by sequence, command and payload digest against the answers cached for this
// peer. Example with a limit of 3000 bytes and a cached answer of 1200 bytes: two repeats go out
// (2400), the third would reach 3600 and is met with silence until the peer asks something new,
// which resets the count.
std::vector<Bytes> SoftController::respond(Peer& peer, const Message& message, const platform::Ipv4Endpoint& from,
                                           TimePoint now) {
  const DatagramHeader& header = message.header;
  if (message.conflicting) return refuse_conflict(peer, header, now);
  const std::size_t digest = request_digest(message.payload);
  const std::vector<Bytes>* again = nullptr;
  switch (peer.answers.recall(header.sequence, header.command, digest, now, limits_.answer_lifetime, again)) {
    case Recall::same: {
      // A request repeated because its answer was lost is answered again, not
      // applied again; a peer that only repeats gets a bounded amount back.
      const std::size_t bytes = size_of(*again);
      if (peer.repeated + bytes > limits_.repeated_answer_bytes) return {};
      peer.repeated += bytes;
      return *again;
    }
    case Recall::different: return refuse_conflict(peer, header, now);
    case Recall::unknown: break;
  }
  const Bytes answer = dispatch(peer, message, from, now);
  if (answer.empty()) return {};
  std::vector<Bytes> datagrams = answer_datagrams(header, answer);
  // Not remembered: the request is to be applied when it comes again.
  if (is_busy_answer(answer)) return datagrams;
  peer.repeated = 0;
  return peer.answers.remember(header.sequence,
                               {header.command, digest, std::move(datagrams), now + limits_.answer_lifetime},
                               limits_.answers_per_peer);
}

// A refusal is cached without a digest, so any later copy under that number gets the same refusal.
// A conflicting write also drops the peer's unfinished file.
std::vector<Bytes> SoftController::refuse_conflict(Peer& peer, const DatagramHeader& header, TimePoint now) {
  std::string what = "two different requests numbered " + std::to_string(header.sequence);
  if (header.command == kWriteFile && peer.write) {
    what += ", " + escaped(peer.write->name) + " dropped";
    end_write(peer);
  }
  report_("refused: " + what);
  const Bytes refusal =
      is_control_command(header.command) ? result_answer(ControlResult::refused) : transfer_status({}, kStatusRefused);
  // Whichever copy comes again gets the same refusal.
  return peer.answers.remember(
      header.sequence, {header.command, std::nullopt, answer_datagrams(header, refusal), now + limits_.answer_lifetime},
      limits_.answers_per_peer);
}

// Releases the bytes the session reserved against the shared limit; it does nothing when no write
// is under way.
void SoftController::end_write(Peer& peer) {
  if (!peer.write) return;
  held_ -= peer.write->total;
  peer.write.reset();
}

// Every refused chunk ends the peer's write, so the sender must start over from a first chunk.
Bytes SoftController::refuse_write(Peer& peer, const ChunkHeader& chunk, const std::string& why) {
  end_write(peer);
  report_("refused: " + why);
  return transfer_status(chunk, kStatusRefused);
}

Bytes SoftController::dispatch(Peer& peer, const Message& message, const platform::Ipv4Endpoint& from, TimePoint now) {
  switch (message.header.command) {
    case kWriteFile: return answer_write(peer, message.payload, from, now);
    case kReadFile: return answer_read(message.payload, from);
    default: return answer_control(message, from);
  }
}

// Reading values needs the same permission as changing the controller, because a tiny request can
// bring back a large answer. target_ may be null; sender::answer_control then gets no target.
Bytes SoftController::answer_control(const Message& message, const platform::Ipv4Endpoint& from) {
  const std::uint16_t command = message.header.command;
  // Values are kept to the same peers as changes: an answer of up to 32000
  // bytes for a request of a few would let a spoofed sender flood a victim.
  const bool reads_values = command == kValuesRequest || command == kPinValuesRequest;
  if ((changes_controller(command) || reads_values) && !allows(allowed_, from)) {
    const char* what = command == kForceRequest ? "forcing an input"
                       : command == kRunRequest ? "a stop or start"
                                                : "reading values";
    report_(std::string("refused: ") + what + " from " + from.dotted());
    return result_answer(ControlResult::refused);
  }
  ControlAnswer answer = sender::answer_control(command, message.payload, target_);
  if (!answer.change.empty()) report_(answer.change + " by " + from.dotted());
  return std::move(answer.message);
}

// A last chunk at offset 0 is a whole file in one chunk. Any start ends the peer's earlier write
// first. When the shared limit is reached the answer is busy, not refused: respond does not cache
// it, so the same chunk is applied when it comes again.
Bytes SoftController::answer_write(Peer& peer, std::span<const std::uint8_t> request,
                                   const platform::Ipv4Endpoint& from, TimePoint now) {
  const std::optional<TransferView> chunk = parse_transfer(request);
  if (!chunk) return {};
  const ChunkHeader& header = chunk->header;
  if (!allows(allowed_, from)) return refuse_write(peer, header, "a write from " + from.dotted());
  if (chunk->name.size() > kLongestSentName) return refuse_write(peer, header, "a name field too long");
  const bool starts = header.phase == kFirstChunk || (header.phase == kLastChunk && header.offset == 0);
  if (starts) {
    end_write(peer);
    if (header.offset != 0)
      return refuse_write(peer, header, "a first chunk at offset " + std::to_string(header.offset));
    if (const std::string problem = name_problem(chunk->name); !problem.empty()) {
      return refuse_write(peer, header, "the name \"" + escaped(chunk->name) + "\": " + problem);
    }
    const std::string name = stored_name(chunk->name);
    if (header.total > limits_.file_bytes) return refuse_write(peer, header, escaped(name) + " is too large");
    if (held_ + header.total > limits_.held_bytes) return transfer_status(header, kStatusBusy);
    peer.write = WriteSession{name, header.total, {}, now};
    // Reserved, not filled: the pages are used as the chunks arrive.
    peer.write->data.reserve(header.total);
    held_ += header.total;
  }
  // A middle or last chunk with no session, such as after a refusal or an idle drop, is refused.
  if (!peer.write) return refuse_write(peer, header, "a chunk without a first chunk");
  WriteSession& session = *peer.write;
  switch (add_chunk(session, header, chunk->data, now)) {
    case ChunkFit::misfit: return refuse_write(peer, header, "a chunk that does not fit " + escaped(session.name));
    case ChunkFit::conflict:
      return refuse_write(peer, header, "a chunk that differs from what " + escaped(session.name) + " holds");
    case ChunkFit::taken: break;
  }
  // The received size must match the total announced by the first chunk before anything is
  // written. The name is copied out because end_write destroys the session.
  if (header.phase == kLastChunk) {
    const std::string name = escaped(session.name);
    if (session.data.size() != session.total) {
      return refuse_write(
          peer, header,
          name + " ends at " + std::to_string(session.data.size()) + " of " + std::to_string(session.total) + " bytes");
    }
    platform::SystemError error;
    if (platform::write_file_atomically(folder_ + "/" + session.name, session.data, &error) !=
        platform::WriteStatus::ok) {
      return refuse_write(peer, header, name + " cannot be stored: " + error.reason);
    }
    report_("stored " + name + ", " + std::to_string(session.total) + " bytes");
    const std::string stored = session.name;
    end_write(peer);
    if (written_) written_(stored);
  }
  // On success the chunk's offset, length, total and phase are echoed back with its name.
  return transfer_message({header.offset, header.length, header.total, header.phase}, chunk->name);
}

// Each refusal or missing file answers with the asked offset and zeros. Example of the clamp: with
// 5000 bytes in the file, an offset of 4096 and 2000 bytes asked, at most 904 bytes come back,
// fewer if kChunkSize is smaller; an offset at or past the end gives length 0 together with the
// total.
Bytes SoftController::answer_read(std::span<const std::uint8_t> request, const platform::Ipv4Endpoint& from) {
  const std::optional<TransferView> asked = parse_transfer(request, false);
  if (!asked) return {};
  const std::uint32_t offset = asked->header.offset;
  if (!allows(allowed_, from)) {
    report_("refused: a read from " + from.dotted());
    return transfer_message({offset, 0, 0, kStatusRefused}, "");
  }
  const bool sound = name_problem(asked->name).empty();
  const std::string name = stored_name(asked->name);
  const std::string path = sound ? platform::find_file_ignoring_case(folder_ + "/" + name) : std::string();
  std::error_code error;
  if (!sound || !std::filesystem::is_regular_file(path, error)) {
    report_("refused: no file \"" + escaped(asked->name) + "\" to read");
    return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > limits_.file_bytes) return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  const auto total = static_cast<std::uint32_t>(size);
  // At most one chunk of the protocol per answer, whatever was asked: a small
  // request must not bring a flood of datagrams.
  const std::uint32_t length = offset >= total ? 0 : std::min({asked->header.length, total - offset, kChunkSize});
  std::string data(length, '\0');
  std::ifstream file(path, std::ios::binary);
  file.seekg(offset);
  if (length > 0 && !file.read(data.data(), length)) return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  // Widened to 64 bits so offset plus length cannot wrap. Only the chunk that reaches the end logs
  // "sent".
  if (std::uint64_t{offset} + length >= total)
    report_("sent " + escaped(name) + ", " + std::to_string(total) + " bytes");
  return transfer_message({offset, length, total, kStatusGood}, "",
                          {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
}

// A write is dropped once it has gone longer than limits_.idle without progress, which returns its
// reserved bytes. A peer is forgotten once it has no write and no cached answers left.
void SoftController::expire(TimePoint now) {
  for (auto it = peers_.begin(); it != peers_.end();) {
    Peer& peer = it->second;
    if (peer.write && now - peer.write->last_progress > limits_.idle) {
      report_("dropped " + escaped(peer.write->name) + ": no new data for " +
              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits_.idle).count()) + " s");
      end_write(peer);
    }
    peer.answers.forget_expired(now);
    it = !peer.write && peer.answers.empty() ? peers_.erase(it) : std::next(it);
  }
}

// A receive times out after 100 ms, so stop is checked and expire runs even when no traffic
// arrives; a failed receive ends serving. Every datagram of an answer goes back to the peer it
// came from.
void serve(SoftController& controller, platform::UdpSocket& socket, const std::atomic<bool>& stop) {
  Bytes datagram;
  platform::Ipv4Endpoint peer;
  while (!stop.load()) {
    const platform::ReceiveResult got = socket.receive(datagram, kMaxDatagram, 100, &peer);
    if (got == platform::ReceiveResult::failed) return;
    const TimePoint now = Clock::now();
    if (got != platform::ReceiveResult::datagram) {
      controller.expire(now);
      continue;
    }
    for (const Bytes& answer : controller.handle(datagram, peer, now)) socket.send_to(answer, peer);
  }
}

}  // namespace zelta::sender
