// SPDX-License-Identifier: Apache-2.0
// The clocks the simulators run on.
#pragma once

#include <cstdint>

namespace zelta::platform {

// Milliseconds since the program (or the plug-in that links this) was loaded.
double process_clock_ms();

// Milliseconds since local midnight, 0 .. 86399999.
std::uint32_t time_of_day_ms();

}  // namespace zelta::platform
