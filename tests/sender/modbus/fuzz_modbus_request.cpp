// SPDX-License-Identifier: Apache-2.0
// Any bytes as a Modbus client's stream against any map: the first byte says
// read-only and how many map entries the next bytes describe (three bytes
// each: table, type and kind; address; item), the rest is cut into frames and
// answered by libmodbus on one end of a socket pair. Every answer read from
// the other end must be one well-formed frame for its request, with the
// exception the check found in it; a write the check lets through may still
// meet an input the program lacks.
#include <sys/socket.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sender/ctl/modbus/answer_request.h"
#include "sender/ctl/modbus/request_check.h"
#include "sender/ctl/modbus/tcp_frame.h"
#include "sender/ctl/modbus/tcp_sockets.h"

namespace {

using namespace zelta::sender;

constexpr int kItems = 4;

const double kValues[kItems] = {1e300, -1.5, std::numeric_limits<double>::quiet_NaN(), 70000};

std::string item_name(VariableKind kind, int item) { return std::string(kind_name(kind)) + std::to_string(item); }

std::vector<ShapeItem> items(VariableKind kind) {
  std::vector<ShapeItem> list;
  for (int item = 0; item < kItems; ++item) list.push_back({item_name(kind, item), "LREAL", IoType::LREAL});
  return list;
}

// The exception the decoding and the check give the request in `frame`.
ModbusException checked(const ProcessImage& image, bool read_only, std::span<const std::uint8_t> frame) {
  const DecodedRequest decoded = decode_request(frame.subspan(kFrameHeader), read_only);
  if (decoded.exception != no_exception) return decoded.exception;
  ModbusException exception = illegal_data_address;
  image.read([&](const ProgramShape* shape, const PublishedValues&) {
    if (shape != nullptr) exception = check_request(decoded.request, shape->map).exception;
  });
  return exception;
}

// The size of the PDU answering a request that was carried out.
std::size_t served_pdu_size(std::span<const std::uint8_t> pdu) {
  if (is_write(pdu[0])) return 5;
  const std::size_t quantity = static_cast<std::size_t>(pdu[3] << 8 | pdu[4]);
  return 2 + (reads_bits(pdu[0]) ? (quantity + 7) / 8 : 2 * quantity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  if (bytes.empty()) return 0;
  const bool read_only = (bytes[0] & 0x80) != 0;
  std::size_t entries = bytes[0] & 0x0F;
  bytes = bytes.subspan(1);
  auto shape = std::make_shared<ProgramShape>();
  shape->inputs = items(VariableKind::input);
  shape->outputs = items(VariableKind::output);
  shape->temps = items(VariableKind::temp);
  for (; entries > 0 && bytes.size() >= 3; --entries, bytes = bytes.subspan(3)) {
    IoEntry entry;
    entry.table = static_cast<IoTable>(bytes[0] & 3);
    entry.type = static_cast<IoType>(bytes[0] >> 2 & 3);
    entry.kind = static_cast<VariableKind>(bytes[0] >> 4 & 1 ? (bytes[0] >> 5 & 1) + 1 : 0);
    entry.width = entry.type == IoType::LREAL ? 2 : 1;
    entry.address = bytes[1];
    entry.item = bytes[2] % (kItems + 1);  // one beyond the items
    entry.name = item_name(entry.kind, entry.item);
    shape->map.entries.push_back(entry);
  }
  PublishedValues values;
  values.inputs.assign(kValues, kValues + kItems);
  values.outputs.assign(kValues, kValues + kItems);
  values.temps.assign(kValues, kValues + kItems);
  ProcessImage image;
  image.install(shape, values);

  const ReplyContext context = new_reply_context();
  int ends[2];
  if (!context || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
  const OwnedFd server_end(ends[0]);
  const OwnedFd client_end(ends[1]);
  std::uint8_t answer[MODBUS_MAX_ADU_LENGTH + 1];
  for (;;) {
    const FrameCut cut = cut_frame(bytes);
    if (cut.state != FrameState::complete) break;
    const auto request = bytes.first(cut.size);
    if (!answer_request(context.get(), server_end.get(), image, read_only, request)) std::abort();
    const ssize_t got = ::recv(client_end.get(), answer, sizeof answer, 0);
    if (got <= 0) std::abort();
    const auto size = static_cast<std::size_t>(got);
    const FrameCut answer_cut = cut_frame(std::span(answer, size));
    if (answer_cut.state != FrameState::complete || answer_cut.size != size) std::abort();
    const std::uint8_t function = request[kFrameHeader];
    if (answer[0] != request[0] || answer[1] != request[1] || answer[6] != request[6]) std::abort();
    const ModbusException exception = checked(image, read_only, request);
    const auto pdu = std::span(answer, size).subspan(kFrameHeader);
    const bool refused = pdu.size() == 2 && pdu[0] == (function | 0x80);
    if (exception != no_exception) {
      if (!refused || pdu[1] != exception) std::abort();
    } else if (refused) {
      if (!is_write(function) || pdu[1] != illegal_data_address) std::abort();
    } else if (pdu[0] != function || pdu.size() != served_pdu_size(request.subspan(kFrameHeader))) {
      std::abort();
    }
    bytes = bytes.subspan(cut.size);
  }
  return 0;
}
