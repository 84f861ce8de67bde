// SPDX-License-Identifier: Apache-2.0
// One cycle of a translated scheme.
#pragma once

#include <cstdint>

#include "plugins/runa/flat_program.h"
#include "plugins/runa/program.h"

namespace zelta::runa {

// Runs the flattened program's operations in order. `now_ms` is the time of
// day in milliseconds, on which the timers and CLOCK run.
void run_cycle(FlatProgram& program, Cells& cells, std::uint32_t now_ms);

// Whether a cycle reads `now_ms`: the program or a scheme nested in it holds a
// timer (TP, TON, TOF) or CLOCK. Other programs may be given any time.
bool reads_clock(const Program& program);

}  // namespace zelta::runa
