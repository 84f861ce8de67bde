// SPDX-License-Identifier: Apache-2.0
// y7ctl --status ADDRESS[:PORT]: asks a controller for its status and prints
// it for a person, who waits about 3 s at most for a controller that is not
// there.
#pragma once

#include <cstdio>
#include <string>

#include "sender/protocol/connection.h"
#include "sender/protocol/controller_status.h"

namespace zelta::sender {

// A request is sent 6 times, 500 ms apart, before the person is told.
constexpr RetryPolicy kStatusRetry{500, 5};
static_assert((kStatusRetry.max_repeats + 1) * kStatusRetry.period_ms <= 3000);

// The status as lines "what:  value" (text from code page 866 to UTF-8, control
// characters as \xNN).
std::string status_text(const ControllerStatus& status);

// Asks the status of the controller at ADDRESS[:PORT] (port 1973 unless
// given) and prints it to `out`; says to `err` what went wrong. Returns 0 when
// printed, 1 when no usable answer came, 2 when the address cannot be used.
int print_controller_status(const std::string& address_text, std::FILE* out, std::FILE* err,
                            RetryPolicy policy = kStatusRetry);

}  // namespace zelta::sender
