// SPDX-License-Identifier: Apache-2.0
// runa.so as a host sees it: loaded at run time, bound by name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "plugins/shp/shp_host.h"
#include "scheme_dir.h"
#include "tests/core/run_program.h"
#include "tests/plugins/shp/inner_adder.h"

namespace zelta::runa {
namespace {

// Each test binds runa.so anew and unbinds it afterwards, so no simulation carries over between
// tests. The SchemeDir base makes a fresh temporary folder current, and the schemes below are
// saved and loaded there by relative name.
class RunaPlugin : public testing::SchemeDir {
 protected:
  void SetUp() override { ASSERT_EQ(shp::bind_plugin(runa_, testing_support::bin_dir() + "/runa.so"), shp::kBound); }

  // Stop is called first so that a started simulation ends before the library is unbound; the null
  // check covers a plugin whose stop was never bound.
  void TearDown() override {
    if (runa_.stop) runa_.stop();
    shp::unbind_plugin(runa_);
  }

  // pump: Run follows Start, Held is a temp between them.
  void save_pump() {
    SchemeBuilder s("pump");
    s.output("Run", "BOOL", 10, 2, s.temp("Held", "BOOL", s.input("Start", "BOOL", 0, 2)));
    save(s, "pump.y7");
  }

  // A TON with PT T#1s whose IN the stimulus file holds true, steps of 0.25 s.
  void save_delay() {
    SchemeBuilder s("delay");
    const int ton = s.block("TON", "Delay", 10, 2, {s.input("In", "BOOL", 0, 2), s.constant("TIME", "T#1s", 0, 4)});
    s.output("Q", "BOOL", 20, 2, block_output(ton, 0));
    s.output("ET", "TIME", 20, 4, block_output(ton, 1));
    save(s, "delay.y7");
    // The stimulus file gives the scheme name, then the step period in seconds, then a block
    // labelled 0 whose assignments apply at load.
    write_text("delay.vis", "delay\nperiod = 0.25\n0:\nIn = 1\n");
  }

  // On a zero result the buffer is returned as written; any other result becomes the code in
  // brackets, as in "[2]" for an index out of range.
  static std::string text(int (*getter)(int, char*), int index) {
    char buffer[shp::kValueBufferSize] = "untouched";
    const int result = getter(index, buffer);
    return result == 0 ? buffer : "[" + std::to_string(result) + "]";
  }

  shp::Plugin runa_;
};

TEST_F(RunaPlugin, NamesItselfAndItsVersion) {
  const std::string name = runa_.get_name();
  const std::string banner = "RUNA - Симулятор FBD\n";
  ASSERT_EQ(name.substr(0, banner.size()), banner);
  EXPECT_GT(name.size(), banner.size());  // a maker line follows
  EXPECT_STREQ(runa_.get_version(), "v1.5.4");
}

// Before start every call reports -1, except stop, which returns 0 even when repeated.
TEST_F(RunaPlugin, BeforeStartThereIsNoSimulation) {
  char buffer[256];
  EXPECT_EQ(runa_.func(), -1);
  EXPECT_EQ(runa_.step(), -1);
  EXPECT_EQ(runa_.load_shema("pump.y7"), -1);
  EXPECT_EQ(runa_.set_input(0, "1"), -1);
  EXPECT_EQ(runa_.get_input(0, buffer), -1);
  EXPECT_EQ(runa_.get_output(0, buffer), -1);
  EXPECT_EQ(runa_.get_tempo(0, buffer), -1);
  EXPECT_EQ(runa_.get_y7_file(buffer), -1);
  EXPECT_EQ(runa_.get_value("Run"), -1.0);
  EXPECT_EQ(runa_.get_step(), -1.0);
  EXPECT_EQ(runa_.stop(), 0);
  EXPECT_EQ(runa_.stop(), 0);
}

// Once started but with nothing loaded, the calls report 1 and get_step reports 0. A name without
// an extension also gives 1, and a missing file gives 5.
TEST_F(RunaPlugin, AfterStartNothingIsLoadedYet) {
  char buffer[256];
  ASSERT_EQ(runa_.start("extra parameters"), 0);
  EXPECT_EQ(runa_.func(), 0);
  EXPECT_EQ(runa_.step(), 1);
  EXPECT_EQ(runa_.set_input(0, "1"), 1);
  EXPECT_EQ(runa_.get_input(0, buffer), 1);
  EXPECT_EQ(runa_.get_y7_file(buffer), 1);
  EXPECT_EQ(runa_.get_value("Run"), 1.0);
  EXPECT_EQ(runa_.get_step(), 0.0);
  EXPECT_EQ(runa_.load_shema("pump"), 1);
  EXPECT_EQ(runa_.load_shema("absent.y7"), 5);
}

// Block 0 of the stimulus applies at load, so the input already reads TRUE before any step; the
// block labelled 2 takes effect for the second step and turns Run off.
TEST_F(RunaPlugin, RunsAStimulusFileThroughTheInterface) {
  save_pump();
  write_text("pump.vis", "pump\nperiod = 0.05\n0:\nStart = 1\n2:\nStart = 0\n");
  ASSERT_EQ(runa_.start(""), 0);
  ASSERT_EQ(runa_.load_shema("pump.vis"), 0);
  EXPECT_DOUBLE_EQ(runa_.get_step(), 0.05);
  char file[256];
  ASSERT_EQ(runa_.get_y7_file(file), 0);
  // The scheme named in the stimulus file is reported with an upper-case .Y7 extension.
  EXPECT_STREQ(file, "pump.Y7");
  EXPECT_EQ(text(runa_.get_input, 0), "TRUE");

  ASSERT_EQ(runa_.step(), 0);
  EXPECT_EQ(text(runa_.get_output, 0), "TRUE");
  EXPECT_EQ(text(runa_.get_tempo, 0), "TRUE");
  EXPECT_EQ(runa_.get_value("Run"), 1.0);
  ASSERT_EQ(runa_.step(), 0);
  EXPECT_EQ(text(runa_.get_output, 0), "FALSE");
  EXPECT_EQ(runa_.get_value("Run"), 0.0);

  // "maybe" is no BOOL literal and gives 3; the input then takes TRUE again, so the third step
  // turns Run back on.
  EXPECT_EQ(runa_.set_input(0, "maybe"), 3);
  EXPECT_EQ(runa_.set_input(0, "TRUE"), 0);
  ASSERT_EQ(runa_.step(), 0);
  EXPECT_EQ(text(runa_.get_output, 0), "TRUE");
  // An index beyond the one input, output or temp, or a negative index, gives 2 from each getter.
  EXPECT_EQ(text(runa_.get_input, 1), "[2]");
  EXPECT_EQ(text(runa_.get_output, -1), "[2]");
  EXPECT_EQ(text(runa_.get_tempo, 1), "[2]");

  EXPECT_EQ(runa_.stop(), 0);
  EXPECT_EQ(runa_.func(), -1);
  EXPECT_EQ(runa_.stop(), 0);
}

// With the simclock parameter the clock is the number of steps done times 0.25 s. The first step
// therefore sees ET 0 and the fifth reaches the one second PT. Each load restarts the count, so
// the second run gives the same values.
TEST_F(RunaPlugin, TheSimulatedClockRunsTimersByStepsTheSameOnEveryRun) {
  save_delay();
  ASSERT_EQ(runa_.start("simclock"), 0);
  for (int run = 0; run < 2; ++run) {  // every load starts the clock at 0
    ASSERT_EQ(runa_.load_shema("delay.vis"), 0);
    for (const char* elapsed : {"T#0.000s", "T#0.250s", "T#0.500s", "T#0.750s"}) {
      ASSERT_EQ(runa_.step(), 0);
      EXPECT_EQ(text(runa_.get_output, 0), "FALSE");
      EXPECT_EQ(text(runa_.get_output, 1), elapsed);
    }
    ASSERT_EQ(runa_.step(), 0);
    EXPECT_EQ(text(runa_.get_output, 0), "TRUE");
    EXPECT_EQ(text(runa_.get_output, 1), "T#1.000s");
  }
}

TEST_F(RunaPlugin, WithoutSimclockTimersWaitForRealTime) {
  save_delay();
  // The parameter text simclock=1 does not select the simulated clock, so the timer runs on real
  // time.
  ASSERT_EQ(runa_.start("simclock=1"), 0);
  ASSERT_EQ(runa_.load_shema("delay.vis"), 0);
  for (int step = 0; step < 6; ++step) ASSERT_EQ(runa_.step(), 0);
  EXPECT_EQ(text(runa_.get_output, 0), "FALSE");  // far less than a second has passed
}

// A scheme loaded without a stimulus file gets the default period of 0.01 s. Starting again drops
// it, so step reports 1 as it does with nothing loaded.
TEST_F(RunaPlugin, StartDiscardsTheSimulationItHeld) {
  save_pump();
  ASSERT_EQ(runa_.start(""), 0);
  ASSERT_EQ(runa_.load_shema("pump.y7"), 0);
  EXPECT_DOUBLE_EQ(runa_.get_step(), 0.01);
  ASSERT_EQ(runa_.start(""), 0);
  EXPECT_EQ(runa_.step(), 1);
}

// pins: an ADD of N and 2, a TON of In whose ET no item reads, and a nested
// scheme that adds 10 to the ADD's result; a stimulus file holds In true and
// N at 3 with steps of 0.25 s.
void save_pins() {
  // The block type Inner is saved first, in the current folder, before the pins scheme that places
  // it.
  ASSERT_EQ(testing_support::save_inner_adder(), 0);
  SchemeBuilder s("pins");
  const int add = s.block("ADD", "", 10, 2, {s.input("N", "LREAL", 0, 2), s.constant("LREAL", "2", 0, 4)});
  const int ton = s.block("TON", "Delay", 10, 8, {s.input("In", "BOOL", 0, 8), s.constant("TIME", "T#1s", 0, 10)});
  const int nested = s.block("Inner", "Nested", 20, 2, {block_output(add)});
  s.output("Q", "BOOL", 20, 8, block_output(ton, 0));
  s.output("Y", "LREAL", 30, 2, block_output(nested));
  ASSERT_EQ(s.save("pins.y7"), 0);
  std::ofstream("pins.vis", std::ios::binary) << "pins\nperiod = 0.25\n0:\nIn = 1\nN = 3\n";
}

std::string pin_text(const shp::Plugin& plugin, int block, int pin) {
  char buffer[shp::kValueBufferSize] = "untouched";
  // The buffer's full size is passed, so the plugin may cut the text to fit it.
  const int result = plugin.get_pin_value(block, pin, buffer, sizeof buffer);
  return result == 0 ? buffer : "[" + std::to_string(result) + "]";
}

// Blocks are numbered in the order they were placed: 0 the ADD, 1 the TON, 2 the nested scheme.
// The ADD gives 3 + 2 = 5 and the nested block 5 + 10 = 15. The TON's ET is (steps - 1) x 0.25 s,
// so 0.5 s after three steps and the full second, with Q TRUE, after five.
TEST_F(RunaPlugin, ShowsTheValuesOfBlockOutputPinsAfterEachStep) {
  save_pins();
  ASSERT_NE(runa_.get_pin_value, nullptr);
  EXPECT_EQ(pin_text(runa_, 0, 0), "[1]");  // before start
  ASSERT_EQ(runa_.start("simclock"), 0);
  EXPECT_EQ(pin_text(runa_, 0, 0), "[1]");  // nothing loaded
  ASSERT_EQ(runa_.load_shema("pins.vis"), 0);
  struct Case {
    int steps;  // in all, since loading
    int block, pin;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 0, "5"},        {1, 1, 0, "FALSE"}, {1, 1, 1, "T#0.000s"}, {1, 2, 0, "15"}, {3, 1, 0, "FALSE"},
      {3, 1, 1, "T#0.500s"}, {5, 1, 0, "TRUE"},  {5, 1, 1, "T#1.000s"}, {5, 0, 0, "5"},  {5, 2, 0, "15"},
  };
  // Cases are sorted by step count, so the loop only ever steps forward to reach each one.
  int steps = 0;
  for (const Case& c : cases) {
    while (steps < c.steps) {
      ASSERT_EQ(runa_.step(), 0);
      ++steps;
    }
    EXPECT_EQ(pin_text(runa_, c.block, c.pin), c.text) << "block " << c.block << " pin " << c.pin << " step " << steps;
  }
  // Blocks 3 and -1 lie outside the three blocks. The ADD and the nested block have one output pin
  // and the TON has two, so the other pins give 2.
  for (const auto& [block, pin] : {std::pair{3, 0}, {-1, 0}, {0, 1}, {1, 2}, {1, -1}, {2, 1}}) {
    EXPECT_EQ(pin_text(runa_, block, pin), "[2]") << block << "," << pin;
  }
}

TEST_F(RunaPlugin, CutsAPinValueToTheBufferItIsGiven) {
  save_pins();
  ASSERT_EQ(runa_.start("simclock"), 0);
  ASSERT_EQ(runa_.load_shema("pins.vis"), 0);
  ASSERT_EQ(runa_.step(), 0);
  // The call is told five bytes, so T#0.000s is cut to its first four characters and a terminator.
  char buffer[6] = "xxxxx";
  ASSERT_EQ(runa_.get_pin_value(1, 1, buffer, 5), 0);
  EXPECT_STREQ(buffer, "T#0.");
}

}  // namespace
}  // namespace zelta::runa
