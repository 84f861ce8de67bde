// SPDX-License-Identifier: Apache-2.0
// Compiling a step's instructions on hand-made programs: folding copies into
// calls must not change what a call reads.
#include "plugins/lumo/step_program.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelta::lumo {
namespace {

constexpr std::uint16_t kAdd = 1, kSub = 8, kGt = 14, kSel = 37, kMax = 6, kNot = 31;

Instruction copy(const double* from, double* to, Read read = Read::kPlain) {
  return Instruction{false, from, to, 0, 0, read};
}

Instruction call(std::uint16_t code, const double* pins, std::uint32_t count, double* result) {
  return Instruction{true, pins, result, code, count, Read::kPlain};
}

// Ops and copies at the end of the step.
std::size_t work(const StepProgram& program) { return program.ops.size() + program.item_copies.size(); }

// Compiles and runs one step; the work left.
std::size_t run_once(const std::vector<Instruction>& instructions, const double* observed) {
  const StepProgram program = compile_program(instructions, {observed});
  run_program(program, nullptr);
  return work(program);
}

// a and b feed the pins of a SUB through copies; `between` may overwrite a
// after its copy; the second copy reads as given.
TEST(StepProgram, CallsReadTheValuesTheirPinsWouldHoldAtTheCall) {
  struct Case {
    bool overwrite_a_between;
    Read second_read;
    std::size_t ops_left;
    double result;
  } cases[] = {
      {false, Read::kPlain, 1, 7},    // both copies folded: SUB(a, b)
      {true, Read::kPlain, 3, 7},     // a changes after its copy: that copy stays
      {false, Read::kToBool, 1, 11},  // SUB(a, -1)
      {false, Read::kInvert, 1, 10},  // SUB(a, 0)
  };
  for (const Case& c : cases) {
    double a = 10, b = 3, other = 100, pins[2] = {0, 0}, result = 0;
    std::vector<Instruction> step = {copy(&a, &pins[0]), copy(&b, &pins[1], c.second_read)};
    if (c.overwrite_a_between) step.push_back(copy(&other, &a));
    step.push_back(call(kSub, pins, 2, &result));
    EXPECT_EQ(run_once(step, &result), c.ops_left);
    EXPECT_EQ(result, c.result) << c.ops_left;
  }
}

double read_as(Read read, double x) {
  switch (read) {
    case Read::kInvert: return x == 0 ? -1 : 0;
    case Read::kToBool: return x != 0 ? -1 : 0;
    case Read::kPlain: break;
  }
  return x;
}

TEST(StepProgram, AChainOfCopiesReadsItsSourceOnceInEveryCombinationOfReads) {
  const Read all[] = {Read::kPlain, Read::kInvert, Read::kToBool};
  for (const double source : {0.0, 2.0, -1.0}) {
    for (const Read first : all) {
      for (const Read second : all) {
        // source -> middle -> last; only the last is an item.
        double s = source, middle = 0, last = 0;
        const std::vector<Instruction> step = {copy(&s, &middle, first), copy(&middle, &last, second)};
        EXPECT_EQ(run_once(step, &last), 1u);
        EXPECT_EQ(last, read_as(second, read_as(first, source)));
        // An item in the middle keeps its copy.
        const StepProgram both = compile_program(step, {&middle, &last});
        run_program(both, nullptr);
        EXPECT_EQ(work(both), 2u);
        EXPECT_EQ(middle, read_as(first, source));
        EXPECT_EQ(last, read_as(second, read_as(first, source)));
      }
    }
  }
}

// NOT gives -1 for 0 and 0 for anything else, NaN included: its reader reads
// its input through a negation circle instead, and NOT costs nothing unless
// a host watches its result.
TEST(StepProgram, ANotIsReadAsItsInputInverted) {
  const Read all[] = {Read::kPlain, Read::kInvert, Read::kToBool};
  for (const double source : {0.0, 2.0, -1.0, std::nan("")}) {
    for (const Read read : all) {
      double s = source, not_pin = 0, inverted = 0, sub_pins[2] = {0, 0}, zero = 0, result = 0;
      const std::vector<Instruction> step = {copy(&s, &not_pin), call(kNot, &not_pin, 1, &inverted),
                                             copy(&inverted, &sub_pins[0], read), copy(&zero, &sub_pins[1]),
                                             call(kSub, sub_pins, 2, &result)};
      const double expected_not = source == 0 ? -1 : 0;
      EXPECT_EQ(run_once(step, &result), 1u);
      EXPECT_EQ(result, read_as(read, expected_not)) << source;
      const StepProgram watched = compile_program(step, {&inverted, &result});
      inverted = result = 7;
      run_program(watched, nullptr);
      EXPECT_EQ(inverted, expected_not) << source;
      EXPECT_EQ(result, read_as(read, expected_not)) << source;
    }
  }
}

// A blinker: a temp variable set from NOT of itself, and an output reading
// the temp variable after that.
TEST(StepProgram, ANotOfItsOwnResultTogglesAndItsReadersSeeTheNewValue) {
  double state = 0, not_pin = 0, not_result = 0, lamp = 0;
  const StepProgram program = compile_program(
      {copy(&state, &not_pin), call(kNot, &not_pin, 1, &not_result), copy(&not_result, &state), copy(&state, &lamp)},
      {&state, &lamp});
  for (const double expected : {-1.0, 0.0, -1.0}) {
    run_program(program, nullptr);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(lamp, expected);
  }
}

TEST(StepProgram, WhatNoItemNeedsIsLeftOut) {
  // SUB(a, b) is read by nothing that is kept.
  double a = 5, b = 1, pins[2] = {0, 0}, result = 0, unread = 0, item = 0;
  const StepProgram program = compile_program(
      {copy(&a, &pins[0]), copy(&b, &pins[1]), call(kSub, pins, 2, &result), copy(&result, &unread), copy(&b, &item)},
      {&item});
  run_program(program, nullptr);
  EXPECT_EQ(work(program), 1u);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(result, 0);
}

TEST(StepProgram, ItemCopiesAtTheEndOfTheStepGiveWhatTheyGaveInPlace) {
  // `first` stays in place (its source changes later in the step), and so
  // does `read_item` (a later copy reads it); `second` and `reader` go to
  // the end.
  double in = 1, other = 5, first = 0, second = 0, read_item = 0, reader = 0;
  const StepProgram program = compile_program({copy(&in, &first), copy(&in, &read_item), copy(&other, &in),
                                               copy(&in, &second), copy(&read_item, &reader, Read::kInvert)},
                                              {&first, &second, &read_item, &reader, &in, &other});
  EXPECT_EQ(program.item_copies.size(), 2u);
  run_program(program, nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(read_item, 1);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(reader, 0);
}

TEST(StepProgram, AFeedbackPinKeepsLastStepsValue) {
  // ADD(in, fed back) where the fed-back pin is written after the call, and
  // the sum copied to an output.
  double in = 1, pins[2] = {0, 0}, sum = 0, out = 0;
  const StepProgram program =
      compile_program({copy(&in, &pins[0]), call(kAdd, pins, 2, &sum), copy(&sum, &pins[1]), copy(&sum, &out)}, {&out});
  const double expected[] = {1, 2, 3, 4};
  for (const double value : expected) {
    run_program(program, nullptr);
    EXPECT_EQ(out, value);
  }
}

TEST(StepProgram, BoolReadsOfComparisonsAreLeftAsTheyAre) {
  // GT gives -1 or 0; reading it as BOOL gives the same, NaN included on the
  // other side of the comparison.
  double x[2] = {5, 2}, gt_pins[2] = {0, 0}, flag = 0;
  double sel_pins[3] = {0, 0, 0}, low = 7, high = 9, chosen = 0;
  const StepProgram program =
      compile_program({copy(&x[0], &gt_pins[0]), copy(&x[1], &gt_pins[1]), call(kGt, gt_pins, 2, &flag),
                       copy(&flag, &sel_pins[0], Read::kToBool), copy(&low, &sel_pins[1]), copy(&high, &sel_pins[2]),
                       call(kSel, sel_pins, 3, &chosen)},
                      {&chosen});
  ASSERT_EQ(program.ops.size(), 2u);
  run_program(program, nullptr);
  EXPECT_EQ(chosen, 9);
  x[0] = std::nan("");
  run_program(program, nullptr);
  EXPECT_EQ(chosen, 7);
}

TEST(StepProgram, WideCallsReadEachArgumentItsOwnWay) {
  // MAX of five: one inverted, one read as BOOL, one left in its pin.
  double v[4] = {-4, 0, 3, 0.5}, pins[5] = {0, 0, 0, 0, -8}, result = 0;
  const StepProgram program =
      compile_program({copy(&v[0], &pins[0]), copy(&v[1], &pins[1], Read::kInvert),
                       copy(&v[2], &pins[2], Read::kToBool), copy(&v[3], &pins[3]), call(kMax, pins, 5, &result)},
                      {&result});
  ASSERT_EQ(program.ops.size(), 1u);
  run_program(program, nullptr);
  EXPECT_EQ(result, 0.5);
  v[3] = -20;
  run_program(program, nullptr);
  EXPECT_EQ(result, -1);  // the inverted 0
}

TEST(StepProgram, ACallWithoutAFunctionMakesTheProgramIncomplete) {
  double pins[2] = {5, 1}, result = 0;
  const struct {
    std::uint16_t code;
    std::uint32_t count;
  } cases[] = {{9, 2}, {46, 2}, {kAdd, 0}};
  for (const auto& c : cases) {
    const StepProgram program = compile_program({call(c.code, pins, c.count, &result)}, {&result});
    EXPECT_FALSE(program.complete) << c.code;
    EXPECT_TRUE(program.ops.empty());
  }
  const StepProgram program = compile_program({call(kSub, pins, 2, &result)}, {&result});
  EXPECT_TRUE(program.complete);
  run_program(program, nullptr);
  EXPECT_EQ(result, 4);
}

}  // namespace
}  // namespace zelta::lumo
