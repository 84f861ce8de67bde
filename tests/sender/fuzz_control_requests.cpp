// SPDX-License-Identifier: Apache-2.0
// Status and control requests of any shape into the controller's side: the
// request readers and what the controller answers from a program behind it,
// which the client's readers must always take back.
#include <cstdint>
#include <cstdlib>

#include "sender/ctl/control_service.h"
#include "sender/protocol/control_message.h"
#include "sender/protocol/transfer_message.h"
#include "tests/sender/fake_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::sender;
  if (size < 1) return 0;
  // The first byte picks the request and whether a program runs behind it.
  const auto command = static_cast<std::uint16_t>(kStatusRequest + data[0] % 5);
  const bool with_target = (data[0] / 5) % 2;
  const std::span<const std::uint8_t> request(data + 1, size - 1);
  is_status_request(request);
  parse_values_request(request);
  parse_force_request(request);
  parse_run_request(request);
  is_pin_values_request(request);
  zelta::testing_support::FakeTarget target;
  const ControlAnswer answer = answer_control(command, request, with_target ? &target : nullptr);
  if (answer.message.size() > kMaxMessage || is_busy_answer(answer.message)) std::abort();
  switch (command) {
    case kStatusRequest:
      if (!parse_status_answer(answer.message)) std::abort();
      break;
    case kValuesRequest:
      if (!parse_values_answer(answer.message)) std::abort();
      break;
    case kPinValuesRequest:
      if (!parse_pin_values_answer(answer.message)) std::abort();
      break;
    default:
      if (!parse_result_answer(answer.message)) std::abort();
  }
  return 0;
}
