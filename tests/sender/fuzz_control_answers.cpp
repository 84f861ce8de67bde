// SPDX-License-Identifier: Apache-2.0
// A controller's answers to status and control requests, of any shape, into
// the client's readers: whatever they take must be what the controller's own
// writers would have sent for it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sender/protocol/control_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::sender;
  const std::span<const std::uint8_t> message(data, size);
  const auto same = [&](const Bytes& written) {
    return std::equal(message.begin(), message.end(), written.begin(), written.end());
  };
  if (const std::optional<StatusAnswer> answer = parse_status_answer(message)) {
    const bool short_texts =
        answer->status.program.size() <= kLongestStatusText && answer->status.last_error.size() <= kLongestStatusText;
    if (answer->result == ControlResult::ok ? short_texts && !same(status_answer(answer->status))
                                            : !same(result_answer(answer->result))) {
      std::abort();
    }
  }
  if (const std::optional<ValuesAnswer> answer = parse_values_answer(message)) {
    if (answer->result == ControlResult::ok && size <= kMaxMessage && !same(values_answer(answer->items))) std::abort();
  }
  if (const std::optional<PinValuesAnswer> answer = parse_pin_values_answer(message)) {
    if (answer->result == ControlResult::ok && size <= kMaxMessage && !same(pin_values_answer(answer->blocks))) {
      std::abort();
    }
  }
  if (const std::optional<ControlResult> result = parse_result_answer(message)) {
    if (!same(result_answer(*result))) std::abort();
  }
  return 0;
}
