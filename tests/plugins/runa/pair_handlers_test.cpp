// SPDX-License-Identifier: Apache-2.0
// Two neighbouring functions run by one handler must give what the two give
// one after the other, for every pair of paired functions, every place each
// of their inputs is taken from, and with or without a reader further
// on that takes their results from its cells.
#include "plugins/runa/pair_handlers.h"

#include <gtest/gtest.h>

#include "core/op_pairs.h"
#include "plugins/runa/cycle.h"
#include "tests/core/builtin_results.h"

namespace zelta::runa {
namespace {

using testing_support::builtin_of_two;
using testing_support::same_bits;

constexpr std::uint16_t kAdd = 1, kMul = 2;

CellRef input_of(const FunctionObject& function, std::uint32_t pin) {
  return {ValueType::kLreal, function.first_input + pin};
}
CellRef output_of(const FunctionObject& function) { return {ValueType::kLreal, function.output}; }

// Functions p and q, then the pair a and b, each in a level of its own, and
// with `far_readers` two fillers and a reader of each of a and b.
struct PairCase {
  Cells cells;
  FunctionObject p = make_function(kAdd, 2, cells), q = make_function(kMul, 2, cells);
  FunctionObject a, b, a_reader, b_reader;
  Program program;

  PairCase(std::uint16_t a_code, std::uint16_t b_code, const Source* a_sources, const Source* b_sources,
           bool far_readers)
      : a(make_function(a_code, paired_inputs(a_code), cells)), b(make_function(b_code, paired_inputs(b_code), cells)) {
    cells.store(input_of(p, 0), 3);
    cells.store(input_of(p, 1), -2);
    cells.store(input_of(q, 0), -2);
    cells.store(input_of(q, 1), -2);
    program.levels.resize(5);
    program.levels[0].functions = {p};
    program.levels[1].functions = {q};
    program.levels[2].functions = {a};
    program.levels[3].functions = {b};
    feed(a, a_sources, p, 0, q, 1, {3, -2});
    feed(b, b_sources, q, 1, a, 2, {-2, 3});
    if (far_readers) {
      a_reader = make_function(kAdd, 1, cells);
      b_reader = make_function(kAdd, 1, cells);
      program.levels[4].functions = {make_function(kAdd, 1, cells), make_function(kAdd, 1, cells), a_reader, b_reader};
      add_copy(program.levels[2].copies, output_of(a), input_of(a_reader, 0), false);
      add_copy(program.levels[3].copies, output_of(b), input_of(b_reader, 0), false);
    }
  }

  // The inputs of `reader`: a constant in its cell, or copied after the
  // level of the function right before it or of the one before that.
  void feed(const FunctionObject& reader, const Source* sources, const FunctionObject& before, int before_level,
            const FunctionObject& last, int last_level, std::array<double, 2> constants) {
    for (std::uint32_t pin = 0; pin < reader.input_count; ++pin) {
      switch (sources[pin]) {
        case Source::kLast:
          add_copy(program.levels[last_level].copies, output_of(last), input_of(reader, pin), false);
          break;
        case Source::kBefore:
          add_copy(program.levels[before_level].copies, output_of(before), input_of(reader, pin), false);
          break;
        case Source::kCell: cells.store(input_of(reader, pin), constants[pin]); break;
      }
    }
  }
};

double place(Source source, double constant, double last, double before) {
  return source == Source::kLast ? last : source == Source::kBefore ? before : constant;
}

// What runa computes: its own NOT, the catalogue's others.
double runa_result(std::uint16_t code, double x0, double x1) {
  if (paired_inputs(code) == 1) return own_function(code, 1)(&x0, 1, 0);
  return builtin_of_two(code, x0, x1);
}

TEST(RunaPairs, APairGivesWhatItsTwoFunctionsGiveInTurnFromEveryPlace) {
  constexpr Source kSources[] = {Source::kCell, Source::kLast, Source::kBefore};
  for (const std::uint16_t a_code : kRunaPairedCodes.codes) {
    for (const std::uint16_t b_code : kRunaPairedCodes.codes) {
      for (int s = 0; s < 81; ++s) {
        const Source a_sources[] = {kSources[s / 27], kSources[s / 9 % 3]};
        const Source b_sources[] = {kSources[s / 3 % 3], kSources[s % 3]};
        const double p = 1, q = 4;  // 3 + -2, -2 * -2
        const double a = runa_result(a_code, place(a_sources[0], 3, q, p), place(a_sources[1], -2, q, p));
        const double b = runa_result(b_code, place(b_sources[0], -2, a, q), place(b_sources[1], 3, a, q));
        for (const bool far_readers : {false, true}) {
          PairCase c(a_code, b_code, a_sources, b_sources, far_readers);
          FlatProgram flat = flatten(c.program);
          run_cycle(flat, c.cells, 0);
          const double seen_a = c.cells.read(output_of(c.a)), seen_b = c.cells.read(output_of(c.b));
          EXPECT_TRUE(same_bits(seen_a, a) && same_bits(seen_b, b))
              << a_code << " then " << b_code << ", sources " << s << (far_readers ? " with readers" : "") << ": "
              << seen_a << " " << seen_b << " for " << a << " " << b;
          if (far_readers) {
            EXPECT_TRUE(same_bits(c.cells.read(output_of(c.a_reader)), a + 0.0));
            EXPECT_TRUE(same_bits(c.cells.read(output_of(c.b_reader)), b + 0.0));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zelta::runa
