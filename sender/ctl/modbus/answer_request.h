// SPDX-License-Identifier: Apache-2.0
// The answer to one request frame: decoded, checked against the running
// program's map and carried out with one look at the process image (a read
// never mixes two cycles, a write's inputs all reach the same cycle), then
// sent by libmodbus: modbus_reply from a mapping that holds just the range
// requested, or modbus_reply_exception for a refusal.
//
// While no program runs there is no map, and every request of a function
// served gets ILLEGAL DATA ADDRESS. A write is carried out before it is
// answered, with the values the check decoded, so that no client hears of a
// write that did not happen: when the program is replaced between the check
// and the write and the new one lacks an input the request covers, nothing
// is written and the client gets ILLEGAL DATA ADDRESS.
#pragma once

#include <modbus/modbus.h>

#include <cstdint>
#include <memory>
#include <span>

#include "sender/ctl/process_image.h"

namespace zelta::sender {

struct ReplyContextFree {
  void operator()(modbus_t* context) const { modbus_free(context); }
};
// A libmodbus TCP context that only answers: it owns no socket, each answer
// goes to the one answer_request gives it.
using ReplyContext = std::unique_ptr<modbus_t, ReplyContextFree>;

// Null, with errno set, when libmodbus cannot make one.
ReplyContext new_reply_context();

// Answers `frame` (complete, as cut_frame found it) on `socket`. False when
// the answer did not go out whole, with errno as libmodbus left it: EAGAIN
// when the socket had no room, EMBBADDATA when only some of it went out.
bool answer_request(modbus_t* context, int socket, ProcessImage& image, bool read_only,
                    std::span<const std::uint8_t> frame);

}  // namespace zelta::sender
