// Any bytes as a Modbus client's stream against any map: the first byte says
// read-only and how many map entries the next bytes describe (three bytes
// each: table, type and kind; address; item), the rest is cut into frames and
// answered. Every answer must be one well-formed frame for its request.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sender/ctl/modbus/answer_request.h"
#include "sender/ctl/modbus/tcp_frame.h"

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

  std::vector<std::uint8_t> answer;
  for (;;) {
    const FrameCut cut = cut_frame(bytes);
    if (cut.state != FrameState::complete) break;
    const auto request = bytes.first(cut.size);
    answer_request(image, read_only, request, answer);
    const FrameCut answer_cut = cut_frame(answer);
    if (answer_cut.state != FrameState::complete || answer_cut.size != answer.size()) std::abort();
    const std::uint8_t function = request[kFrameHeader];
    if (answer[0] != request[0] || answer[1] != request[1] || answer[6] != request[6] ||
        (answer[kFrameHeader] != function && answer[kFrameHeader] != (function | 0x80))) {
      std::abort();
    }
    bytes = bytes.subspan(cut.size);
  }
  return 0;
}
