// SPDX-License-Identifier: Apache-2.0
// The simple engine on schemes written into a fresh working folder.
#include "plugins/lumo/sim_scheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "core/scheme_builder.h"
#include "library/prototype.h"
#include "tests/core/temp_dir.h"

namespace zelta::lumo {
namespace {

using testing_support::TempDir;

// dir_ is declared before sim_, so every test gets a fresh working folder before the tree is
// built, and the folder outlives it.
class Engine : public testing::Test {
 protected:
  // Saves the scheme as a block type file of the working folder.
  static void save(SchemeBuilder& b) { ASSERT_EQ(b.save(b.scheme().name(0) + ".y7"), 0); }

  // Saves it and builds the tree for it.
  std::uint16_t load(SchemeBuilder& b) {
    // The scheme is saved first, because build_sim_scheme finds it by name as a file of the
    // working folder.
    save(b);
    return build_sim_scheme(sim_, b.scheme().name(0));
  }

  // Writes the input values in place: the tree points at them.
  void set_inputs(const std::vector<double>& values) {
    // The sizes must match because the values are copied into the existing storage the tree points
    // at; resizing it could move that storage.
    ASSERT_EQ(values.size(), sim_.inputs.size());
    std::copy(values.begin(), values.end(), sim_.inputs.begin());
  }

  double output(std::string_view name) const {
    // A name that finds nothing gives NaN, so every comparison against it fails.
    const double* value = find_value(sim_, name);
    return value ? *value : NAN;
  }

  TempDir dir_;
  SimScheme sim_;
};

// One block of `type` fed by LREAL inputs, driving an LREAL output.
SchemeBuilder single_block(const std::string& type, std::size_t pins) {
  // Input i is named Xi and placed at y = 2 * i. The block's pin count is pins, so "ADD" with
  // three inputs is ADD3.
  SchemeBuilder b("calc");
  std::vector<SourceRef> sources;
  for (std::size_t i = 0; i < pins; ++i) {
    sources.push_back(b.input("X" + std::to_string(i), "LREAL", 0, static_cast<int>(2 * i)));
  }
  const int block = b.block(type, "F", 10, 2, sources);
  b.output("Y", "LREAL", 20, 2, block_output(block));
  return b;
}

// True comes out as -1 and false as 0. AND, OR and XOR work on the bits, so AND of -1 and 5 gives
// 5. The conversions wrap: 40000 as INT is 40000 - 65536 = -25536. REAL_TO_INT rounds halves away
// from zero and stops at 32767.
TEST_F(Engine, ComputesEveryBuiltinOfTheCatalogue) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* type;  // the block's type; its pin count follows the inputs
    std::vector<double> x;
    double y;
  } cases[] = {
      {"ADD", {1, 2, 3.5}, 6.5},
      {"MUL", {2, -3}, -6},
      {"AND", {-1, 5}, 5},
      {"OR", {4, 1}, 5},
      {"XOR", {6, 3}, 5},
      {"MAX", {5, 7, 7}, 7},
      {"MIN", {2, 3, 2}, 2},
      {"SUB", {5, 7}, -2},
      {"DIV", {1, 4}, 0.25},
      {"DIV", {1, 0}, INFINITY},
      {"MOD", {-7, 3}, -1},
      {"EQ", {2, 2}, -1},
      {"NE", {2, 2}, 0},
      {"GT", {3, 2}, -1},
      {"GE", {2, 2}, -1},
      {"LT", {3, 2}, 0},
      {"LE", {2, 3}, -1},
      {"EXPT", {2, 10}, 1024},
      {"MOVE", {4.5}, 4.5},
      {"ABS", {-2}, 2},
      {"SQRT", {9}, 3},
      {"LN", {std::exp(2.0)}, 2},
      {"LOG", {1000}, 3},
      {"EXP", {0}, 1},
      {"SIN", {pi / 2}, 1},
      {"COS", {0}, 1},
      {"TAN", {pi / 4}, 1},
      {"ASIN", {1}, pi / 2},
      {"ACOS", {1}, 0},
      {"ATAN", {1}, pi / 4},
      {"NOT", {5}, 0},
      {"NOT", {0}, -1},
      {"TRUNC", {-2.7}, -2},
      {"INT_TO_REAL", {40000}, -25536},
      {"DINT_TO_LREAL", {2147483648.0}, -2147483648.0},
      {"REAL_TO_INT", {2.5}, 3},
      {"REAL_TO_INT", {-2.5}, -3},
      {"REAL_TO_INT", {40000}, 32767},
      {"LREAL_TO_DINT", {-2.5}, -3},
      {"SEL", {-1, 1, 2}, 2},
      {"SEL", {0, 1, 2}, 1},
      {"CLOCK", {0.5}, 0},
      {"DO_COMPLEX", {1.5, 2}, 1.5},
      {"RE", {1.5}, 1.5},
      {"IM", {1.5}, 1.5},
      {"XABS", {-1.5}, -1.5},
      {"XANGLE", {1.5}, 1.5},
      {"USUB", {10, 3.9, 2}, 5},
      {"UADD", {1.9, 2.9}, 3},
  };
  for (const Case& c : cases) {
    SchemeBuilder b = single_block(c.type, c.x.size());
    ASSERT_EQ(load(b), kLoaded) << c.type;
    set_inputs(c.x);
    ASSERT_TRUE(evaluate(sim_)) << c.type;
    // Infinity is compared exactly, because inf - inf is NaN and EXPECT_NEAR would then fail.
    if (std::isinf(c.y)) {
      EXPECT_EQ(output("Y"), c.y) << c.type;
    } else {
      EXPECT_NEAR(output("Y"), c.y, 1e-12) << c.type;
    }
  }
}

TEST_F(Engine, ClockRunsOnTheProcessClockWhileItsInputIsTrue) {
  SchemeBuilder b = single_block("CLOCK", 1);
  ASSERT_EQ(load(b), kLoaded);
  // -1 makes CLOCK's input true.
  sim_.inputs[0] = -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  ASSERT_TRUE(evaluate(sim_));
  const double first = output("Y");
  // After a 3 ms sleep the clock reads at least 3, and one more sleep adds at least 3 again.
  EXPECT_GE(first, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_GE(output("Y"), first + 3);
}

TEST_F(Engine, NotOfABoolInputShowsAfterOneStep) {
  SchemeBuilder b("inv");
  const SourceRef in = b.input("In", "BOOL", 0, 2);
  const int negation = b.block("NOT", "N", 10, 2, {in});
  b.output("Out", "BOOL", 20, 2, block_output(negation));
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = -1;
  // Before any evaluation the output is 0, not the -1 that NOT of a false input would give.
  EXPECT_EQ(output("Out"), 0);
  ASSERT_TRUE(evaluate(sim_));
  // NOT of -1 is 0; the -1 appears only after a step with the input at 0.
  EXPECT_EQ(output("Out"), 0);
  sim_.inputs[0] = 0;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Out"), -1);
}

TEST_F(Engine, InvertedLinkFromABoolInput) {
  SchemeBuilder b("inv");
  const SourceRef in = b.input("In", "BOOL", 0, 2);
  const int move = b.block("MOVE", "M", 10, 2, {inverted(in)});
  b.output("Out", "LREAL", 20, 2, block_output(move));
  ASSERT_EQ(load(b), kLoaded);
  ASSERT_TRUE(evaluate(sim_));
  // The inverted link turns input 0 into -1. Input 7 counts as true, so inverted it gives 0.
  EXPECT_EQ(output("Out"), -1);
  sim_.inputs[0] = 7;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Out"), 0);
}

TEST_F(Engine, ValuesFromBoolItemsBecomeMinusOneOrZero) {
  // A BOOL temp and a block type whose BOOL output passes an INT through keep
  // the 3 they are given; what reads them gets -1. An INT item passes 3 on.
  SchemeBuilder inner("Pass");
  inner.output("B", "BOOL", 20, 2, inner.input("I", "INT", 0, 2));
  save(inner);

  SchemeBuilder b("flags");
  const SourceRef in = b.input("In", "INT", 0, 2);
  const SourceRef flag = b.temp("Flag", "BOOL", in);
  const SourceRef number = b.temp("Number", "INT", in);
  const int pass = b.block("Pass", "P", 10, 4, {in});
  b.output("FromTemp", "LREAL", 20, 2, flag);
  b.output("FromBlock", "LREAL", 20, 4, block_output(pass));
  b.output("FromInt", "LREAL", 20, 6, number);
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = 3;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Flag"), 3);
  EXPECT_EQ(sim_.children[0].outputs[0], 3);
  EXPECT_EQ(output("FromTemp"), -1);
  EXPECT_EQ(output("FromBlock"), -1);
  EXPECT_EQ(output("FromInt"), 3);
}

TEST_F(Engine, ConstantsAreNormalisedOnceUnderTheirTypes) {
  SchemeBuilder b("consts");
  const char* texts[][2] = {
      {"INT", "=5"},  {"TIME", "T#1.5s"}, {"BOOL", "true"},  {"LREAL", "=2.5"},
      {"INT", "abc"}, {"BOOL", "yes"},    {"INT", "DINT#7"},
  };
  // "=5" and "=2.5" parse despite the '=', T#1.5s gives 1500 and "true" gives -1. "abc", "yes" and
  // "DINT#7" give 0.
  const double expected[] = {5, 1500, -1, 2.5, 0, 0, 0};
  for (const auto& [type, text] : texts) b.constant(type, text, 0, 0);
  ASSERT_EQ(load(b), kLoaded);
  // Constants are stored in the order they were placed.
  ASSERT_EQ(sim_.constants.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(sim_.constants[i], expected[i]) << texts[i][1];
}

TEST_F(Engine, AnUnconnectedPinReadsZero) {
  SchemeBuilder b("open");
  const SourceRef in = b.input("In", "LREAL", 0, 2);
  const int add = b.block("ADD", "A", 10, 2, {in, unconnected()});
  b.output("Sum", "LREAL", 20, 2, block_output(add));
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = 5;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Sum"), 5);
}

TEST_F(Engine, TheUnconnectedReferenceIgnoresA256thInput) {
  SchemeBuilder b("wide");
  // There are exactly 256 inputs. Giving input 255 the value 9 must not change what the
  // unconnected output reads.
  for (int i = 0; i < 256; ++i) b.input("I" + std::to_string(i), "LREAL", 0, i % 256);
  b.output("Open", "LREAL", 20, 2, unconnected());
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[255] = 9;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Open"), 0);
}

// A counter: ADD fed by its own sum through a feedback link into
// `feedback_pin` and by 1 into the other pin.
SchemeBuilder counter(const std::string& name, int feedback_pin = 0) {
  SchemeBuilder b(name);
  const SourceRef one = b.constant("INT", "1", 0, 4);
  // Both pins first read the constant 1, then connect replaces feedback_pin with the block's own
  // output.
  const int add = b.block("ADD", "Sum", 10, 2, {one, one});
  b.connect(add, feedback_pin, block_output(add));
  b.output("Count", "INT", 20, 2, block_output(add));
  return b;
}

TEST_F(Engine, FeedbackCarriesThePreviousStepsValueWhicheverPinItEnters) {
  for (int pin : {0, 1}) {
    SchemeBuilder b = counter("counter", pin);
    ASSERT_EQ(load(b), kLoaded);
    // Step n reads the previous sum n - 1 and adds 1, and the first step reads 0, so the count
    // goes 1, 2, 3.
    for (double step = 1; step <= 3; ++step) {
      ASSERT_TRUE(evaluate(sim_));
      EXPECT_EQ(output("Count"), step) << "feedback into pin " << pin;
    }
  }
}

TEST_F(Engine, ABlockReadOnlyOverFeedbackStillComputesForTheNextStep) {
  SchemeBuilder b("backward");
  const SourceRef in = b.input("In", "LREAL", 0, 2);
  // Early, placed left of Late, reads Late only over feedback. The first step sees Late's value
  // from before the step (0), and the second sees 5.
  const int early = b.block("MOVE", "Early", 10, 2, {unconnected()});
  const int late = b.block("MOVE", "Late", 30, 2, {in});
  b.connect(early, 0, block_output(late));
  b.output("Out", "LREAL", 40, 2, block_output(early));
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = 5;
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Out"), 0);
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(output("Out"), 5);
}

TEST_F(Engine, ABlockReadTwiceIsEvaluatedOncePerStep) {
  // The nested counter advances once per evaluation, so two reads of its
  // output in one step would count twice.
  SchemeBuilder inner = counter("Counter");
  save(inner);
  SchemeBuilder b("twice");
  // C has no inputs, and its output is read by two outputs and a temp; each must show the same
  // count on each step.
  const int c = b.block("Counter", "C", 10, 2, {});
  b.output("A", "INT", 20, 2, block_output(c));
  b.output("B", "INT", 20, 4, block_output(c));
  b.temp("T", "INT", block_output(c));
  ASSERT_EQ(load(b), kLoaded);
  for (double step = 1; step <= 3; ++step) {
    ASSERT_TRUE(evaluate(sim_));
    EXPECT_EQ(output("A"), step);
    EXPECT_EQ(output("B"), step);
    EXPECT_EQ(output("T"), step);
  }
}

TEST_F(Engine, ABlockWhoseOutputsFeedNothingIsNeverEvaluated) {
  SchemeBuilder inner = counter("Counter");
  save(inner);
  SchemeBuilder b("unread");
  const SourceRef in = b.input("In", "BOOL", 0, 2);
  // Children are numbered in placement order: Idle is 0, Clock is 1 and Read is 2.
  b.block("Counter", "Idle", 10, 2, {});
  b.block("CLOCK", "Clock", 10, 4, {in});
  const int read = b.block("Counter", "Read", 10, 6, {});
  b.output("Count", "INT", 20, 6, block_output(read));
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = -1;
  for (int step = 0; step < 2; ++step) ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(sim_.children[0].outputs[0], 0);  // the idle counter never counted
  EXPECT_EQ(sim_.children[1].outputs[0], 0);  // nor did the clock run
  // Only Read counts, once per step, giving 2 after two steps.
  EXPECT_EQ(output("Count"), 2);
}

TEST_F(Engine, BlockTypesComeFromFilesOfTheWorkingFolder) {
  SchemeBuilder b("outer");
  const SourceRef x = b.input("X", "LREAL", 0, 2);
  const SourceRef y = b.input("Y", "LREAL", 0, 4);
  const int pump = b.block("Pump", "P", 10, 2, {x, y});
  const int add = b.block("ADD", "A", 10, 6, {x, y});
  b.output("FromPump", "LREAL", 20, 2, block_output(pump));
  b.output("FromAdd", "LREAL", 20, 6, block_output(add));

  // Without a file, Pump with two pins is the unknown built-in Pump2.
  EXPECT_EQ(load(b), kStatusUnknownBuiltin);

  // pump.y7 makes Pump a nested scheme (X * Y); a file add2.y7 takes the
  // place of the built-in ADD2 (here X - Y).
  SchemeBuilder pump_type("Pump");
  pump_type.output("P", "LREAL", 20, 2,
                   block_output(pump_type.block(
                       "MUL", "M", 10, 2, {pump_type.input("A", "LREAL", 0, 2), pump_type.input("B", "LREAL", 0, 4)})));
  ASSERT_EQ(pump_type.save("pump.y7"), 0);
  SchemeBuilder add_type("ADD2");
  add_type.output("D", "LREAL", 20, 2,
                  block_output(add_type.block(
                      "SUB", "S", 10, 2, {add_type.input("A", "LREAL", 0, 2), add_type.input("B", "LREAL", 0, 4)})));
  ASSERT_EQ(add_type.save("add2.y7"), 0);

  ASSERT_EQ(load(b), kLoaded);
  set_inputs({6, 2});
  ASSERT_TRUE(evaluate(sim_));
  // With X = 6 and Y = 2, the Pump file gives 6 * 2 = 12, and add2.y7 replaces ADD2 with 6 - 2 =
  // 4.
  EXPECT_EQ(output("FromPump"), 12);
  EXPECT_EQ(output("FromAdd"), 4);
}

TEST_F(Engine, TheRootMayBeABuiltin) {
  // A built-in name with its arity can be the root without any file. An unknown name without a
  // file gives kStatusUnknownBuiltin.
  ASSERT_EQ(build_sim_scheme(sim_, "ADD3"), kLoaded);
  set_inputs({1, 2, 3});
  ASSERT_TRUE(evaluate(sim_));
  EXPECT_EQ(sim_.outputs[0], 6);
  EXPECT_EQ(build_sim_scheme(sim_, "missing"), kStatusUnknownBuiltin);
}

TEST_F(Engine, ASchemeThatUsesItselfIsRefused) {
  SchemeBuilder self("Self");
  self.output("O", "INT", 20, 2, block_output(self.block("Self", "S", 10, 2, {})));
  save(self);
  // Self-use, directly or through another file, is reported as nesting too deep.
  EXPECT_EQ(build_sim_scheme(sim_, "Self"), kStatusNestedTooDeep);

  // Through another file: A uses B, B uses A.
  SchemeBuilder a("A");
  a.output("O", "INT", 20, 2, block_output(a.block("B", "Inner", 10, 2, {})));
  SchemeBuilder b("B");
  b.output("O", "INT", 20, 2, block_output(b.block("A", "Inner", 10, 2, {})));
  save(a);
  save(b);
  EXPECT_EQ(build_sim_scheme(sim_, "A"), kStatusNestedTooDeep);
}

TEST_F(Engine, NestingUpToTheLimitIsAccepted) {
  // L0 is a counter; every Lk holds one block of type Lk-1.
  SchemeBuilder base = counter("L0");
  save(base);
  // This makes levels L0 to L(kMaxNesting). L(kMaxNesting - 1) must load and L(kMaxNesting) must
  // not, which pins down the exact limit.
  for (int level = 1; level <= kMaxNesting; ++level) {
    SchemeBuilder b("L" + std::to_string(level));
    b.output("Count", "INT", 20, 2, block_output(b.block("L" + std::to_string(level - 1), "B", 10, 2, {})));
    save(b);
  }
  ASSERT_EQ(build_sim_scheme(sim_, "L" + std::to_string(kMaxNesting - 1)), kLoaded);
  ASSERT_TRUE(evaluate(sim_));
  // A single step through every level advances the innermost counter once.
  EXPECT_EQ(output("Count"), 1);
  EXPECT_EQ(build_sim_scheme(sim_, "L" + std::to_string(kMaxNesting)), kStatusNestedTooDeep);
}

TEST_F(Engine, TreesBeyondTheBlockBudgetAreRefused) {
  // Mid holds ten NOT functions; Pair two Mids; the root n Pairs: the tree
  // has n * (1 + 2 + 2 * 10) = 23 n blocks, so under a budget of 100 four
  // Pairs fit and five do not.
  SchemeBuilder mid("Mid");
  const SourceRef in = mid.input("I", "BOOL", 0, 0);
  for (int i = 0; i < 10; ++i) mid.block("NOT", "", 10, 2 * i, {in});
  mid.output("O", "BOOL", 20, 0, block_output(0));
  save(mid);
  SchemeBuilder pair("Pair");
  const SourceRef pair_in = pair.input("I", "BOOL", 0, 0);
  pair.block("Mid", "A", 10, 0, {pair_in});
  pair.output("O", "BOOL", 20, 0, block_output(pair.block("Mid", "B", 10, 4, {pair_in})));
  save(pair);
  for (const int pairs : {4, 5}) {
    SchemeBuilder root("Root" + std::to_string(pairs));
    const SourceRef root_in = root.input("I", "BOOL", 0, 0);
    for (int i = 0; i < pairs; ++i) root.block("Pair", "P" + std::to_string(i), 10, 2 * i, {root_in});
    root.output("O", "BOOL", 20, 0, block_output(0));
    save(root);
  }
  // The third argument sets the block budget. Root4 needs 92 blocks and Root5 needs 115, and a
  // budget of exactly 115 accepts Root5, so the budget includes its own count.
  ASSERT_EQ(build_sim_scheme(sim_, "Root4", 100), kLoaded);
  sim_.inputs[0] = -1;
  ASSERT_TRUE(evaluate(sim_));
  // O is the first NOT inside the tree's Mid blocks, and NOT of a true input gives 0.
  EXPECT_EQ(output("O"), 0);
  EXPECT_EQ(build_sim_scheme(sim_, "Root5", 100), kStatusTreeTooLarge);
  EXPECT_EQ(build_sim_scheme(sim_, "Root5", 115), kLoaded);
}

TEST_F(Engine, ADeepChainOfDoublingSchemesIsRefused) {
  // Every Dk holds two blocks of Dk-1: 21 levels would be four million
  // blocks, far beyond the budget every load has.
  SchemeBuilder base("D0");
  base.output("O", "INT", 20, 2, base.input("I", "INT", 0, 2));
  save(base);
  for (int level = 1; level <= 21; ++level) {
    SchemeBuilder b("D" + std::to_string(level));
    const std::string type = "D" + std::to_string(level - 1);
    const SourceRef in = b.input("I", "INT", 0, 2);
    b.block(type, "A", 10, 2, {in});
    b.output("O", "INT", 20, 2, block_output(b.block(type, "B", 10, 6, {in})));
    save(b);
  }
  EXPECT_EQ(build_sim_scheme(sim_, "D21"), kStatusTreeTooLarge);
}

TEST_F(Engine, ClockReadsTheClockTheStepIsGiven) {
  SchemeBuilder b = single_block("CLOCK", 1);
  ASSERT_EQ(load(b), kLoaded);
  sim_.inputs[0] = -1;
  // evaluate takes the clock as a function, and CLOCK gives exactly what that function returns.
  ASSERT_TRUE(evaluate(sim_, [] { return 1234.0; }));
  EXPECT_EQ(output("Y"), 1234.0);
}

TEST_F(Engine, LinksToPinsOrOutputsABlockTypeLacksAreRefused) {
  SchemeBuilder one("One");
  one.output("O", "INT", 20, 2, one.input("I", "INT", 0, 2));
  save(one);

  SchemeBuilder too_many_pins("pins");
  const SourceRef in = too_many_pins.input("In", "INT", 0, 2);
  too_many_pins.output("O", "INT", 20, 2, block_output(too_many_pins.block("One", "B", 10, 2, {in, in})));
  // Two links into the one-input type One are refused, and so is a read of output 1 of its single
  // output.
  EXPECT_EQ(load(too_many_pins), kStatusPinMismatch);

  SchemeBuilder missing_output("outs");
  missing_output.output("O", "INT", 20, 2, block_output(missing_output.block("One", "B", 10, 2, {unconnected()}), 1));
  EXPECT_EQ(load(missing_output), kStatusPinMismatch);
}

// lumo does not simulate the standard function blocks: a scheme that places
// one, directly or inside a block type, is refused, even where a file of that
// type's name (a library prototype) lies in the working folder.
TEST_F(Engine, StandardFunctionBlocksAreRefusedAtAnyDepth) {
  // This saves a TON prototype file in the working folder, which must not make TON usable as a
  // block.
  SchemeBuilder prototype = library::prototype_of(*library::find_standard_block("TON"));
  save(prototype);

  SchemeBuilder direct("direct");
  const SourceRef go = direct.input("Go", "BOOL", 0, 0);
  direct.output("Q", "BOOL", 20, 0, block_output(direct.block("TON", "T1", 10, 0, {go, unconnected()})));
  // Both a TON placed directly and a CTU inside a nested type give kStatusFunctionBlock.
  EXPECT_EQ(load(direct), kStatusFunctionBlock);

  SchemeBuilder counter_inside("Inner");
  const SourceRef pulse = counter_inside.input("Pulse", "BOOL", 0, 0);
  counter_inside.output("Q", "BOOL", 20, 0,
                        block_output(counter_inside.block("CTU", "C", 10, 0, {pulse, unconnected(), unconnected()})));
  save(counter_inside);
  SchemeBuilder outer("outer");
  const SourceRef in = outer.input("In", "BOOL", 0, 0);
  outer.output("Q", "BOOL", 20, 0, block_output(outer.block("Inner", "I", 10, 0, {in})));
  EXPECT_EQ(load(outer), kStatusFunctionBlock);

  // The prototype itself is an ordinary scheme with no blocks.
  EXPECT_EQ(build_sim_scheme(sim_, "TON"), kLoaded);
}

}  // namespace
}  // namespace zelta::lumo
