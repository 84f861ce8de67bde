// SPDX-License-Identifier: Apache-2.0
// The code that runs each operation of a flat program. Each handler ends by
// running the next operation as a tail call, which the compiler turns into a
// jump of the handler's own: the processor learns the order of a program's
// operations from them as it would from one unrolled piece of code.
#pragma once

#include "plugins/runa/flat_program.h"

namespace zelta::runa {

// Gives every operation of the program its handler: for a function of one
// to three inputs one made for its code and input count, the function built
// in, that takes the results of the two functions right before it as they
// hand them on (and no longer stores into the input cells it takes them for);
// else one that calls the function through its pointer; for copies between
// two types that are common, one made for them.
void choose_handlers(FlatProgram& program);

}  // namespace zelta::runa
