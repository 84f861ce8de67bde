// SPDX-License-Identifier: Apache-2.0
// What the controller answers to status, values, force, run and pin values
// requests, from the program running behind it; a peer's right to ask is
// checked before.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sender/protocol/controller_status.h"
#include "sender/protocol/datagram.h"

namespace zelta::sender {

struct ControlAnswer {
  Bytes message;
  // A line for the controller's log when the request changed the machine
  // ("forced NAME to TEXT", "stopped", "started"); empty otherwise.
  std::string change;
};

// No target: the status says no program, and every other request is answered
// no_program. A request that cannot be read is answered malformed.
ControlAnswer answer_control(std::uint16_t command, std::span<const std::uint8_t> request, ControlTarget* target);

}  // namespace zelta::sender
