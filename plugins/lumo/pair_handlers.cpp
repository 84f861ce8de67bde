// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/pair_handlers.h"

#include <utility>

#include "core/op_pairs.h"

namespace zelta::lumo {

namespace {

template <std::uint16_t Code, std::size_t Place0, std::size_t Place1>
inline double pair_call(const Op* op, ClockMs clock_ms, double last, double before) {
  return call_with<kBuiltinFunctions[Code], Pin<Read::kPlain, static_cast<Source>(Place0)>,
                   Pin<Read::kPlain, static_cast<Source>(Place1)>>(op, clock_ms, last, before,
                                                                   std::make_index_sequence<2>{});
}

// The first call hands its result on to the second as the last value. The
// next op's handler is read between the two stores: read before both, as
// store_and_run_next would have it, the pairs ran slower.
template <PairShape Shape>
void pair(const Op* op, ClockMs clock_ms, double last, double before) {
  const double a = pair_call<Shape.first_code, Shape.places[0], Shape.places[1]>(op, clock_ms, last, before);
  *op->out = a;
  ++op;
  const double b = pair_call<Shape.second_code, Shape.places[2], Shape.places[3]>(op, clock_ms, a, last);
  store_and_run_next(op, next_handler(op), clock_ms, b, a);
}

template <PairShape Shape>
struct Made {
  static constexpr OpHandler handler = pair<Shape>;
};

constexpr auto kPairs = pair_table<kPairedCodes, OpHandler, Made>();

}  // namespace

bool may_pair(const Op& op) {
  return op.kind == OpKind::kCall && op.count == 2 && op.reads[0] == Read::kPlain && op.reads[1] == Read::kPlain &&
         kPairedCodes.index(op.code) >= 0;
}

OpHandler pair_handler(const Op& first, const Op& second, const Source* first_sources, const Source* second_sources) {
  return kPairs[kPairedCodes.entry(first.code, second.code, first_sources, second_sources)];
}

}  // namespace zelta::lumo
