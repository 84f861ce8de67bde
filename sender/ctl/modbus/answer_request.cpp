#include "sender/ctl/modbus/answer_request.h"

#include <string>
#include <utility>

#include "sender/ctl/modbus/register_values.h"
#include "sender/ctl/modbus/request_check.h"
#include "sender/ctl/modbus/tcp_frame.h"

namespace zelta::sender {

namespace {

double published_value(const IoEntry& entry, const PublishedValues& published) {
  const std::vector<double>& values = entry.kind == VariableKind::input    ? published.inputs
                                      : entry.kind == VariableKind::output ? published.outputs
                                                                           : published.temps;
  const auto item = static_cast<std::size_t>(entry.item);
  return item < values.size() ? values[item] : 0;
}

ModbusException read(const ProcessImage& image, const Request& request, std::vector<std::uint8_t>& pdu) {
  ModbusException exception = illegal_data_address;
  std::vector<std::uint16_t> values;
  image.read([&](const ProgramShape* shape, const PublishedValues& published) {
    if (shape == nullptr) return;
    const RequestPlan plan = check_request(request, shape->map);
    exception = plan.exception;
    for (const Slot& slot : plan.slots) {
      const IoEntry& entry = shape->map.entries[static_cast<std::size_t>(slot.entry)];
      const double value = published_value(entry, published);
      values.push_back(reads_bits(request.function) ? bit_of(value) : register_word(entry.type, value, slot.word));
    }
  });
  if (exception == no_exception) read_answer(request, values, pdu);
  return exception;
}

ModbusException write(ProcessImage& image, const Request& request, std::vector<std::uint8_t>& pdu) {
  ModbusException exception = illegal_data_address;
  std::vector<std::pair<std::string, double>> writes;
  image.read([&](const ProgramShape* shape, const PublishedValues&) {
    if (shape == nullptr) return;
    const RequestPlan plan = check_request(request, shape->map);
    exception = plan.exception;
    for (const InputWrite& write : plan.writes) {
      writes.emplace_back(shape->map.entries[static_cast<std::size_t>(write.entry)].name, write.value);
    }
  });
  if (exception != no_exception) return exception;
  // One request, one cycle: its inputs are written together.
  if (!image.write_inputs(writes)) return illegal_data_address;
  write_answer(request, pdu);
  return no_exception;
}

}  // namespace

void answer_request(ProcessImage& image, bool read_only, std::span<const std::uint8_t> frame,
                    std::vector<std::uint8_t>& answer) {
  const auto pdu_bytes = frame.subspan(kFrameHeader);
  const DecodedRequest decoded = decode_request(pdu_bytes, read_only);
  std::vector<std::uint8_t> pdu;
  ModbusException exception = decoded.exception;
  if (exception == no_exception) {
    exception = is_write(decoded.request.function) ? write(image, decoded.request, pdu)
                                                   : read(image, decoded.request, pdu);
  }
  if (exception != no_exception) exception_answer(pdu_bytes[0], exception, pdu);
  answer_frame(frame, pdu, answer);
}

}  // namespace zelta::sender
