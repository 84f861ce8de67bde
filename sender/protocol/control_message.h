// SPDX-License-Identifier: Apache-2.0
// The controller's status and control requests, beside the file transfer:
// status, item values, forcing an input, stopping and starting, and the values
// of the blocks' output pins. Requests and
// answers are whole messages of the datagram layer, little-endian, with text
// as code page 866 bytes each ended by a NUL. Every answer opens with the same
// 8-byte head: a result code, an item count and the answer's own length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sender/protocol/controller_status.h"
#include "sender/protocol/datagram.h"

namespace zelta::sender {

constexpr std::uint16_t kStatusRequest = 16;
constexpr std::uint16_t kValuesRequest = 17;
constexpr std::uint16_t kForceRequest = 18;
constexpr std::uint16_t kRunRequest = 19;
constexpr std::uint16_t kPinValuesRequest = 20;

bool is_control_command(std::uint16_t command);
// Force and run change what the machine does; status and values (of items
// and of pins) only look.
bool changes_controller(std::uint16_t command);

enum class ControlResult : std::uint16_t {
  ok = 0,
  no_program = 1,
  unknown_input = 2,
  bad_value = 3,
  refused = 4,    // the peer may not do this, or sent two requests under one number
  malformed = 5,  // the request could not be read
  truncated = 6,  // values, pin values: only the items or blocks that fit in kMaxMessage bytes
};

constexpr std::size_t kControlHeadSize = 8;
// A status text (program name, last error) is cut to this many bytes, so a
// status answer always fits in one message.
constexpr std::size_t kLongestStatusText = 2048;

// Requests, client side. The names of a values request must fit in
// kMaxMessage bytes together; no names asks for every item.
Bytes values_request(const std::vector<std::string>& names);
Bytes force_request(const std::string& name, const std::string& text);
Bytes run_request(bool running);
Bytes pin_values_request();

// Requests, controller side: nothing when the message is not one.
bool is_status_request(std::span<const std::uint8_t> message);
std::optional<std::vector<std::string>> parse_values_request(std::span<const std::uint8_t> message);
struct ForceRequest {
  std::string name;
  std::string text;
};
std::optional<ForceRequest> parse_force_request(std::span<const std::uint8_t> message);
std::optional<bool> parse_run_request(std::span<const std::uint8_t> message);
bool is_pin_values_request(std::span<const std::uint8_t> message);

// Answers, controller side. Text is written up to its first NUL.
Bytes status_answer(const ControllerStatus& status);
// As many whole items as fit in kMaxMessage bytes, in order; with fewer than
// all, the result is `truncated` instead of ok.
Bytes values_answer(const std::vector<ItemValue>& items);
// As many whole blocks as fit in kMaxMessage bytes, in order; with fewer than
// all, the result is `truncated` instead of ok.
Bytes pin_values_answer(const std::vector<std::vector<PinValue>>& blocks);
// An answer of the head alone: every refusal, and the answers to force and run.
Bytes result_answer(ControlResult result);

// Answers, client side: nothing when the message is not one. A result other
// than ok (or truncated, for values and pin values) comes with no status or items.
struct StatusAnswer {
  ControlResult result = ControlResult::ok;
  ControllerStatus status;
};
std::optional<StatusAnswer> parse_status_answer(std::span<const std::uint8_t> message);
struct ValuesAnswer {
  ControlResult result = ControlResult::ok;
  std::vector<ItemValue> items;
};
std::optional<ValuesAnswer> parse_values_answer(std::span<const std::uint8_t> message);
struct PinValuesAnswer {
  ControlResult result = ControlResult::ok;
  std::vector<std::vector<PinValue>> blocks;
};
std::optional<PinValuesAnswer> parse_pin_values_answer(std::span<const std::uint8_t> message);
std::optional<ControlResult> parse_result_answer(std::span<const std::uint8_t> message);

// The result in words, for people and logs.
std::string result_text(ControlResult result);

}  // namespace zelta::sender
