// SPDX-License-Identifier: Apache-2.0
// Handlers that run two neighbouring functions as one operation: where each
// of two functions computes less than handing over from one handler to the
// next costs (an ADD, a MAX), the pair does both with one hand-over.
#pragma once

#include "plugins/runa/flat_program.h"
#include "plugins/runa/op_handler_parts.h"

namespace zelta::runa {

// Whether the operation may be one of a pair: a paired built-in on two
// inputs that stores into its output cell and at most one target.
bool may_pair(const Op& op);

// The handler that runs `first` and `second`, the operation right after it,
// taking their inputs as `first_sources` and `second_sources` say (each
// relative to its own operation), and then the operation after `second`.
OpHandler pair_handler(const Op& first, const Op& second, const Source* first_sources, const Source* second_sources);

}  // namespace zelta::runa
