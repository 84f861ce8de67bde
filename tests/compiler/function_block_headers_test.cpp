// SPDX-License-Identifier: Apache-2.0
// The run-time headers of the standard function blocks as a controller's
// build uses them: a scheme with a counter and a timer compiled by y7comp, its
// block types found in the library folder, built against the reference
// run-time, stepped under a test clock.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "core/scheme_builder.h"
#include "library/standard_blocks.h"
#include "runtime/sh_plc.h"
#include "tests/compiler/compiled_harness.h"
#include "tests/compiler/cxx_build.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::check_headers;
using testing_support::describe;
using testing_support::HarnessOptions;
using testing_support::run_compiled;
using testing_support::run_program;
using testing_support::TempDir;

// Presses of Button are counted up to 3; two seconds after the third, Ready.
void save_presses() {
  SchemeBuilder s("presses");
  const SourceRef button = s.input("Button", "BOOL", 0, 0);
  const SourceRef clear = s.input("Clear", "BOOL", 0, 2);
  const int count = s.block("CTU", "Count", 10, 0, {button, clear, s.constant("INT", "3", 0, 4)});
  const int wait = s.block("TON", "Wait", 20, 0, {block_output(count, 0), s.constant("TIME", "T#2s", 10, 6)});
  s.output("Presses", "INT", 30, 0, block_output(count, 1));
  s.output("Full", "BOOL", 30, 2, block_output(count, 0));
  s.output("Ready", "BOOL", 30, 4, block_output(wait, 0));
  s.output("Waited", "TIME", 30, 6, block_output(wait, 1));
  ASSERT_EQ(s.save("presses.y7"), 0);
}

TEST(FunctionBlockHeaders, ACounterAndATimerRunOnTheTestClock) {
  TempDir dir;
  save_presses();
  const auto compiled =
      run_program("env -u PLCSTD -u INCLUDE '" + bin_dir() + "/y7comp' -i'" + bin_dir() + "/library' presses 2>&1");
  ASSERT_EQ(compiled.exit_code, 0) << compiled.out;
  struct Step {
    std::uint32_t now_ms;
    double button, clear;
    std::vector<double> outputs;  // Presses, Full, Ready, Waited (ms)
  } steps[] = {
      {0, -1, 0, {1, 0, 0, 0}},        {100, 0, 0, {1, 0, 0, 0}},
      {200, -1, 0, {2, 0, 0, 0}},      {300, -1, 0, {2, 0, 0, 0}},       // held: no new edge
      {400, 0, 0, {2, 0, 0, 0}},       {1000, -1, 0, {3, -1, 0, 0}},     // full: the timer starts
      {2500, -1, 0, {3, -1, 0, 1500}}, {3000, 0, 0, {3, -1, -1, 2000}},  // two seconds
      {9000, 0, 0, {3, -1, -1, 2000}},                                   // ET stays at PT
      {9100, 0, -1, {0, 0, 0, 0}},                                       // cleared: the timer's input falls
      {9200, -1, 0, {1, 0, 0, 0}},
  };
  testing_support::Stimulus stimulus;
  HarnessOptions options;
  options.full_names = false;
  for (const Step& step : steps) {
    stimulus.push_back({step.button, step.clear});
    options.clock_ms.push_back(step.now_ms);
  }
  const auto traces = run_compiled({describe("presses")}, {stimulus}, options);
  ASSERT_EQ(traces[0].outputs.size(), std::size(steps));
  for (std::size_t n = 0; n < std::size(steps); ++n) {
    EXPECT_EQ(traces[0].outputs[n], steps[n].outputs) << "step " << n + 1 << " at " << steps[n].now_ms << " ms";
    EXPECT_TRUE(traces[0].ok[n]);
  }
}

TEST(FunctionBlockHeaders, ClockReadsTheSameClockFromTheProgramsStart) {
  TempDir dir;
  SchemeBuilder s("clocked");
  const SourceRef enable = s.input("Enable", "BOOL", 0, 0);
  s.output("Ms", "LREAL", 20, 0, block_output(s.block("CLOCK", "", 10, 0, {enable})));
  ASSERT_EQ(s.save("clocked.y7"), 0);
  ASSERT_EQ(run_program("env -u PLCSTD -u INCLUDE '" + bin_dir() + "/y7comp' clocked 2>&1").exit_code, 0);
  HarnessOptions options;
  options.full_names = false;
  options.clock_ms = {500, 1200, 1300};  // the test clock reads 0 when the program starts
  const auto traces = run_compiled({describe("clocked")}, {{{-1}, {-1}, {0}}}, options);
  EXPECT_EQ(testing_support::first_values(traces[0], 0, 3), (std::vector<double>{500, 1200, 0}));
}

TEST(FunctionBlockHeaders, EveryHeaderBuildsWithTheRunTimesOwnClock) {
  TempDir dir;
  std::vector<std::string> headers;
  for (const library::StandardBlock& block : library::standard_blocks()) {
    // Each header stands on its own, named as y7comp includes it.
    std::string header = block.type_name;
    for (char& c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    headers.push_back(header + ".hpp");
    const auto alone = check_headers({headers.back()});
    EXPECT_EQ(alone.exit_code, 0) << headers.back() << "\n" << alone.out;
  }
  const auto together = check_headers(headers);
  EXPECT_EQ(together.exit_code, 0) << together.out;
}

TEST(FunctionBlockHeaders, TheRunTimesClockCountsMilliseconds) {
  const std::uint32_t before = sh_clock_ms();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::uint32_t elapsed = sh_clock_ms() - before;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 10'000u);
}

}  // namespace
}  // namespace zelta
