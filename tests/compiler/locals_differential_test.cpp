// SPDX-License-Identifier: Apache-2.0
// Headers written with -O (each function computed once per step into a local)
// against the simple engine, which also computes each function once per step:
// the corpus agrees step for step, and so does a function read twice around
// its loop, where the expressions written at every read differ by design.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
using testing_support::Root;
using testing_support::Stimulus;
using testing_support::TempDir;
using testing_support::Trace;

// Number of steps in each random stimulus that stimulus_for builds.
constexpr int kSteps = 20;

// BOOL inputs -1 or 0, the others small whole numbers or halves: values that
// every corpus kind reads.
Stimulus stimulus_for(const Root& root, unsigned seed) {
  std::mt19937 random(seed);
  Stimulus stimulus(kSteps);
  for (auto& step : stimulus) {
    for (const auto& input : root.inputs) {
      // One draw per input per step, e.g. n = -3 gives -1.0 for a BOOL (since -3 % 2 is -1, which
      // is nonzero), -1.5 for an LREAL and -3 for any other type.
      const int n = std::uniform_int_distribution<int>(-8, 8)(random);
      step.push_back(input.type == "BOOL" ? (n % 2 ? -1.0 : 0.0) : (input.type == "LREAL" ? n / 2.0 : n));
    }
  }
  return stimulus;
}

// Runs the scheme in the simple engine, one evaluate per stimulus step, recording whether each
// step succeeded and the full output vector after it. A failed build only records a failed
// expectation and the steps still run.
Trace engine_trace(const Root& root, const Stimulus& stimulus) {
  lumo::SimScheme sim;
  Trace trace;
  EXPECT_EQ(lumo::build_sim_scheme(sim, root.load_name), 0) << root.load_name;
  for (const auto& step : stimulus) {
    // Inputs are copied by position, so sim.inputs must have at least as many slots as the step
    // has values.
    std::copy(step.begin(), step.end(), sim.inputs.begin());
    trace.ok.push_back(lumo::evaluate(sim));
    trace.outputs.push_back(sim.outputs);
  }
  return trace;
}

// Compiles every scheme file in the working folder with -O before reading any header, then joins
// the text of every .hpp found. The join order follows the directory listing, so callers only
// search the result with find.
std::string compile_with_locals() {
  std::string headers;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".y7") continue;
    std::ostringstream console;
    // EXPECT rather than ASSERT, so one scheme that fails to compile does not stop the others from
    // being compiled.
    EXPECT_EQ(compiler::run_y7comp({"-f", "-O", entry.path().filename().string()}, console), 0) << console.str();
  }
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".hpp") continue;
    std::ifstream file(entry.path());
    headers.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return headers;
}

TEST(CompiledWithLocals, ComputesWhatTheEngineComputes) {
  TempDir dir;
  std::vector<std::string> names;
  const std::pair<const char*, CorpusKind> kinds[] = {
      {"logic", CorpusKind::kLogic},   {"arith", CorpusKind::kArithmetic},  {"compare", CorpusKind::kComparison},
      {"nested", CorpusKind::kNested}, {"feedback", CorpusKind::kFeedback},
  };
  // Five kinds and two seeds give ten schemes, named like "logic1" and "feedback2".
  for (const auto& [prefix, kind] : kinds) {
    for (unsigned seed = 1; seed <= 2; ++seed) {
      names.push_back(std::string(prefix) + std::to_string(seed));
      testing_support::write_corpus_scheme(names.back(), kind, seed);
    }
  }
  const std::string headers = compile_with_locals();
  // Proves that -O really wrote locals; without them the comparison would only test the plain
  // expressions.
  ASSERT_NE(headers.find("auto _f"), std::string::npos);
  std::vector<Root> roots;
  std::vector<Stimulus> stimuli;
  std::vector<Trace> engine;
  for (std::size_t c = 0; c < names.size(); ++c) {
    roots.push_back(describe(names[c]));
    // Each scheme gets its own seed, so no two stimuli repeat.
    stimuli.push_back(stimulus_for(roots.back(), 100 + static_cast<unsigned>(c)));
    engine.push_back(engine_trace(roots.back(), stimuli.back()));
  }
  // One run of the harness covers every root and returns one trace per root, in the order of
  // roots.
  const std::vector<Trace> compiled = testing_support::run_compiled(roots, stimuli);
  ASSERT_EQ(compiled.size(), names.size());
  for (std::size_t c = 0; c < names.size(); ++c) {
    testing_support::expect_same_traces(names[c], roots[c], compiled[c], engine[c]);
  }
}

TEST(CompiledWithLocals, AFunctionReadTwiceAroundItsLoopIsComputedOnce) {
  TempDir dir;
  SchemeBuilder s("twice");
  // The input is left open here and closed into a loop by the connect below, once State exists.
  const int flip = s.block("NOT", "Flip", 10, 0, {unconnected()});
  const SourceRef state = s.temp("State", "BOOL", block_output(flip));
  s.connect(flip, 0, state);
  s.output("A", "BOOL", 20, 0, block_output(flip));
  ASSERT_EQ(s.save("twice.y7"), 0);
  const std::string header = compile_with_locals();
  // The single local _f0 feeds both the loop variable and the output, so NOT is computed once per
  // step.
  EXPECT_NE(header.find("  auto _f0 = not1(state);\n  state = _f0;\n"), std::string::npos) << header;
  EXPECT_NE(header.find("  a = _f0;\n"), std::string::npos) << header;
  const Root root = describe("twice");
  // Four steps with no values, since the scheme has no inputs.
  const Stimulus stimulus(4, std::vector<double>{});
  const std::vector<Trace> compiled = testing_support::run_compiled({root}, {stimulus});
  ASSERT_EQ(compiled.size(), 1u);
  testing_support::expect_same_traces("twice", root, compiled[0], engine_trace(root, stimulus));
  // State starts false, so A alternates: not(0) = -1, then not(-1) = 0, then -1 again.
  EXPECT_EQ(testing_support::first_values(compiled[0], 0, 3), (std::vector<double>{-1, 0, -1}));
}

TEST(CompiledWithLocals, ItemsNamedAsTheStepsResultKeepTheirValues) {
  // Members o and o1 would be hidden by a local of the same name.
  TempDir dir;
  SchemeBuilder s("shadow");
  const SourceRef in = s.input("In", "LREAL", 0, 0);
  const SourceRef one = s.constant("LREAL", "1.0", 0, 2);
  const int sum = s.block("ADD", "Sum", 10, 0, {in, one});
  const int twice = s.block("MUL", "Twice", 10, 4, {in, in});
  s.output("O", "LREAL", 20, 0, block_output(sum));
  s.output("O1", "LREAL", 20, 4, block_output(twice));
  ASSERT_EQ(s.save("shadow.y7"), 0);
  const std::string header = compile_with_locals();
  // The step's result local takes the next free name, o2, so it does not hide the members o and
  // o1.
  EXPECT_NE(header.find("  int o2 = 1;\n"), std::string::npos) << header;
  EXPECT_NE(header.find("  return o2;\n"), std::string::npos) << header;
  const Root root = describe("shadow");
  const Stimulus stimulus = {{2.0}, {-3.0}};
  const std::vector<Trace> compiled = testing_support::run_compiled({root}, {stimulus});
  ASSERT_EQ(compiled.size(), 1u);
  testing_support::expect_same_traces("shadow", root, compiled[0], engine_trace(root, stimulus));
  // In = 2 gives O = 2 + 1 = 3 and In = -3 gives O = -2; O1 is In times In, so 4 and then 9.
  EXPECT_EQ(testing_support::first_values(compiled[0], 0, 2), (std::vector<double>{3, -2}));
  EXPECT_EQ(testing_support::first_values(compiled[0], 1, 2), (std::vector<double>{4, 9}));
}

}  // namespace
}  // namespace zelta
