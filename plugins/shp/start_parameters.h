// SPDX-License-Identifier: Apache-2.0
// What a simulator plug-in takes from the parameter text of its start.
#pragma once

#include <string_view>

namespace shp {

// The parameter text that gives the plug-in a simulated clock: it starts at 0
// when a scheme is loaded and advances by the step period at every step, so a
// scheme with timers gives the same values on every run. Any other text keeps
// the real clock.
constexpr std::string_view kSimulatedClock = "simclock";

inline bool wants_simulated_clock(const char* parameters) {
  return parameters != nullptr && parameters == kSimulatedClock;
}

}  // namespace shp
