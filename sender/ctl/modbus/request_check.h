// SPDX-License-Identifier: Apache-2.0
// A decoded request against the running program's map: which variable word
// each address reads, or which inputs a write sets to what.
#pragma once

#include <vector>

#include "sender/ctl/io_map.h"
#include "sender/ctl/modbus/request_pdu.h"

namespace zelta::sender {

// Word `word` of map entry `entry` (an index in IoMap::entries).
struct Slot {
  int entry = -1;
  int word = 0;
};

struct InputWrite {
  int entry = 0;
  double value = 0;  // in the units ProcessImage keeps
};

struct RequestPlan {
  ModbusException exception = no_exception;
  std::vector<Slot> slots;         // a read: one per address requested
  std::vector<InputWrite> writes;  // a write: one per variable it covers
};

// The table a function served reads or writes.
IoTable table_of(std::uint8_t function);

// ILLEGAL DATA ADDRESS when any address of the range is in no variable (maps
// may have gaps) or lies beyond 65535, and for a write that covers one
// register of an LREAL pair only (a read of half a pair is served);
// ILLEGAL DATA VALUE for an LREAL written as NaN or infinity, and for a
// write whose values do not match its quantity.
RequestPlan check_request(const Request& request, const IoMap& map);

}  // namespace zelta::sender
