// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/request_check.h"

#include <algorithm>
#include <span>

#include "sender/ctl/modbus/register_values.h"

namespace zelta::sender {

namespace {

// A refused plan carries only the exception; its slots and writes are empty.
RequestPlan refused(ModbusException exception) { return {exception, {}, {}}; }

// The values a write gives the variables it covers, once every address is
// known to be theirs.
RequestPlan planned_writes(const Request& request, const IoMap& map, const std::vector<int>& covered) {
  RequestPlan plan;
  for (const int index : covered) {
    const IoEntry& entry = map.entries[static_cast<std::size_t>(index)];
    // check_request only puts entries that lie wholly inside the request into `covered`, so this
    // subspan stays in bounds. For a write at 100 of quantity 4, an LREAL entry at 102 takes
    // values[2] and values[3].
    const auto words =
        std::span(request.values).subspan(entry.address - request.address, static_cast<std::size_t>(entry.width));
    const auto value = value_of_registers(entry.type, words);
    // One bad value refuses the whole write, so no input of the request is written.
    if (!value) return refused(illegal_data_value);
    plan.writes.push_back({index, *value});
  }
  return plan;
}

}  // namespace

IoTable table_of(std::uint8_t function) {
  switch (function) {
    case read_discrete_inputs: return IoTable::discrete_input;
    case read_holding_registers:
    case write_single_register:
    case write_multiple_registers: return IoTable::holding_register;
    case read_input_registers: return IoTable::input_register;
    // read_coils and both coil writes end up here, as does any other code; decode_request has
    // already refused codes it does not serve.
    default: return IoTable::coil;
  }
}

RequestPlan check_request(const Request& request, const IoMap& map) {
  // The range is computed in long, so first + quantity past 65535 does not wrap. Addresses that no
  // entry reaches keep slot entry -1 and are refused below.
  const long first = request.address;
  const long end = first + request.quantity;
  const bool write = is_write(request.function);
  if (write && request.values.size() != request.quantity) return refused(illegal_data_value);
  const IoTable table = table_of(request.function);
  RequestPlan plan;
  // Each slot starts with entry -1; the loop at the end refuses any address that no entry filled.
  plan.slots.resize(request.quantity);
  std::vector<int> covered;
  for (std::size_t i = 0; i < map.entries.size(); ++i) {
    const IoEntry& entry = map.entries[i];
    const long entry_end = entry.address + entry.width;
    // Half-open overlap test. An entry at 10 of width 2 ends at 12, so a request for 12..14 skips
    // it.
    if (entry.table != table || entry_end <= first || entry.address >= end) continue;
    // A write must cover each entry it touches whole. A read may take part of an entry: reading
    // only 11 from an entry at 10 of width 2 fills slot {i, 1}.
    if (write && (entry.address < first || entry_end > end)) return refused(illegal_data_address);
    for (long address = std::max<long>(entry.address, first); address < std::min(entry_end, end); ++address) {
      plan.slots[static_cast<std::size_t>(address - first)] = {static_cast<int>(i),
                                                               static_cast<int>(address - entry.address)};
    }
    if (write) covered.push_back(static_cast<int>(i));
  }
  for (const Slot& slot : plan.slots) {
    if (slot.entry < 0) return refused(illegal_data_address);
  }
  // For a write, planned_writes builds a new plan, so only `writes` is returned and the slots
  // filled above are dropped.
  return write ? planned_writes(request, map, covered) : plan;
}

}  // namespace zelta::sender
