// SPDX-License-Identifier: Apache-2.0
// Compiled step() with the standard function blocks against the full
// simulator (runa): schemes with every block type, fed by stimulus sequences,
// are compiled with y7comp (the block types found in the library folder),
// built with the reference run-time and its function block headers, and run
// step for step beside runa, both reading one fake clock.
//
// TIME counts 10 us ticks in runa and INSECOND ticks (milliseconds) in the
// reference run-time: runa gets TIME inputs 100 times larger, and its TIME
// outputs are read back in milliseconds. Everything else must be the same
// double. They differ by design in these cases, each shown by a test at the
// end of this file:
//  1. SR and RS give Q1 = 1 for true; a BOOL output of runa keeps the 1, the
//     compiled SH_BOOL stores -1.
//  2. An inverted link out of a block's BOOL output: runa's negation gives 1,
//     the run-time's "~" gives -1.
//  3. TIME units, as above: ET of runa is 100 times ET of the compiled code.
//  4. The clock: runa's timers run on the time of day and count across
//     midnight; the compiled timers take their clock as monotonic, wrapping
//     at 2^32 ms, so a clock that goes back reads as a long time elapsed.
// The schemes below keep out of these cases and out of the differences
// between runa and the run-time that concern no function block (16-bit INT
// outputs, runa's integer functions, inverted constants).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "compiler/driver.h"
#include "core/scheme_builder.h"
#include "plugins/runa/simulation.h"
#include "tests/compiler/compiled_harness.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::describe;
using testing_support::expect_same_traces;
using testing_support::first_values;
using testing_support::HarnessOptions;
using testing_support::Root;
using testing_support::run_compiled;
using testing_support::Stimulus;
using testing_support::TempDir;
using testing_support::Trace;

constexpr double kRunaTicksPerMs = 100;
constexpr std::size_t kSteps = 60;
constexpr unsigned kSeeds = 3;

bool is_time(const std::string& type) { return type == "TIME"; }

// Compiles every scheme file of the working folder, the block types of the
// standard blocks found in the library folder of the build.
void compile_all_schemes() {
  const std::string library = "-i" + std::string(std::getenv("ZELTA_BIN_DIR")) + "/library";
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".y7") continue;
    std::ostringstream console;
    ASSERT_EQ(compiler::run_y7comp({library, entry.path().filename().string()}, console), 0) << console.str();
  }
}

Trace run_runa(const Root& root, const Stimulus& stimulus, const std::vector<std::uint32_t>& clock_ms) {
  runa::Simulation sim;
  Trace trace;
  const int loaded = runa::load(sim, root.load_name + ".y7");
  EXPECT_EQ(loaded, 0) << root.load_name;
  if (loaded != 0) return trace;
  for (std::size_t s = 0; s < stimulus.size(); ++s) {
    for (std::size_t i = 0; i < root.inputs.size(); ++i) {
      const double v = stimulus[s][i];
      if (sim.program.inputs[i])
        sim.cells.store(*sim.program.inputs[i], is_time(root.inputs[i].type) ? v * kRunaTicksPerMs : v);
    }
    trace.ok.push_back(runa::step(sim, clock_ms[s]) == 0);
    std::vector<double> outputs;
    for (std::size_t o = 0; o < root.outputs.size(); ++o) {
      const double v = sim.program.outputs[o] ? sim.cells.read(*sim.program.outputs[o]) : 0;
      outputs.push_back(is_time(root.outputs[o].type) ? v / kRunaTicksPerMs : v);
    }
    trace.outputs.push_back(outputs);
  }
  return trace;
}

// Compiles the folder's schemes and runs the roots in both under one clock;
// the traces of the compiled code and of runa, per root.
std::pair<std::vector<Trace>, std::vector<Trace>> run_both(const std::vector<std::string>& load_names,
                                                           const std::vector<Stimulus>& stimuli,
                                                           const std::vector<std::uint32_t>& clock_ms) {
  compile_all_schemes();
  std::vector<Root> roots;
  std::vector<Trace> runa;
  for (std::size_t c = 0; c < load_names.size(); ++c) {
    roots.push_back(describe(load_names[c]));
    runa.push_back(run_runa(roots.back(), stimuli[c], clock_ms));
  }
  HarnessOptions options;
  options.full_names = false;  // the function blocks' headers go by their short names
  options.clock_ms = clock_ms;
  return {run_compiled(roots, stimuli, options), runa};
}

// Steps of 0 to 700 ms, so that timers end between steps and on them.
std::vector<std::uint32_t> make_clock(unsigned seed, std::size_t steps) {
  std::mt19937 random(seed);
  const std::uint32_t increments[] = {0, 20, 50, 100, 150, 250, 400, 700};
  std::vector<std::uint32_t> clock{10'000};
  while (clock.size() < steps) clock.push_back(clock.back() + increments[random() % std::size(increments)]);
  return clock;
}

// Inputs that hold their value for a while: BOOLs toggle now and then, so
// that pulses of every length occur; presets change seldom and include the
// ends of INT, where counters stop.
Stimulus make_stimulus(const Root& root, unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](std::initializer_list<double> values) { return *(values.begin() + random() % values.size()); };
  Stimulus stimulus;
  std::vector<double> now(root.inputs.size(), 0);
  for (std::size_t s = 0; s < kSteps; ++s) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      const std::string& type = root.inputs[i].type;
      if (type == "BOOL") {
        if (random() % 5 < 2) now[i] = now[i] == 0 ? -1 : 0;
      } else if (random() % 8 == 0 || s == 0) {
        if (type == "TIME")
          now[i] = pick({0, 100, 250, 500, 1000});
        else if (type == "INT")
          now[i] = pick({0, 1, 2, 3, -2, 32767, -32768, 40000});
        else
          now[i] = pick({-2.5, 0, 3, 5, 7.5, 12});
      }
    }
    stimulus.push_back(now);
  }
  return stimulus;
}

void save_timers() {
  SchemeBuilder s("fbtimers");
  const SourceRef in = s.input("In", "BOOL", 0, 0);
  const SourceRef pt = s.input("Pt", "TIME", 0, 2);
  const SourceRef quarter = s.constant("TIME", "T#250ms", 0, 4);
  const int tp = s.block("TP", "Pulse", 10, 0, {in, pt});
  const int ton = s.block("TON", "OnDelay", 10, 4, {in, pt});
  const int tof = s.block("TOF", "OffDelay", 10, 8, {in, pt});
  const int fixed = s.block("TON", "Fixed", 10, 12, {in, quarter});
  int y = 0;
  for (const auto& [name, block] : {std::pair{"P", tp}, {"N", ton}, {"F", tof}, {"C", fixed}}) {
    s.output(std::string("Q") + name, "BOOL", 20, y, block_output(block, 0));
    s.output(std::string("E") + name, "TIME", 20, y + 1, block_output(block, 1));
    y += 2;
  }
  ASSERT_EQ(s.save("fbtimers.y7"), 0);
}

void save_counters() {
  SchemeBuilder s("fbcount");
  const SourceRef up = s.input("Up", "BOOL", 0, 0);
  const SourceRef down = s.input("Down", "BOOL", 0, 2);
  const SourceRef reset = s.input("Reset", "BOOL", 0, 4);
  const SourceRef load = s.input("Load", "BOOL", 0, 6);
  const SourceRef pv = s.input("Pv", "INT", 0, 8);
  const int ctu = s.block("CTU", "CountUp", 10, 0, {up, reset, pv});
  const int ctd = s.block("CTD", "CountDown", 10, 4, {down, load, pv});
  const int ctud = s.block("CTUD", "Both", 10, 8, {up, down, reset, load, pv});
  s.output("UQ", "BOOL", 20, 0, block_output(ctu, 0));
  s.output("UCV", "INT", 20, 1, block_output(ctu, 1));
  s.output("DQ", "BOOL", 20, 2, block_output(ctd, 0));
  s.output("DCV", "INT", 20, 3, block_output(ctd, 1));
  s.output("BQU", "BOOL", 20, 4, block_output(ctud, 0));
  s.output("BQD", "BOOL", 20, 5, block_output(ctud, 1));
  s.output("BCV", "INT", 20, 6, block_output(ctud, 2));
  ASSERT_EQ(s.save("fbcount.y7"), 0);
}

// SR and RS read through INT and LREAL outputs, which both take Q1's 1 as 1.
void save_bistables_and_edges() {
  SchemeBuilder s("fbedges");
  const SourceRef set = s.input("Set", "BOOL", 0, 0);
  const SourceRef reset = s.input("Reset", "BOOL", 0, 2);
  const int sr = s.block("SR", "SetFirst", 10, 0, {set, reset});
  const int rs = s.block("RS", "ResetFirst", 10, 4, {set, reset});
  const int fall = s.block("F_TRIG", "Fall", 10, 8, {set});
  const int rise = s.block("R_TRIG", "Rise", 10, 12, {reset});
  s.output("SRQ", "INT", 20, 0, block_output(sr));
  s.output("RSQ", "LREAL", 20, 2, block_output(rs));
  s.output("Fell", "BOOL", 20, 4, block_output(fall));
  s.output("Rose", "BOOL", 20, 6, block_output(rise));
  ASSERT_EQ(s.save("fbedges.y7"), 0);
}

// Blocks feeding blocks and functions feeding blocks: ticks counted up to a
// limit, a level above 5 resets the count, a full count waits 300 ms.
void save_chain() {
  SchemeBuilder s("fbchain");
  const SourceRef tick = s.input("Tick", "BOOL", 0, 0);
  const SourceRef level = s.input("Level", "LREAL", 0, 2);
  const SourceRef limit = s.input("Limit", "INT", 0, 4);
  const int rise = s.block("R_TRIG", "Edge", 10, 0, {tick});
  const int high = s.block("GT", "", 10, 2, {level, s.constant("LREAL", "5.0", 0, 6)});
  const int low = s.block("LT", "", 10, 6, {level, s.constant("LREAL", "0", 0, 8)});
  const int count = s.block("CTU", "Counter", 20, 0, {block_output(rise), block_output(high), limit});
  const int wait = s.block("TON", "Settle", 30, 0, {block_output(count, 0), s.constant("TIME", "T#300ms", 20, 6)});
  const int hold = s.block("TOF", "Hold", 20, 8, {block_output(low), s.constant("TIME", "T#0.2s", 10, 10)});
  s.output("Done", "BOOL", 40, 0, block_output(wait, 0));
  s.output("Waited", "TIME", 40, 2, block_output(wait, 1));
  s.output("Count", "INT", 40, 4, block_output(count, 1));
  s.output("Low", "BOOL", 40, 6, block_output(hold, 0));
  ASSERT_EQ(s.save("fbchain.y7"), 0);
}

// A scheme type with function blocks inside, placed twice.
void save_nested() {
  SchemeBuilder inner("DEBOUNCE");
  const SourceRef x = inner.input("X", "BOOL", 0, 0);
  const int settle = inner.block("TON", "Settle", 10, 0, {x, inner.constant("TIME", "T#100ms", 0, 2)});
  const int rise = inner.block("R_TRIG", "Rise", 10, 4, {x});
  inner.output("Y", "BOOL", 20, 0, block_output(settle));
  inner.output("Edge", "BOOL", 20, 2, block_output(rise));
  ASSERT_EQ(inner.save("DEBOUNCE.y7"), 0);
  SchemeBuilder s("fbnest");
  const SourceRef a = s.input("A", "BOOL", 0, 0);
  const SourceRef b = s.input("B", "BOOL", 0, 2);
  const int da = s.block("DEBOUNCE", "Da", 10, 0, {a});
  const int db = s.block("DEBOUNCE", "Db", 10, 4, {b});
  s.output("YA", "BOOL", 20, 0, block_output(da, 0));
  s.output("EA", "BOOL", 20, 2, block_output(da, 1));
  s.output("YB", "BOOL", 20, 4, block_output(db, 0));
  ASSERT_EQ(s.save("fbnest.y7"), 0);
}

// fbcount driven to the ends of INT: PV loaded at 32767 and at -32768, then
// edges that would count beyond them.
Stimulus saturating_counts() {
  Stimulus stimulus;
  auto add = [&](double up, double down, double reset, double load, double pv) {
    stimulus.push_back({up, down, reset, load, pv});
  };
  add(0, 0, 0, -1, 32767);
  for (int edge = 0; edge < 3; ++edge) {
    add(-1, 0, 0, 0, 32767);
    add(0, 0, 0, 0, 32767);
  }
  add(0, 0, 0, -1, -32768);
  for (int edge = 0; edge < 3; ++edge) {
    add(0, -1, 0, 0, -32768);
    add(0, 0, 0, 0, -32768);
  }
  while (stimulus.size() < kSteps) add(0, 0, 0, 0, -32768);
  return stimulus;
}

TEST(RunaDifferential, FunctionBlocksGiveTheSameOutputsStepForStep) {
  TempDir dir;
  save_timers();
  save_counters();
  save_bistables_and_edges();
  save_chain();
  save_nested();
  const std::vector<std::string> schemes = {"fbtimers", "fbcount", "fbedges", "fbchain", "fbnest"};
  std::vector<std::string> names;
  std::vector<Stimulus> stimuli;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    for (const std::string& scheme : schemes) {
      names.push_back(scheme);
      stimuli.push_back(make_stimulus(describe(scheme), seed * 100 + static_cast<unsigned>(names.size())));
    }
  }
  names.push_back("fbcount");
  stimuli.push_back(saturating_counts());
  const auto [compiled, runa] = run_both(names, stimuli, make_clock(7, kSteps));
  ASSERT_EQ(compiled.size(), names.size());
  std::vector<std::vector<bool>> moved(schemes.size());  // per scheme, per output: did it ever change?
  for (std::size_t c = 0; c < names.size(); ++c) {
    const Root root = describe(names[c]);
    expect_same_traces(names[c], root, compiled[c], runa[c]);
    if (c >= schemes.size() * kSeeds) continue;  // the hand-made stimulus
    auto& outputs_moved = moved[c % schemes.size()];
    outputs_moved.resize(root.outputs.size());
    for (std::size_t o = 0; o < root.outputs.size(); ++o) {
      const auto values = first_values(runa[c], o, kSteps);
      if (std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) != values.end())
        outputs_moved[o] = true;
    }
  }
  // Every output changes in some run, so that the comparison means something.
  for (std::size_t k = 0; k < schemes.size(); ++k) {
    for (std::size_t o = 0; o < moved[k].size(); ++o) {
      EXPECT_TRUE(moved[k][o]) << schemes[k] << " output " << describe(schemes[k]).outputs[o].name << " never changes";
    }
  }
}

// The differences by design, numbered as at the top of this file.

TEST(RunaDifferenceByDesign, BistableQ1IsOneInRuna) {
  TempDir dir;
  SchemeBuilder s("bistab");
  const SourceRef set = s.input("Set", "BOOL", 0, 0);
  s.output("Q", "BOOL", 20, 0, block_output(s.block("SR", "Latch", 10, 0, {set, unconnected()})));
  ASSERT_EQ(s.save("bistab.y7"), 0);
  const auto [compiled, runa] = run_both({"bistab"}, {{{-1}, {0}}}, {0, 0});
  EXPECT_EQ(first_values(runa[0], 0, 2), (std::vector<double>{1, 1}));
  EXPECT_EQ(first_values(compiled[0], 0, 2), (std::vector<double>{-1, -1}));
}

TEST(RunaDifferenceByDesign, InvertedLinkOutOfABlockIsOneInRuna) {
  TempDir dir;
  SchemeBuilder s("invq");
  const SourceRef clk = s.input("Clk", "BOOL", 0, 0);
  s.output("NotRose", "BOOL", 20, 0, inverted(block_output(s.block("R_TRIG", "Rise", 10, 0, {clk}))));
  ASSERT_EQ(s.save("invq.y7"), 0);
  const auto [compiled, runa] = run_both({"invq"}, {{{-1}, {-1}}}, {0, 0});
  EXPECT_EQ(first_values(runa[0], 0, 2), (std::vector<double>{0, 1}));
  EXPECT_EQ(first_values(compiled[0], 0, 2), (std::vector<double>{0, -1}));
}

TEST(RunaDifferenceByDesign, TimeCountsTicksOfTenMicrosecondsInRuna) {
  TempDir dir;
  SchemeBuilder s("units");
  const SourceRef in = s.input("In", "BOOL", 0, 0);
  const int ton = s.block("TON", "Delay", 10, 0, {in, s.constant("TIME", "T#1s", 0, 2)});
  s.output("Et", "TIME", 20, 0, block_output(ton, 1));
  ASSERT_EQ(s.save("units.y7"), 0);
  compile_all_schemes();
  const Root root = describe("units");
  const Stimulus stimulus = {{-1}, {-1}, {-1}};
  const std::vector<std::uint32_t> clock = {1000, 1250, 2500};
  HarnessOptions options;
  options.full_names = false;
  options.clock_ms = clock;
  const Trace compiled = run_compiled({root}, {stimulus}, options)[0];
  runa::Simulation sim;
  ASSERT_EQ(runa::load(sim, "units.y7"), 0);
  std::vector<double> runa_et;
  for (std::size_t step = 0; step < clock.size(); ++step) {
    sim.cells.store(*sim.program.inputs[0], stimulus[step][0]);
    ASSERT_EQ(runa::step(sim, clock[step]), 0);
    runa_et.push_back(sim.cells.read(*sim.program.outputs[0]));
  }
  EXPECT_EQ(first_values(compiled, 0, 3), (std::vector<double>{0, 250, 1000}));  // milliseconds
  EXPECT_EQ(runa_et, (std::vector<double>{0, 25'000, 100'000}));                 // 10 us ticks
}

TEST(RunaDifferenceByDesign, RunaCountsAcrossMidnightTheCompiledClockIsMonotonic) {
  TempDir dir;
  SchemeBuilder s("midnight");
  const SourceRef in = s.input("In", "BOOL", 0, 0);
  s.output("Q", "BOOL", 20, 0, block_output(s.block("TON", "Delay", 10, 0, {in, s.constant("TIME", "T#1s", 0, 2)})));
  ASSERT_EQ(s.save("midnight.y7"), 0);
  // Started 500 ms before midnight, read 600 ms later.
  const auto [compiled, runa] = run_both({"midnight"}, {{{-1}, {-1}}}, {86'399'500, 100});
  EXPECT_EQ(first_values(runa[0], 0, 2), (std::vector<double>{0, 0}));       // 600 ms of 1 s
  EXPECT_EQ(first_values(compiled[0], 0, 2), (std::vector<double>{0, -1}));  // the clock went back: elapsed
}

}  // namespace
}  // namespace zelta
