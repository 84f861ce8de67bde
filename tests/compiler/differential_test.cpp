// SPDX-License-Identifier: Apache-2.0
// Compiled step() against the simple engine: every scheme of a corpus is
// compiled with y7comp, built with the reference run-time and driven with the
// same inputs as the engine; every output must be the same double at every
// step.
//
// The two agree by design wherever every link into or out of a built-in
// function is a forward link. They differ by design in these cases, each shown
// by a test at the end of this file:
//  1. An inverted link from a constant: the compiled code writes the constant
//     as it is; the engine inverts it.
//  2. Built-in functions that feed each other in a loop with no temp variable
//     or nested scheme block in it: y7comp refuses the scheme (error 4); the
//     engine runs it with a delay of one step.
//  3. A feedback link out of a built-in function: the engine reads the
//     function's result of the previous step; the compiled code has no such
//     value and computes the function anew, from its sources' current values.
//  4. A function read more than once while a value it reads over a feedback
//     link changes between the reads: the engine computes a function once per
//     step; the compiled code at every read.
//  5. A BOOL output or temp fed by a value that is not -1 or 0: the engine
//     keeps the value, the compiled SH_BOOL stores -1.
// The generated corpus keeps out of these cases: it never inverts a constant,
// its functions read only values to their left (and a temp that closes a loop
// through a chain of functions each read once, which both run alike), its
// feedback links end at nested scheme blocks, and its BOOL outputs read only
// values that are -1 or 0. CLOCK reads the real clock and is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "compiler/driver.h"
#include "core/scheme_builder.h"
#include "plugins/lumo/sim_scheme.h"
#include "tests/compiler/compiled_harness.h"
#include "tests/compiler/scheme_corpus.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::CorpusKind;
using testing_support::describe;
using testing_support::expect_same_traces;
using testing_support::first_values;
using testing_support::Item;
using testing_support::Root;
using testing_support::run_compiled;
using testing_support::Stimulus;
using testing_support::TempDir;
using testing_support::Trace;
using testing_support::write_corpus_scheme;

constexpr int kSteps = 30;

// Input values of a type as the engine holds them: BOOL -1 or 0, whole
// numbers for the integer types and TIME, anything for the rest.
double stimulus_value(const std::string& type, std::mt19937& random) {
  auto pick = [&](std::initializer_list<double> values) {
    return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random));
  };
  if (type == "BOOL") return pick({-1, 0});
  if (type == "TIME") return pick({0, 1, 500, 1500, 2000, 60000});
  if (type == "REAL" || type == "LREAL") {
    if (random() % 3 == 0) return std::uniform_real_distribution<double>(-60, 60)(random);
    return pick({0, 0.5, -2.5, 1.5, 3.75, -10, 100.25, 1000, 0.001, 1e6});
  }
  if (random() % 3 == 0) return std::uniform_int_distribution<int>(-100, 100)(random);
  return pick({0, 1, -1, 7, -7, 300, 32767, 40000, -40000, 2147483647, 3000000000.0});
}

Stimulus make_stimulus(const Root& root, unsigned seed) {
  std::mt19937 random(seed);
  Stimulus stimulus(kSteps);
  for (auto& step : stimulus) {
    for (const Item& input : root.inputs) step.push_back(stimulus_value(input.type, random));
  }
  return stimulus;
}

Trace run_engine(const Root& root, const Stimulus& stimulus) {
  lumo::SimScheme sim;
  Trace trace;
  const std::uint16_t status = lumo::build_sim_scheme(sim, root.load_name);
  EXPECT_EQ(status, 0) << root.load_name;
  if (status != 0) return trace;
  for (const auto& step : stimulus) {
    std::copy(step.begin(), step.end(), sim.inputs.begin());
    trace.ok.push_back(lumo::evaluate(sim));
    trace.outputs.push_back(sim.outputs);
  }
  return trace;
}

// Compiles every scheme file of the working folder, one header each.
void compile_all_schemes() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".y7") continue;
    std::ostringstream console;
    ASSERT_EQ(compiler::run_y7comp({"-f", entry.path().filename().string()}, console), 0) << console.str();
  }
}

// Compiles the roots and runs both with the given stimuli (random ones when
// none are given); the traces of the compiled code and of the engine, per root.
std::pair<std::vector<Trace>, std::vector<Trace>> run_both(const std::vector<std::string>& load_names,
                                                           std::vector<Stimulus> stimuli = {}) {
  compile_all_schemes();
  std::vector<Root> roots;
  std::vector<Trace> engine;
  for (std::size_t c = 0; c < load_names.size(); ++c) {
    roots.push_back(describe(load_names[c]));
    if (stimuli.size() <= c) stimuli.push_back(make_stimulus(roots.back(), 1000 + static_cast<unsigned>(c)));
    engine.push_back(run_engine(roots.back(), stimuli[c]));
  }
  return {run_compiled(roots, stimuli), engine};
}

// PumpCtl of the examples with its loop through a temp variable: its loop of
// built-in functions alone is refused by y7comp (see the last tests).
void save_pump_control_with_temp() {
  SchemeBuilder s("PumpCtl");
  const SourceRef level = s.input("Level", "LREAL", 0, 2);
  const SourceRef low = s.input("Low", "LREAL", 0, 4);
  const SourceRef high = s.input("High", "LREAL", 0, 6);
  const int too_low = s.block("LT", "TooLow", 10, 2, {level, low});
  const int too_high = s.block("GT", "TooHigh", 10, 6, {level, high});
  const int keep = s.block("AND", "Keep", 20, 4, {unconnected(), inverted(block_output(too_high))});
  const int run = s.block("OR", "Run", 30, 2, {block_output(too_low), block_output(keep)});
  const SourceRef state = s.temp("State", "BOOL", block_output(run));
  s.connect(keep, 0, state);
  s.output("Run", "BOOL", 40, 2, state);
  ASSERT_EQ(s.save("pumpctl.y7"), 0);
}

// The blinker of the examples with its loops through temp variables.
void save_blinker_with_temps() {
  SchemeBuilder s("blinker_t");
  const SourceRef reset = s.input("Reset", "BOOL", 0, 6);
  const SourceRef one = s.constant("INT", "1", 0, 4);
  const SourceRef zero = s.constant("INT", "0", 0, 8);
  const int toggle = s.block("NOT", "Toggle", 10, 2, {unconnected()});
  const SourceRef lamp = s.temp("LampState", "BOOL", block_output(toggle));
  s.connect(toggle, 0, lamp);
  const int count = s.block("ADD", "Count", 10, 4, {unconnected(), one});
  const int start = s.block("SEL", "Start", 20, 6, {reset, block_output(count), zero});
  const SourceRef steps = s.temp("Counted", "INT", block_output(start));
  s.connect(count, 0, steps);
  s.output("Lamp", "BOOL", 30, 2, lamp);
  s.output("Steps", "INT", 30, 6, steps);
  ASSERT_EQ(s.save("blinker_t.y7"), 0);
}

TEST(Differential, CompiledStepComputesWhatTheEngineComputes) {
  TempDir dir;
  const std::string examples = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/";
  std::filesystem::copy_file(examples + "mixer.y7", "mixer.y7");
  std::filesystem::copy_file(examples + "pump_station.y7", "pump_station.y7");
  save_pump_control_with_temp();
  save_blinker_with_temps();
  std::vector<std::string> names = {"mixer", "pump_station", "blinker_t"};

  const std::pair<const char*, CorpusKind> kinds[] = {
      {"logic", CorpusKind::kLogic},   {"arith", CorpusKind::kArithmetic},  {"compare", CorpusKind::kComparison},
      {"nested", CorpusKind::kNested}, {"feedback", CorpusKind::kFeedback},
  };
  for (const auto& [prefix, kind] : kinds) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      const std::string name = std::string(prefix) + std::to_string(seed);
      write_corpus_scheme(name, kind, seed);
      names.push_back(name);
    }
  }

  const auto [compiled, engine] = run_both(names);
  ASSERT_EQ(compiled.size(), names.size());
  std::size_t moving = 0;  // schemes with an output that changes, so that the comparison means something
  for (std::size_t c = 0; c < names.size(); ++c) {
    expect_same_traces(names[c], describe(names[c]), compiled[c], engine[c]);
    const auto& outputs = engine[c].outputs;
    if (std::any_of(outputs.begin(), outputs.end(), [&](const auto& step) { return step != outputs.front(); }))
      ++moving;
  }
  EXPECT_GE(moving, names.size() * 9 / 10);
}

// The differences by design, numbered as at the top of this file.

TEST(DifferenceByDesign, InvertedConstant) {
  TempDir dir;
  SchemeBuilder s("invconst");
  s.output("Num", "LREAL", 20, 0, inverted(s.constant("LREAL", "5", 0, 0)));
  s.output("Flag", "BOOL", 20, 2, inverted(s.constant("BOOL", "TRUE", 0, 2)));
  ASSERT_EQ(s.save("invconst.y7"), 0);
  const auto [compiled, engine] = run_both({"invconst"});
  ASSERT_FALSE(compiled[0].outputs.empty());
  EXPECT_EQ(compiled[0].outputs[0], (std::vector<double>{5, -1}));  // num = 5; flag = -1;
  EXPECT_EQ(engine[0].outputs[0], (std::vector<double>{0, 0}));
}

TEST(DifferenceByDesign, LoopOfFunctionsOnly) {
  TempDir dir;
  const std::string examples = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/";
  std::filesystem::copy_file(examples + "blinker.y7", "blinker.y7");
  std::ostringstream console;
  EXPECT_EQ(compiler::run_y7comp({"blinker"}, console), 1);
  EXPECT_TRUE(console.str().ends_with("\nERROR 4: Function place is bad toggle\n\n")) << console.str();
  const Trace engine = run_engine(describe("blinker"), Stimulus(4, std::vector<double>{0}));
  EXPECT_EQ(first_values(engine, 0, 4), (std::vector<double>{-1, 0, -1, 0}));  // Lamp toggles
}

TEST(DifferenceByDesign, FeedbackLinkOutOfAFunction) {
  TempDir dir;
  SchemeBuilder s("fbfunc");
  const SourceRef x = s.input("X", "LREAL", 0, 0);
  // Early stands left of Late and reads it: a feedback link.
  const int early = s.block("ADD", "Early", 10, 0, {unconnected(), s.constant("LREAL", "0", 0, 2)});
  const int late = s.block("MOVE", "Late", 30, 0, {x});
  s.connect(early, 0, block_output(late));
  s.output("Y", "LREAL", 40, 0, block_output(early));
  ASSERT_EQ(s.save("fbfunc.y7"), 0);
  Stimulus rising;
  for (int step = 1; step <= kSteps; ++step) rising.push_back({static_cast<double>(step)});
  const auto [compiled, engine] = run_both({"fbfunc"}, {rising});
  EXPECT_EQ(first_values(compiled[0], 0, 3), (std::vector<double>{1, 2, 3}));  // y = add2(move1(x),0);
  EXPECT_EQ(first_values(engine[0], 0, 3), (std::vector<double>{0, 1, 2}));    // one step late
}

TEST(DifferenceByDesign, FunctionReadTwiceAroundItsLoop) {
  TempDir dir;
  SchemeBuilder s("twice");
  const int flip = s.block("NOT", "Flip", 10, 0, {unconnected()});
  const SourceRef state = s.temp("State", "BOOL", block_output(flip));
  s.connect(flip, 0, state);  // a feedback link: the temp takes its driver's column
  s.output("A", "BOOL", 20, 0, block_output(flip));
  ASSERT_EQ(s.save("twice.y7"), 0);
  const auto [compiled, engine] = run_both({"twice"});
  // state = not1(state); a = not1(state); reads the state already flipped.
  EXPECT_EQ(first_values(compiled[0], 0, 3), (std::vector<double>{0, -1, 0}));
  EXPECT_EQ(first_values(engine[0], 0, 3), (std::vector<double>{-1, 0, -1}));
}

TEST(DifferenceByDesign, BoolOutputOfANumber) {
  TempDir dir;
  SchemeBuilder s("boolnum");
  const SourceRef half = s.constant("LREAL", "2.5", 0, 0);
  s.output("Flag", "BOOL", 20, 0, block_output(s.block("ADD", "Sum", 10, 0, {half, half})));
  ASSERT_EQ(s.save("boolnum.y7"), 0);
  const auto [compiled, engine] = run_both({"boolnum"});
  EXPECT_EQ(first_values(compiled[0], 0, 1), std::vector<double>{-1});
  EXPECT_EQ(first_values(engine[0], 0, 1), std::vector<double>{5});
}

}  // namespace
}  // namespace zelta
