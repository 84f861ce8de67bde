// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/simulation.h"

#include <gtest/gtest.h>

#include "item_text_of.h"
#include "scheme_dir.h"

namespace zelta::runa {
namespace {

using testing::text_of;

// Each test gets its own Simulation and, through SchemeDir, a fresh current folder for its schemes
// and stimulus files.
class RunaSimulation : public testing::SchemeDir {
 protected:
  // pump: Run follows Start, Stopped is its negation.
  void save_pump() {
    SchemeBuilder s("pump");
    const SourceRef start = s.input("Start", "BOOL", 0, 2);
    s.output("Run", "BOOL", 10, 2, start);
    // Stopped reads Start through an inverted source, with no block between them.
    s.output("Stopped", "BOOL", 10, 4, inverted(start));
    save(s, "pump.y7");
  }

  Simulation simulation_;
};

TEST_F(RunaSimulation, AStimulusFileLoadsItsSchemeAndSetsInputsOverTheSteps) {
  save_pump();
  // Stimulus names match inputs in any case, so start sets Start. An assignment to a name that no
  // input has, such as nobody, does not stop the load.
  write_text("pump.vis", "% pump test\npump\nperiod = 0.05\n0:\nstart = 1\nnobody = 5\n10:\nstart = 0\n");

  ASSERT_EQ(load(simulation_, "pump.vis"), 0);
  // The scheme named in the stimulus file is stored with an upper-case .Y7 extension.
  EXPECT_EQ(simulation_.file_name, "pump.Y7");
  EXPECT_DOUBLE_EQ(simulation_.step_period, 0.05);
  EXPECT_EQ(text_of(simulation_, ItemTable::kInputs, 0), "TRUE");  // at once, before any step
  // Block 10 takes effect for the tenth step, so the first nine steps still run with Start true.
  for (int n = 1; n <= 9; ++n) ASSERT_EQ(step(simulation_, 0), 0);
  EXPECT_EQ(text_of(simulation_, ItemTable::kOutputs, 0), "TRUE");
  EXPECT_EQ(text_of(simulation_, ItemTable::kOutputs, 1), "FALSE");  // the file's true is 1
  ASSERT_EQ(step(simulation_, 0), 0);
  EXPECT_EQ(text_of(simulation_, ItemTable::kInputs, 0), "FALSE");
  EXPECT_EQ(text_of(simulation_, ItemTable::kOutputs, 0), "FALSE");
  EXPECT_EQ(text_of(simulation_, ItemTable::kOutputs, 1), "TRUE");
}

TEST_F(RunaSimulation, LoadResults) {
  save_pump();
  write_text("comments.vis", "% nothing here\n");
  write_text("noperiod.vis", "pump\n0:\n");
  write_text("nozero.vis", "pump\nperiod=0.1\n");
  write_text("badline.vis", "pump\nperiod=0.1\n0:\nstart\n");
  write_text("noscheme.vis", "absent\nperiod=0.1\n0:\n");
  struct Case {
    const char* name;
    int result;
  };
  // A name without an extension gives 1, and folder.v2/pump shows that a dot in a folder name does
  // not count as one; PUMP.Y7 loads. A comments-only file and one without a 0: block give 3. A
  // missing period or a line without = gives 4. A missing scheme or stimulus file gives 5.
  for (const Case& c : {Case{"pump", 1}, Case{"folder.v2/pump", 1}, Case{"PUMP.Y7", 0}, Case{"absent.y7", 5},
                        Case{"comments.vis", 3}, Case{"noperiod.vis", 4}, Case{"nozero.vis", 3}, Case{"badline.vis", 4},
                        Case{"noscheme.vis", 5}, Case{"absent.vis", 5}}) {
    Simulation simulation;
    EXPECT_EQ(load(simulation, c.name), c.result) << c.name;
    EXPECT_EQ(simulation.loaded, c.result == 0) << c.name;
  }
  Simulation other;
  // An unknown extension such as .txt returns 0 yet loads nothing.
  EXPECT_EQ(load(other, "pump.txt"), 0);
  EXPECT_FALSE(other.loaded);
}

TEST_F(RunaSimulation, AFailedLoadKeepsWhatWasLoaded) {
  save_pump();
  write_text("pump.vis", "pump\nperiod=0.5\n0:\n");
  ASSERT_EQ(load(simulation_, "pump.vis"), 0);
  // The failed load leaves the scheme, its file name and the stimulus period in place.
  EXPECT_EQ(load(simulation_, "absent.y7"), 5);
  EXPECT_EQ(simulation_.file_name, "pump.Y7");
  EXPECT_DOUBLE_EQ(simulation_.step_period, 0.5);
  // A scheme loaded directly ends the stimulus file and its period.
  ASSERT_EQ(load(simulation_, "pump.y7"), 0);
  // A direct load keeps the file name exactly as it was given.
  EXPECT_EQ(simulation_.file_name, "pump.y7");
  EXPECT_DOUBLE_EQ(simulation_.step_period, kDefaultStepPeriod);
}

TEST_F(RunaSimulation, NothingWorksBeforeALoad) {
  // Before any load each call gives 1, and value_by_name returns that code as its value.
  EXPECT_EQ(step(simulation_, 0), 1);
  EXPECT_EQ(set_input(simulation_, 0, "1"), 1);
  EXPECT_EQ(text_of(simulation_, ItemTable::kOutputs, 0), "[1]");
  EXPECT_EQ(value_by_name(simulation_, "Run"), 1);
}

TEST_F(RunaSimulation, SetInputReadsTheTextAsALiteralOfTheInputsType) {
  SchemeBuilder s("typed");
  s.input("B", "BOOL", 0, 2);
  s.input("I", "INT", 0, 4);
  s.input("L", "LREAL", 0, 6);
  s.input("T", "TIME", 0, 8);
  s.input("S", "STRING", 0, 10);
  s.input("W", "WORD", 0, 12);
  save(s, "typed.y7");
  ASSERT_EQ(load(simulation_, "typed.y7"), 0);

  struct Case {
    int index;
    const char* text;
    int result;
    const char* shown;  // the input's text afterwards
  };
  // A text that fails gives a code that depends on the type: 3 for BOOL, 4 for INT, 5 for LREAL
  // and 6 for TIME. The input then shows its zero. An index outside the six inputs gives 2. INT
  // keeps the low 16 bits, so 40000 - 65536 = -25536, and t#1m_30s is 60 + 30 = 90 s.
  const Case cases[] = {
      {0, "yes", 3, "FALSE"},
      {0, "true", 0, "TRUE"},
      {0, "0", 0, "FALSE"},
      {1, "DINT#7", 4, "0"},
      {1, "INT#-7", 0, "-7"},
      {1, "40000", 0, "-25536"},
      {2, "REAL#2", 5, "0"},
      {2, "0.1", 0, "0.10000000000000000555"},
      {3, "T#12h", 6, "T#0.000s"},
      {3, "-1", 6, "T#0.000s"},
      {3, "t#1m_30s", 0, "T#90.000s"},
      {4, "text", 0, ""},
      {5, "WORD#9", 0, "9"},
      {6, "1", 2, "[2]"},
      {-1, "1", 2, "[2]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set_input(simulation_, c.index, c.text), c.result) << c.text;
    EXPECT_EQ(text_of(simulation_, ItemTable::kInputs, c.index), c.shown) << c.text;
  }
  EXPECT_EQ(set_input(simulation_, 0, nullptr), 0);  // no text: the type's zero
  EXPECT_EQ(text_of(simulation_, ItemTable::kInputs, 0), "FALSE");
}

// There are two inputs named X and two outputs named Y. Searching from the last entry finds the
// BOOL X and the TIME Y. The step copies the BOOL input into the temp Flag.
TEST_F(RunaSimulation, ValueByNameSearchesEachTableFromItsLastEntry) {
  SchemeBuilder s("names");
  s.input("X", "LREAL", 0, 2);
  const SourceRef flag = s.input("X", "BOOL", 0, 4);
  s.output("Y", "LREAL", 10, 2, s.constant("LREAL", "2.5", 0, 6));
  s.output("Y", "TIME", 10, 4, s.constant("TIME", "T#1.5s", 0, 8));
  s.output("Z", "INT", 10, 6, s.constant("INT", "-3", 0, 10));
  s.temp("Flag", "BOOL", flag);
  save(s, "names.y7");
  ASSERT_EQ(load(simulation_, "names.y7"), 0);
  ASSERT_EQ(set_input(simulation_, 0, "4.25"), 0);
  ASSERT_EQ(set_input(simulation_, 1, "TRUE"), 0);
  ASSERT_EQ(step(simulation_, 0), 0);

  EXPECT_EQ(value_by_name(simulation_, "X"), 1);    // the BOOL input, as 1
  EXPECT_EQ(value_by_name(simulation_, "Y"), 1.5);  // the TIME output, in seconds
  EXPECT_EQ(value_by_name(simulation_, "Z"), -3);
  EXPECT_EQ(value_by_name(simulation_, "Flag"), 1);
  EXPECT_EQ(value_by_name(simulation_, "x"), 0);  // names are exact
}

// TON PT T#1s with IN held true: Q after one second of clock, whatever the
// step period.
TEST_F(RunaSimulation, TonSwitchesAfterOneSecondOfClock) {
  SchemeBuilder s("delay");
  const int ton = s.block("TON", "Delay", 10, 2, {s.input("In", "BOOL", 0, 2), s.constant("TIME", "T#1s", 0, 4)});
  s.output("Q", "BOOL", 20, 2, block_output(ton, 0));
  s.output("ET", "TIME", 20, 4, block_output(ton, 1));
  save(s, "delay.y7");

  // With 300 ms steps the loop steps at 0, 300, 600 and 900 ms with Q FALSE. The next step, at
  // 1200 ms, turns Q TRUE while ET stays at T#1.000s, the PT.
  for (std::uint32_t period_ms : {10u, 250u, 300u}) {
    SCOPED_TRACE(period_ms);
    Simulation simulation;
    ASSERT_EQ(load(simulation, "delay.y7"), 0);
    ASSERT_EQ(set_input(simulation, 0, "TRUE"), 0);
    // A clock far from zero shows that the timer counts from its first step, not from clock zero.
    const std::uint32_t start = 3'600'000;  // 01:00:00
    std::uint32_t now = start;
    for (; now - start < 1000; now += period_ms) {
      ASSERT_EQ(step(simulation, now), 0);
      ASSERT_EQ(text_of(simulation, ItemTable::kOutputs, 0), "FALSE") << now - start << " ms";
    }
    ASSERT_EQ(step(simulation, now), 0);
    EXPECT_EQ(text_of(simulation, ItemTable::kOutputs, 0), "TRUE") << now - start << " ms";
    EXPECT_EQ(text_of(simulation, ItemTable::kOutputs, 1), "T#1.000s");
  }
}

// The simulated clock is the number of steps done times the period in milliseconds, taken modulo
// one day. So 7 x 0.25 s = 1750 ms, and 8,640,000 x 10 ms = 86,400,000 ms, a full day, wraps to 0.
TEST(RunaSimulatedClock, CountsStepPeriodsAndRollsOverAtMidnight) {
  const struct {
    std::uint64_t steps_done;
    double period;
    std::uint32_t ms;
  } cases[] = {
      {0, 0.01, 0},          {1, 0.01, 10}, {7, 0.25, 1750}, {8'640'000, 0.01, 0},  // one day of 10 ms steps
      {8'640'001, 0.01, 10}, {5, 1e306, 0},  // beyond any count: the clock stands still
      {5, 0.0, 0},
  };
  for (const auto& c : cases) {
    Simulation simulation;
    simulation.steps = c.steps_done;
    simulation.step_period = c.period;
    EXPECT_EQ(simulated_clock_ms(simulation), c.ms) << c.steps_done << " x " << c.period;
  }
}

// reads_clock is decided at load from the blocks placed. CLOCK, TON and TP set it, and so does a
// nested scheme holding a TOF; ADD, CTU and R_TRIG leave it false.
TEST_F(RunaSimulation, OnlyTimersAndClockMakeAStepReadTheTime) {
  // Inner holds a TOF, so a scheme that places Inner reads the time too.
  SchemeBuilder inner("Inner");
  const SourceRef pulse = inner.input("Pulse", "BOOL", 0, 2);
  inner.output("Q", "BOOL", 20, 2, block_output(inner.block("TOF", "Off", 10, 2, {pulse, unconnected()})));
  save(inner, "inner.y7");
  struct Case {
    const char* type;  // the one block of the scheme
    const char* instance;
    std::size_t pins;
    bool reads_clock;
  } cases[] = {
      {"ADD", "", 2, false},     {"CTU", "Count", 3, false}, {"R_TRIG", "Edge", 1, false}, {"CLOCK", "", 1, true},
      {"TON", "Delay", 2, true}, {"TP", "Pulse", 2, true},   {"Inner", "Nested", 1, true},
  };
  for (const Case& c : cases) {
    SchemeBuilder s("one");
    const SourceRef in = s.input("In", "BOOL", 0, 2);
    // Every pin of the block is wired to the same input In, with the pin count taken from the
    // case.
    const std::vector<SourceRef> pins(c.pins, in);
    s.output("Out", "BOOL", 20, 2, block_output(s.block(c.type, c.instance, 10, 2, pins)));
    save(s, "one.y7");
    Simulation simulation;
    ASSERT_EQ(load(simulation, "one.y7"), 0) << c.type;
    EXPECT_EQ(simulation.reads_clock, c.reads_clock) << c.type;
  }
}

}  // namespace
}  // namespace zelta::runa
