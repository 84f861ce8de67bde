// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/control_service.h"

#include "sender/ctl/file_names.h"
#include "sender/protocol/control_message.h"

namespace zelta::sender {

namespace {

// The return after the switch covers values outside the enum.
ControlResult force_result(ForceResult result) {
  switch (result) {
    case ForceResult::ok: return ControlResult::ok;
    case ForceResult::no_program: return ControlResult::no_program;
    case ForceResult::unknown_input: return ControlResult::unknown_input;
    case ForceResult::bad_value: return ControlResult::bad_value;
  }
  return ControlResult::bad_value;
}

// A null target and a target in the no_program state count alike.
bool has_program(const ControlTarget* target) { return target && target->status().state != ProgramState::no_program; }

// Parsing comes first, so an unreadable request is malformed even without a target. A present
// target's own program state is judged by force(), not by has_program. Name and text are escaped
// for the log line.
ControlAnswer answer_force(std::span<const std::uint8_t> request, ControlTarget* target) {
  const std::optional<ForceRequest> force = parse_force_request(request);
  if (!force) return {result_answer(ControlResult::malformed), {}};
  if (!target) return {result_answer(ControlResult::no_program), {}};
  const ForceResult result = target->force(force->name, force->text);
  if (result != ForceResult::ok) return {result_answer(force_result(result)), {}};
  return {result_answer(ControlResult::ok), "forced " + escaped(force->name) + " to " + escaped(force->text)};
}

// The log line records the direction asked for: "started" or "stopped".
ControlAnswer answer_run(std::span<const std::uint8_t> request, ControlTarget* target) {
  const std::optional<bool> running = parse_run_request(request);
  if (!running) return {result_answer(ControlResult::malformed), {}};
  if (!has_program(target)) return {result_answer(ControlResult::no_program), {}};
  target->run(*running);
  return {result_answer(ControlResult::ok), *running ? "started" : "stopped"};
}

}  // namespace

// In every case the request is read before the program is checked, so malformed wins over
// no_program. An unknown command is answered malformed.
ControlAnswer answer_control(std::uint16_t command, std::span<const std::uint8_t> request, ControlTarget* target) {
  switch (command) {
    case kStatusRequest:
      if (!is_status_request(request)) return {result_answer(ControlResult::malformed), {}};
      // Status needs no program: with no target a default ControllerStatus is sent.
      return {status_answer(target ? target->status() : ControllerStatus{}), {}};
    case kValuesRequest: {
      const std::optional<std::vector<std::string>> names = parse_values_request(request);
      if (!names) return {result_answer(ControlResult::malformed), {}};
      if (!has_program(target)) return {result_answer(ControlResult::no_program), {}};
      return {values_answer(target->values(*names)), {}};
    }
    case kPinValuesRequest:
      if (!is_pin_values_request(request)) return {result_answer(ControlResult::malformed), {}};
      if (!has_program(target)) return {result_answer(ControlResult::no_program), {}};
      return {pin_values_answer(target->pin_values()), {}};
    case kForceRequest: return answer_force(request, target);
    case kRunRequest: return answer_run(request, target);
  }
  return {result_answer(ControlResult::malformed), {}};
}

}  // namespace zelta::sender
