// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/answer_request.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "sender/ctl/modbus/register_values.h"
#include "sender/ctl/modbus/request_check.h"
#include "sender/ctl/modbus/tcp_frame.h"

namespace zelta::sender {

namespace {

// The values of the range a request reads or writes; room for the largest.
struct RangeValues {
  std::array<std::uint8_t, MODBUS_MAX_READ_BITS> bits{};
  std::array<std::uint16_t, MODBUS_MAX_READ_REGISTERS> registers{};
};

double published_value(const IoEntry& entry, const PublishedValues& published) {
  const std::vector<double>& values = entry.kind == VariableKind::input    ? published.inputs
                                      : entry.kind == VariableKind::output ? published.outputs
                                                                           : published.temps;
  const auto item = static_cast<std::size_t>(entry.item);
  return item < values.size() ? values[item] : 0;
}

ModbusException read(const ProcessImage& image, const Request& request, RangeValues& range) {
  ModbusException exception = illegal_data_address;
  image.read([&](const ProgramShape* shape, const PublishedValues& published) {
    if (shape == nullptr) return;
    const RequestPlan plan = check_request(request, shape->map);
    exception = plan.exception;
    for (std::size_t i = 0; i < plan.slots.size(); ++i) {
      const IoEntry& entry = shape->map.entries[static_cast<std::size_t>(plan.slots[i].entry)];
      const double value = published_value(entry, published);
      if (reads_bits(request.function)) {
        range.bits[i] = bit_of(value) ? 1 : 0;
      } else {
        range.registers[i] = register_word(entry.type, value, plan.slots[i].word);
      }
    }
  });
  return exception;
}

ModbusException write(ProcessImage& image, const Request& request) {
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
  return image.write_inputs(writes) ? no_exception : illegal_data_address;
}

// One table of a mapping: the request's range, its values in `values`.
template <class Value>
void place(const Request& request, Value* values, int& start, int& count, Value*& table) {
  start = request.address;
  count = request.quantity;
  table = values;
}

// A mapping of just the request's range of its table, so modbus_reply finds
// every address it looks for there. What it stores of a write is not used:
// the image has the values already.
modbus_mapping_t mapping_of(const Request& request, RangeValues& range) {
  modbus_mapping_t mapping{};
  std::uint8_t* bits = range.bits.data();
  std::uint16_t* registers = range.registers.data();
  switch (table_of(request.function)) {
    case IoTable::coil: place(request, bits, mapping.start_bits, mapping.nb_bits, mapping.tab_bits); break;
    case IoTable::discrete_input:
      place(request, bits, mapping.start_input_bits, mapping.nb_input_bits, mapping.tab_input_bits);
      break;
    case IoTable::holding_register:
      place(request, registers, mapping.start_registers, mapping.nb_registers, mapping.tab_registers);
      break;
    case IoTable::input_register:
      place(request, registers, mapping.start_input_registers, mapping.nb_input_registers, mapping.tab_input_registers);
      break;
  }
  return mapping;
}

// libmodbus refuses a request with its function code plus 0x80, which wraps
// for a code of 0x80 or more (the code of an exception, no function): such a
// request is refused under its own code, as with any other.
int refuse(modbus_t* context, std::span<const std::uint8_t> frame, ModbusException exception) {
  std::array<std::uint8_t, kFrameHeader + 1> head;
  std::copy_n(frame.begin(), head.size(), head.begin());
  head[kFrameHeader] &= 0x7F;
  return modbus_reply_exception(context, head.data(), exception);
}

}  // namespace

ReplyContext new_reply_context() {
  // libmodbus's error recovery stays off, so it never closes a client's
  // socket on a failed send: the server drops the client itself.
  return ReplyContext(modbus_new_tcp(nullptr, 0));
}

bool answer_request(modbus_t* context, int socket, ProcessImage& image, bool read_only,
                    std::span<const std::uint8_t> frame) {
  modbus_set_socket(context, socket);
  const DecodedRequest decoded = decode_request(frame.subspan(kFrameHeader), read_only);
  const Request& request = decoded.request;
  RangeValues range;
  ModbusException exception = decoded.exception;
  if (exception == no_exception) {
    exception = is_write(request.function) ? write(image, request) : read(image, request, range);
  }
  if (exception != no_exception) return refuse(context, frame, exception) >= 0;
  modbus_mapping_t mapping = mapping_of(request, range);
  return modbus_reply(context, frame.data(), static_cast<int>(frame.size()), &mapping) >= 0;
}

}  // namespace zelta::sender
