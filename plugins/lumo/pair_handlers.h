// SPDX-License-Identifier: Apache-2.0
// Handlers that run two neighbouring calls as one op: where each of two
// calls computes less than handing over from one handler to the next costs
// (an ADD, a MAX), the pair does its two calls with one hand-over.
#pragma once

#include "plugins/lumo/op_handler_parts.h"
#include "plugins/lumo/step_program.h"

namespace zelta::lumo {

// Whether the op may be one of a pair: a call of a paired built-in on two
// arguments read as they are.
bool may_pair(const Op& op);

// The handler that runs `first` and `second`, the op right after it, taking
// their arguments as `first_sources` and `second_sources` say (each relative
// to its own op), and then the op after `second`.
OpHandler pair_handler(const Op& first, const Op& second, const Source* first_sources, const Source* second_sources);

}  // namespace zelta::lumo
