// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/flat_program.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "plugins/runa/cycle.h"

namespace zelta::runa {
namespace {

// Function codes used below; kFunctionCases checks what each one computes, so a wrong code shows
// up there.
constexpr std::uint16_t kAdd = 1;
constexpr std::uint16_t kAnd = 3;
constexpr std::uint16_t kSub = 8;
constexpr std::uint16_t kNot = 31;
constexpr std::uint16_t kClock = 38;
constexpr std::uint16_t kOutsideTheCatalogue = 99;

// A function's inputs are consecutive LREAL cells starting at first_input, and its result is the
// single LREAL cell at output.
CellRef input_of(const FunctionObject& function, std::uint32_t pin) {
  return {ValueType::kLreal, function.first_input + pin};
}
CellRef output_of(const FunctionObject& function) { return {ValueType::kLreal, function.output}; }

// Programs put together by hand, each cell's value worked out by hand.
class RunaFlatProgram : public ::testing::Test {
 protected:
  // make_function allocates the function's cells in cells_, so every function and cell of a test
  // share one store.
  FunctionObject function(std::uint16_t code, std::uint32_t inputs) { return make_function(code, inputs, cells_); }

  // The values of `watched` after each of `cycles` cycles.
  std::vector<std::vector<double>> run(const Program& program, int cycles, const std::vector<CellRef>& watched) {
    // The program is flattened once and the same cells run every cycle at time 0, so values fed
    // back through copies carry from one cycle to the next.
    FlatProgram flat = flatten(program);
    std::vector<std::vector<double>> seen;
    for (int cycle = 0; cycle < cycles; ++cycle) {
      run_cycle(flat, cells_, 0);
      std::vector<double> values;
      for (CellRef cell : watched) values.push_back(cells_.read(cell));
      seen.push_back(values);
    }
    return seen;
  }

  Cells cells_;
};

using Seen = std::vector<std::vector<double>>;

// Trace: cycle 1 copies B's 0 into C, then B = 1 + 0 = 1 and C = 0, and level 2's copy feeds 1
// back into B. Cycle 2 copies 1 into C, then B = 2 and C = 1.
TEST_F(RunaFlatProgram, ACopyBeforeItsSourcesFunctionCarriesThePreviousCycle) {
  // Level 1 copies B into C's input; B counts in level 2, where C reads.
  const FunctionObject b = function(kAdd, 2);
  const FunctionObject c = function(kAdd, 1);
  cells_.store(input_of(b, 0), 1);
  Program program;
  program.levels.resize(2);
  add_copy(program.levels[0].copies, output_of(b), input_of(c, 0), false);
  program.levels[1].functions = {b, c};
  add_copy(program.levels[1].copies, output_of(b), input_of(b, 1), false);
  EXPECT_EQ(run(program, 3, {output_of(b), output_of(c)}), (Seen{{1, 0}, {2, 1}, {3, 2}}));
}

// Functions of a level run before its copies. In cycle 1 F = 1 while G still reads 0; then the
// copies hand 1 to both F's second pin and G.
TEST_F(RunaFlatProgram, AReaderBetweenAFunctionAndItsCopyReadsThePreviousCycle) {
  // G runs after F in the same level and reads F over the level's copies.
  const FunctionObject f = function(kAdd, 2);
  const FunctionObject g = function(kAdd, 1);
  cells_.store(input_of(f, 0), 1);
  Program program;
  program.levels.resize(1);
  program.levels[0].functions = {f, g};
  add_copy(program.levels[0].copies, output_of(f), input_of(f, 1), false);
  add_copy(program.levels[0].copies, output_of(f), input_of(g, 0), false);
  EXPECT_EQ(run(program, 3, {output_of(f), output_of(g)}), (Seen{{1, 0}, {2, 1}, {3, 2}}));
}

// Cycle 1: F = 1 and G = 0 in level 1, then level 1's copies set t = 1. Level 2's copy then sets
// G's pin to 1, which G uses only in cycle 2.
TEST_F(RunaFlatProgram, AReaderBetweenAFunctionAndACopyOfItsCopyReadsThePreviousCycle) {
  // F's result goes to t after level 1 and from t to G after level 2; G runs
  // in level 1 after F.
  const FunctionObject f = function(kAdd, 2);
  const FunctionObject g = function(kAdd, 1);
  const CellRef t = cells_.add(ValueType::kLreal);
  cells_.store(input_of(f, 0), 1);
  Program program;
  program.levels.resize(2);
  program.levels[0].functions = {f, g};
  add_copy(program.levels[0].copies, output_of(f), input_of(f, 1), false);
  add_copy(program.levels[0].copies, output_of(f), t, false);
  add_copy(program.levels[1].copies, t, input_of(g, 0), false);
  EXPECT_EQ(run(program, 3, {output_of(f), t, output_of(g)}), (Seen{{1, 1, 0}, {2, 2, 1}, {3, 3, 2}}));
}

// F (of 3) in level 1 and G in level 3, with y holding 5: the copies between
// them decide what G reads.
class RunaFlatThreeLevels : public RunaFlatProgram {
 protected:
  // The base's cells_ is built before these members, so the functions made here allocate into it.
  // Level 2 holds only copies in the tests below.
  RunaFlatThreeLevels() : f_(function(kAdd, 1)), g_(function(kAdd, 1)), y_(cells_.add(ValueType::kLreal)) {
    cells_.store(y_, 5);
    cells_.store(input_of(f_, 0), 3);
    program_.levels.resize(3);
    program_.levels[0].functions = {f_};
    program_.levels[2].functions = {g_};
  }

  double g_after_a_cycle() { return run(program_, 1, {output_of(g_)})[0][0]; }

  FunctionObject f_, g_;
  CellRef y_;
  Program program_;
};

// F computes 3, then level 1's copy overwrites F's output with y's 5, and level 2 carries that 5
// to G.
TEST_F(RunaFlatThreeLevels, ACopyTakesItsSourceAsItIsWhenTheCopyRuns) {
  add_copy(program_.levels[0].copies, y_, output_of(f_), false);
  add_copy(program_.levels[1].copies, output_of(f_), input_of(g_, 0), false);
  EXPECT_EQ(g_after_a_cycle(), 5);
}

// Both copies write G's pin: level 1 puts in 5, then level 2 puts in F's 3, so G in level 3 reads
// 3.
TEST_F(RunaFlatThreeLevels, OfTwoCopiesIntoOneCellTheLaterOneHoldsIt) {
  add_copy(program_.levels[0].copies, y_, input_of(g_, 0), false);
  add_copy(program_.levels[1].copies, output_of(f_), input_of(g_, 0), false);
  EXPECT_EQ(g_after_a_cycle(), 3);
}

// Trace: cycle 1 gives A = 1 + 0 = 1 and B = 1 + 10 = 11, and B's 11 goes back to A. Cycle 2 gives
// A = 1 + 11 = 12 and B = 22. The root level's copy takes A's value through nested_out after the
// nested program has run.
TEST_F(RunaFlatProgram, ANestedSchemeWithFeedbackRunsInPlace) {
  // Nested: A = in + fed back B; B = A + 10 one level later. Outside: in = 1.
  const CellRef outer_in = cells_.add(ValueType::kLreal);
  const CellRef outer_out = cells_.add(ValueType::kLreal);
  const CellRef nested_in = cells_.add(ValueType::kLreal);
  const CellRef nested_out = cells_.add(ValueType::kLreal);
  const FunctionObject a = function(kAdd, 2);
  const FunctionObject b = function(kAdd, 2);
  cells_.store(outer_in, 1);
  cells_.store(input_of(b, 1), 10);
  Program nested;
  add_copy(nested.input_copies, nested_in, input_of(a, 0), false);
  nested.levels.resize(2);
  nested.levels[0].functions = {a};
  add_copy(nested.levels[0].copies, output_of(a), nested_out, false);
  add_copy(nested.levels[0].copies, output_of(a), input_of(b, 0), false);
  nested.levels[1].functions = {b};
  add_copy(nested.levels[1].copies, output_of(b), input_of(a, 1), false);
  Program program;
  add_copy(program.input_copies, outer_in, nested_in, false);
  program.levels.resize(1);
  program.levels[0].nested.push_back(nested);
  add_copy(program.levels[0].copies, nested_out, outer_out, false);
  EXPECT_EQ(run(program, 3, {outer_out, output_of(b)}), (Seen{{1, 11}, {12, 22}, {23, 33}}));
}

// Cycle 1: the root's input copies set nested_in to W's 0 before W computes 1, so A gives 0. In
// cycle 2, nested_in gets 1 while W becomes 2.
TEST_F(RunaFlatProgram, ANestedPinKeepsTheValueItWasGivenWhenItsSourceChangesLater) {
  // W counts 1, 2, 3 in the root's level; the input copies give the nested
  // pin W's value before W runs, so the nested A sees the previous count.
  const FunctionObject w = function(kAdd, 2);
  const FunctionObject a = function(kAdd, 1);
  const CellRef nested_in = cells_.add(ValueType::kLreal);
  const CellRef nested_out = cells_.add(ValueType::kLreal);
  const CellRef outer_out = cells_.add(ValueType::kLreal);
  cells_.store(input_of(w, 0), 1);
  Program nested;
  nested.inputs = {nested_in};
  nested.outputs = {nested_out};
  add_copy(nested.input_copies, nested_in, input_of(a, 0), false);
  nested.levels.resize(1);
  nested.levels[0].functions = {a};
  add_copy(nested.levels[0].copies, output_of(a), nested_out, false);
  Program program;
  add_copy(program.input_copies, output_of(w), nested_in, false);
  program.levels.resize(1);
  program.levels[0].functions = {w};
  program.levels[0].nested.push_back(nested);
  add_copy(program.levels[0].copies, output_of(w), input_of(w, 1), false);
  add_copy(program.levels[0].copies, nested_out, outer_out, false);
  EXPECT_EQ(run(program, 3, {outer_out, output_of(w)}), (Seen{{0, 1}, {1, 2}, {2, 3}}));
}

// Copies made by the root's and the nested input_copies write -1, while level copies write 1. Each
// of the two functions adds one input, so its output shows the value that reached an LREAL pin.
TEST_F(RunaFlatProgram, AnInvertedFalseGivesMinusOneOnInputSidesAndOneAfterALevel) {
  const CellRef in = cells_.add(ValueType::kBool);  // false
  const CellRef nested_in = cells_.add(ValueType::kBool);
  const CellRef before_root = cells_.add(ValueType::kBool);
  const CellRef before_nested = cells_.add(ValueType::kBool);
  const CellRef after_level = cells_.add(ValueType::kBool);
  const FunctionObject converted_before = function(kAdd, 1);
  const FunctionObject converted_after = function(kAdd, 1);
  Program nested;
  add_copy(nested.input_copies, nested_in, before_nested, true);
  Program program;
  add_copy(program.input_copies, in, before_root, true);
  add_copy(program.input_copies, in, input_of(converted_before, 0), true);
  program.levels.resize(2);
  program.levels[0].functions = {converted_before};
  program.levels[0].nested.push_back(nested);
  add_copy(program.levels[0].copies, in, after_level, true);
  add_copy(program.levels[0].copies, in, input_of(converted_after, 0), true);
  program.levels[1].functions = {converted_after};
  EXPECT_EQ(run(program, 1,
                {before_root, before_nested, output_of(converted_before), after_level, output_of(converted_after)}),
            (Seen{{-1, -1, -1, 1, 1}}));
}

// Each of the six direct readers gets F's 2. The inverted copy of LREAL 2 after a level writes 0
// over the 5 stored first, which shows that it ran.
TEST_F(RunaFlatProgram, AResultReadByManyReachesEveryReader) {
  const FunctionObject f = function(kAdd, 1);
  cells_.store(input_of(f, 0), 2);
  Program program;
  program.levels.resize(2);
  program.levels[0].functions = {f};
  std::vector<CellRef> watched;
  for (int reader = 0; reader < 6; ++reader) {
    const FunctionObject g = function(kAdd, 1);
    add_copy(program.levels[0].copies, output_of(f), input_of(g, 0), false);
    program.levels[1].functions.push_back(g);
    watched.push_back(output_of(g));
  }
  const CellRef inverted_reader = cells_.add(ValueType::kLreal);
  cells_.store(inverted_reader, 5);
  add_copy(program.levels[0].copies, output_of(f), inverted_reader, true);
  watched.push_back(inverted_reader);
  EXPECT_EQ(run(program, 1, watched), (Seen{{2, 2, 2, 2, 2, 2, 0}}));
}

// A chain of functions each taking the one before's result as it is handed
// on, longer than the runs a cycle is cut into: each result also reaches a
// reader far behind, which takes it from its cell.
TEST_F(RunaFlatProgram, AChainHandsItsValuesOnAcrossRunsAndStillFillsTheCellsOfOtherReaders) {
  // Each SUB computes its first input minus -1, so chain[i] gives 11 + i from the 10 stored in
  // chain[0]. Each link's copy runs after its level and before the next, so the chain settles
  // within one cycle. The readers at i = 0, 37, 74, 111 and 148 see 11, 48, 85, 122 and 159, and
  // the last link gives 160. With no feedback, the second cycle repeats the first.
  constexpr int kLength = 150;
  Program program;
  program.levels.resize(kLength + 1);
  std::vector<FunctionObject> chain;
  for (int i = 0; i < kLength; ++i) {
    chain.push_back(function(kSub, 2));
    cells_.store(input_of(chain.back(), 1), -1);  // each adds one
  }
  std::vector<CellRef> watched;
  for (int i = 0; i < kLength; ++i) {
    program.levels[i].functions = {chain[i]};
    if (i + 1 < kLength) add_copy(program.levels[i].copies, output_of(chain[i]), input_of(chain[i + 1], 0), false);
    if (i % 37 == 0) {
      const FunctionObject far = function(kAdd, 1);
      add_copy(program.levels[i].copies, output_of(chain[i]), input_of(far, 0), false);
      program.levels[kLength].functions.push_back(far);
      watched.push_back(output_of(far));
    }
  }
  watched.push_back(output_of(chain.back()));
  cells_.store(input_of(chain[0], 0), 10);
  EXPECT_EQ(run(program, 2, watched), (Seen{{11, 48, 85, 122, 159, 160}, {11, 48, 85, 122, 159, 160}}));
}

// With CLK fed -1, -1, 0, -1, Q is -1 only on the first and last cycles, the rising edges, so the
// block keeps the previous CLK between cycles. flatten also carries the block names over.
TEST_F(RunaFlatProgram, AFunctionBlockKeepsItsMemoryFromCycleToCycle) {
  const CellRef clk = cells_.add(ValueType::kBool);
  const FunctionBlock trigger = make_function_block(BlockKind::kRTrig, cells_);
  const CellRef q{ValueType::kBool, trigger.out[0]};
  Program program;
  add_copy(program.input_copies, clk, {ValueType::kBool, trigger.in[0]}, false);
  program.levels.resize(1);
  program.levels[0].blocks = {trigger};
  program.levels[0].block_names = {"T1"};
  FlatProgram flat = flatten(program);
  EXPECT_EQ(flat.block_names, std::vector<std::string>{"T1"});
  std::vector<double> seen;
  for (double level : {-1, -1, 0, -1}) {
    cells_.store(clk, level);
    run_cycle(flat, cells_, 0);
    seen.push_back(cells_.read(q));
  }
  EXPECT_EQ(seen, (std::vector<double>{-1, 0, 0, -1}));
}

struct FunctionCase {
  const char* what;
  std::uint16_t code;
  std::vector<double> inputs;
  double result;  // the output cell holds 42 before the cycle
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.what; }

class RunaFlatFunction : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(RunaFlatFunction, ComputesAsTheInterpreterDid) {
  const FunctionCase& c = GetParam();
  Cells cells;
  // Inputs are written straight into the LREAL cells and the output is preset to 42, so a case
  // that computes nothing leaves 42. The cycle runs at 7 ms.
  const FunctionObject function = make_function(c.code, static_cast<std::uint32_t>(c.inputs.size()), cells);
  for (std::size_t i = 0; i < c.inputs.size(); ++i) cells.lreals[function.first_input + i] = c.inputs[i];
  cells.lreals[function.output] = 42;
  Program program;
  program.levels.resize(1);
  program.levels[0].functions = {function};
  FlatProgram flat = flatten(program);
  run_cycle(flat, cells, 7);
  EXPECT_EQ(cells.lreals[function.output], c.result);
}

// For CLOCK, 7 ms is 700 ticks of 10 us. AND of 70000 with itself works on 70000 - 65536 = 4464. A
// code outside the catalogue writes 0, unlike code 0 or no inputs, which leave 42.
const FunctionCase kFunctionCases[] = {
    {"code 0 computes nothing", 0, {7}, 42},
    {"no inputs compute nothing", kAdd, {}, 42},
    {"a code outside the catalogue gives 0", kOutsideTheCatalogue, {7}, 0},
    {"runa's own AND on 16 bits", kAnd, {70000, 70000}, 4464},
    {"runa's own bitwise NOT", kNot, {5}, -6},
    {"CLOCK reads the time of day", kClock, {1}, 700},
    {"the catalogue's SUB", kSub, {10, 4}, 6},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RunaFlatFunction, ::testing::ValuesIn(kFunctionCases));

}  // namespace
}  // namespace zelta::runa
