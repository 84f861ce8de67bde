// SPDX-License-Identifier: Apache-2.0
// Handlers that run two neighbouring functions as one operation: where each
// of two functions computes less than handing over from one handler to the
// next costs (an ADD, a MAX), the pair does both with one hand-over.
#pragma once

#include "core/op_pairs.h"
#include "plugins/runa/flat_program.h"
#include "plugins/runa/op_handler_parts.h"
#include "plugins/runa/own_functions.h"

namespace zelta::runa {

// What runa pairs: the calls both engines pair, and its own NOT, which lumo
// reads as an inverted copy instead of calling it.
inline constexpr auto kRunaPairedCodes = kPairedCodes.with(own_functions::kNot);

// The inputs a paired function takes: one for NOT, else two.
constexpr std::uint32_t paired_inputs(std::uint16_t code) { return code == own_functions::kNot ? 1 : 2; }

// Whether the operation may be one of a pair: a paired function on as many
// inputs as it takes that stores into its output cell and at most one target.
bool may_pair(const Op& op);

// The handler that runs `first` and `second`, the operation right after it,
// taking their inputs as `first_sources` and `second_sources` say (each
// relative to its own operation), and then the operation after `second`.
OpHandler pair_handler(const Op& first, const Op& second, const Source* first_sources, const Source* second_sources);

}  // namespace zelta::runa
