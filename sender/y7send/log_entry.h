// SPDX-License-Identifier: Apache-2.0
// The text of one log entry as the dialog shows it.
#pragma once

#include <cstdint>
#include <string>

namespace zelta::sender {

// "[hh:mm:ss] " (local time of day) before the message, whose "\r" are dropped
// and whose line break ends the entry.
std::string log_entry(std::uint32_t time_of_day_ms, const std::string& text);

// The message without its carriage returns, as a script reads it.
std::string without_carriage_returns(const std::string& text);

}  // namespace zelta::sender
