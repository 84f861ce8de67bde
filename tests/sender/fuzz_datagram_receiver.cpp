// SPDX-License-Identifier: Apache-2.0
// Datagrams of any shape into the receiving side: the header check, the
// reassembly table, the transfer message reader and the soft controller.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sender/ctl/soft_controller.h"
#include "sender/protocol/reassembly.h"
#include "sender/protocol/transfer_message.h"

namespace {

// Files the controller stores land in a folder of this run, emptied after
// each input and removed at exit.
const std::string& folder();

void remove_folder() {
  std::error_code error;
  std::filesystem::remove_all(folder(), error);
}

const std::string& folder() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-ctl-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  // Registered once the path is made, so it runs before the path is destroyed.
  static const bool removed_at_exit = std::atexit(remove_folder) == 0;
  (void)removed_at_exit;
  return path;
}

void empty_folder() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::sender;
  ReassemblyTable table;
  SoftController controller(folder(), [](const std::string&) {});
  TimePoint now{};
  // Each datagram is a two-byte length and that many bytes; the first byte of
  // the length also picks one of four peers, the second moves the clock on by
  // up to 15 s.
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t length = std::min<std::size_t>((data[at] | data[at + 1] << 8) % 1024, size - at - 2);
    const std::uint16_t peer_port = static_cast<std::uint16_t>(1000 + data[at] % 4);
    now += std::chrono::seconds(data[at + 1] >> 4);
    const std::span<const std::uint8_t> datagram(data + at + 2, length);
    at += 2 + length;
    if (std::optional<Message> message = table.accept(datagram, peer_port)) {
      if (message->payload.size() > kMaxMessage) std::abort();
      parse_transfer(message->payload);
      parse_transfer(message->payload, false);
    }
    for (const Bytes& answer : controller.handle(datagram, {0x7F000001, peer_port}, now)) {
      if (answer.size() > kHeaderSize + kFragmentPayload || !parse_header(answer)) std::abort();
    }
    if (controller.held_bytes() > ControllerLimits{}.held_bytes || controller.peers() > ControllerLimits{}.peers) {
      std::abort();
    }
  }
  if (table.waiting() > kReassemblySlots) std::abort();
  empty_folder();
  return 0;
}
