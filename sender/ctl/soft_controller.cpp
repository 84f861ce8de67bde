#include "sender/ctl/soft_controller.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta::sender {

namespace {

constexpr std::size_t kRememberedAnswers = 32;
constexpr std::size_t kMaxPeers = 64;
// The most data one answer to a read carries: it must fit a message.
constexpr std::uint32_t kMaxReadChunk = kMaxMessage - kChunkHeaderSize - 1;

std::uint64_t peer_key(const platform::Ipv4Endpoint& peer) {
  return std::uint64_t{peer.address} << 16 | peer.port;
}

// Status of a read that finds no such file.
constexpr std::uint16_t kStatusNoFile = 1;

}  // namespace

std::string stored_name(const std::string& sent_name) {
  std::string name = sent_name.substr(platform::file_name_start(sent_name));
  if (name == "." || name == "..") return {};
  return name;
}

SoftController::Peer& SoftController::peer_for(std::uint64_t key) {
  if (!peers_.contains(key) && peers_.size() >= kMaxPeers) {
    auto oldest = std::min_element(peers_.begin(), peers_.end(),
                                   [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
    peers_.erase(oldest);
  }
  Peer& peer = peers_[key];
  peer.last_use = ++uses_;
  return peer;
}

std::vector<Bytes> SoftController::handle(std::span<const std::uint8_t> datagram, const platform::Ipv4Endpoint& from) {
  const std::uint64_t key = peer_key(from);
  std::optional<Message> message = table_.accept(datagram, key);
  if (!message || message->header.direction != kRequest) return {};
  const DatagramHeader& header = message->header;
  if (header.command != kWriteFile && header.command != kReadFile) return {};
  Peer& peer = peer_for(key);
  // A request repeated because its answer was lost is answered again, not
  // applied again.
  for (const Answered& old : peer.answered) {
    if (old.command == header.command && old.sequence == header.sequence && old.request == message->payload) {
      return old.datagrams;
    }
  }
  const Bytes answer =
      header.command == kWriteFile ? answer_write(peer, message->payload) : answer_read(message->payload);
  if (answer.empty()) return {};
  DatagramHeader answer_header = header;
  answer_header.direction = kAnswer;
  Answered answered{header.command, header.sequence, std::move(message->payload), split_message(answer_header, answer)};
  peer.answered.push_back(std::move(answered));
  if (peer.answered.size() > kRememberedAnswers) peer.answered.pop_front();
  return peer.answered.back().datagrams;
}

Bytes SoftController::refuse_write(const ChunkHeader& chunk, const std::string& why) {
  report_("refused: " + why);
  return transfer_message({chunk.offset, 0, chunk.total, kStatusRefused}, "");
}

Bytes SoftController::answer_write(Peer& peer, std::span<const std::uint8_t> request) {
  const std::optional<TransferView> chunk = parse_transfer(request);
  if (!chunk) return {};
  const ChunkHeader& header = chunk->header;
  WriteSession& session = peer.write;
  const bool starts = header.phase == kFirstChunk || (header.phase == kLastChunk && header.offset == 0);
  if (starts) {
    session = WriteSession{};
    if (header.offset != 0) return refuse_write(header, "a first chunk at offset " + std::to_string(header.offset));
    session.name = stored_name(chunk->name);
    if (session.name.empty()) return refuse_write(header, "the name \"" + chunk->name + "\"");
    if (header.total > kMaxStoredFile) return refuse_write(header, session.name + " is too large");
    session.total = header.total;
    session.open = true;
  }
  if (!session.open) return refuse_write(header, "a chunk without a first chunk");
  if (header.offset > session.data.size() || header.total != session.total ||
      std::uint64_t{header.offset} + header.length > session.total) {
    session.open = false;
    return refuse_write(header, "a chunk that does not fit " + session.name);
  }
  session.data.resize(header.offset);
  session.data.append(chunk->data.begin(), chunk->data.end());
  if (header.phase == kLastChunk) {
    session.open = false;
    if (session.data.size() != session.total) {
      return refuse_write(header, session.name + " ends at " + std::to_string(session.data.size()) + " of " +
                                      std::to_string(session.total) + " bytes");
    }
    std::string error;
    if (platform::write_file_atomically(folder_ + "/" + session.name, session.data, &error) !=
        platform::WriteStatus::ok) {
      return refuse_write(header, session.name + " cannot be stored: " + error);
    }
    report_("stored " + session.name + ", " + std::to_string(session.total) + " bytes");
  }
  return transfer_message({header.offset, header.length, header.total, header.phase}, chunk->name);
}

Bytes SoftController::answer_read(std::span<const std::uint8_t> request) {
  const std::optional<TransferView> asked = parse_transfer(request, false);
  if (!asked) return {};
  const std::uint32_t offset = asked->header.offset;
  const std::string name = stored_name(asked->name);
  const std::string path = platform::find_file_ignoring_case(folder_ + "/" + name);
  std::error_code error;
  if (name.empty() || !std::filesystem::is_regular_file(path, error)) {
    report_("refused: no file \"" + asked->name + "\" to read");
    return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxStoredFile) return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  const auto total = static_cast<std::uint32_t>(size);
  const std::uint32_t length = offset >= total ? 0 : std::min({asked->header.length, total - offset, kMaxReadChunk});
  std::string data(length, '\0');
  std::ifstream file(path, std::ios::binary);
  file.seekg(offset);
  if (length > 0 && !file.read(data.data(), length)) return transfer_message({offset, 0, 0, kStatusNoFile}, "");
  if (std::uint64_t{offset} + length >= total) report_("sent " + name + ", " + std::to_string(total) + " bytes");
  return transfer_message({offset, length, total, kStatusGood}, "",
                          {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
}

void serve(SoftController& controller, platform::UdpSocket& socket, const std::atomic<bool>& stop) {
  Bytes datagram;
  platform::Ipv4Endpoint peer;
  while (!stop.load()) {
    const platform::ReceiveResult got = socket.receive(datagram, kMaxDatagram, 100, &peer);
    if (got == platform::ReceiveResult::failed) return;
    if (got != platform::ReceiveResult::datagram) continue;
    for (const Bytes& answer : controller.handle(datagram, peer)) socket.send_to(answer, peer);
  }
}

}  // namespace zelta::sender
