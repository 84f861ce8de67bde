// SPDX-License-Identifier: Apache-2.0
// Two neighbouring calls run by one handler must give what the two calls give
// one after the other, for every pair of paired built-ins and every place
// each of their four arguments is taken from.
#include "plugins/lumo/pair_handlers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/op_pairs.h"
#include "tests/core/builtin_results.h"

namespace zelta::lumo {
namespace {

using testing_support::builtin_of_two;
using testing_support::same_bits;

// These are the codes of ADD and MUL, used here for the two calls p and q.
constexpr std::uint16_t kAdd = 1, kMul = 2;

// This builds a plain move of one value, with no code and no pins. call below builds a two-pin
// plain call of `code` writing into result.
Instruction copy(const double* from, double* to) { return Instruction{false, from, to, 0, 0, Read::kPlain}; }

Instruction call(std::uint16_t code, const double* pins, double* result) {
  return Instruction{true, pins, result, code, 2, Read::kPlain};
}

// Two calls p and q, then the pair under test: a reads `a_sources` and b
// `b_sources`, each from memory or from the one or two calls right before it.
struct PairCase {
  // With these values p = 3 + -2 = 1 and q = -2 * -2 = 4, the numbers the test checks against.
  double memory[2] = {3, -2};
  double p = 0, q = 0, a = 0, b = 0;
  std::array<double, 2> p_pins{}, q_pins{}, a_pins{}, b_pins{};

  // Turns a Source into the address it reads: the last call's result, the result of the call
  // before it, or the given memory value.
  const double* place(Source source, const double* memory_value, const double* last, const double* before) const {
    switch (source) {
      case Source::kLast: return last;
      case Source::kBefore: return before;
      case Source::kMemory: break;
    }
    return memory_value;
  }

  std::vector<Instruction> step(std::uint16_t a_code, std::uint16_t b_code, const Source* a_sources,
                                const Source* b_sources) {
    // The memory slots are given in opposite order for a and b, so a pair reading only memory
    // still gets different arguments for its two calls.
    return {copy(&memory[0], &p_pins[0]),
            copy(&memory[1], &p_pins[1]),
            call(kAdd, p_pins.data(), &p),
            copy(&memory[1], &q_pins[0]),
            copy(&memory[1], &q_pins[1]),
            call(kMul, q_pins.data(), &q),
            copy(place(a_sources[0], &memory[0], &q, &p), &a_pins[0]),
            copy(place(a_sources[1], &memory[1], &q, &p), &a_pins[1]),
            call(a_code, a_pins.data(), &a),
            copy(place(b_sources[0], &memory[1], &a, &q), &b_pins[0]),
            copy(place(b_sources[1], &memory[0], &a, &q), &b_pins[1]),
            call(b_code, b_pins.data(), &b)};
  }
};

TEST(PairHandlers, APairGivesWhatItsTwoCallsGiveInTurnFromEveryPlace) {
  constexpr Source kSources[] = {Source::kMemory, Source::kLast, Source::kBefore};
  for (const std::uint16_t a_code : kPairedCodes.codes) {
    for (const std::uint16_t b_code : kPairedCodes.codes) {
      // 81 = 3^4, with one base-3 digit per argument. For example, s = 46 gives kLast and kBefore
      // for a, then kMemory and kLast for b.
      for (int s = 0; s < 81; ++s) {
        const Source a_sources[] = {kSources[s / 27], kSources[s / 9 % 3]};
        const Source b_sources[] = {kSources[s / 3 % 3], kSources[s % 3]};
        PairCase c;
        const StepProgram program =
            compile_program(c.step(a_code, b_code, a_sources, b_sources), {&c.p, &c.q, &c.a, &c.b});
        // The test requires the twelve instructions to compile into exactly four ops.
        ASSERT_EQ(program.ops.size(), 4u);
        run_program(program, nullptr);
        const double p = 1, q = 4;  // 3 + -2, -2 * -2
        // The expected values come from builtin_of_two, reading from the local p and q, and from
        // the expected a for b. They do not read c's fields.
        const double a = builtin_of_two(a_code, *c.place(a_sources[0], &c.memory[0], &q, &p),
                                        *c.place(a_sources[1], &c.memory[1], &q, &p));
        const double b = builtin_of_two(b_code, *c.place(b_sources[0], &c.memory[1], &a, &q),
                                        *c.place(b_sources[1], &c.memory[0], &a, &q));
        // same_bits compares bit patterns, so a NaN or a signed zero must match exactly too.
        EXPECT_TRUE(same_bits(c.a, a) && same_bits(c.b, b)) << a_code << " then " << b_code << ", sources " << s << ": "
                                                            << c.a << " " << c.b << " for " << a << " " << b;
      }
    }
  }
}

// Only a call of a paired code with two plain reads may pair. Changing the read, the count, the
// code or the kind, one at a time, each makes pairing fail.
TEST(PairHandlers, OnlyCallsOfPairedBuiltinsOnTwoPlainArgumentsPair) {
  double pins[3] = {};
  Op op{};
  op.kind = OpKind::kCall;
  op.code = kAdd;
  op.count = 2;
  op.in[0] = &pins[0];
  op.in[1] = &pins[1];
  EXPECT_TRUE(may_pair(op));
  Op inverted = op;
  inverted.reads[1] = Read::kInvert;
  Op three = op;
  three.count = 3;
  Op not_paired = op;
  not_paired.code = 10;  // DIV
  Op copy_op = op;
  copy_op.kind = OpKind::kCopy;
  for (const Op& other : {inverted, three, not_paired, copy_op}) EXPECT_FALSE(may_pair(other));
}

}  // namespace
}  // namespace zelta::lumo
