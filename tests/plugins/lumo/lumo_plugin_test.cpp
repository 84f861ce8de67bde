// SPDX-License-Identifier: Apache-2.0
// lumo.so through the plug-in interface, bound as every host binds it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "core/scheme_builder.h"
#include "library/prototype.h"
#include "plugins/shp/shp_host.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/shp/inner_adder.h"

namespace {

using namespace zelta;
using testing_support::bin_dir;
using testing_support::TempDir;

// The plug-in is bound once per suite into the static lumo_ and is started and stopped around each
// test. dir_ gives each test a fresh working folder, which load writes into.
class Lumo : public testing::Test {
 protected:
  // If binding fails here, every test in the suite fails, since lumo_ stays unbound.
  static void SetUpTestSuite() { ASSERT_EQ(shp::bind_plugin(lumo_, bin_dir() + "/lumo.so"), shp::kBound); }
  static void TearDownTestSuite() { shp::unbind_plugin(lumo_); }

  void SetUp() override {
    ASSERT_NE(lumo_.start, nullptr);
    // Empty parameters keep the real clock; see OtherParametersKeepTheRealClock.
    ASSERT_EQ(lumo_.start(""), shp::kOk);
  }
  void TearDown() override { lumo_.stop(); }

  // Writes the scheme into the working folder and loads it.
  int load(SchemeBuilder& b) {
    const std::string name = b.scheme().name(0);
    // -99 keeps a save failure apart from any result the plug-in itself returns.
    if (b.save(name + ".y7") != 0) return -99;
    // The scheme is loaded by its name without the ".y7" ending, and the plug-in looks the file up
    // in the working folder.
    return lumo_.load_shema(name.c_str());
  }

  std::string input_text(int index) { return text_of(lumo_.get_input, index); }
  std::string output_text(int index) { return text_of(lumo_.get_output, index); }
  std::string temp_text(int index) { return text_of(lumo_.get_tempo, index); }

  // The buffer starts out as "unset". Any result other than kOk becomes "result N", so a failed
  // call shows its code in the comparison.
  static std::string text_of(int (*get)(int, char*), int index) {
    char buffer[shp::kValueBufferSize] = "unset";
    const int result = get(index, buffer);
    return result == shp::kOk ? buffer : "result " + std::to_string(result);
  }

  static shp::Plugin lumo_;
  TempDir dir_;
};

shp::Plugin Lumo::lumo_;

// In (BOOL) -> NOT -> Out (BOOL); Real (LREAL) -> MOVE -> Copy (LREAL);
// Period (TIME) -> temp Held (TIME).
SchemeBuilder sample() {
  // The tests rely on this layout: inputs 0 to 2 are In, Real and Period, outputs 0 and 1 are Out
  // and Copy, and temp 0 is Held.
  SchemeBuilder b("Sample");
  const SourceRef in = b.input("In", "BOOL", 0, 2);
  const SourceRef real = b.input("Real", "LREAL", 0, 4);
  const SourceRef period = b.input("Period", "TIME", 0, 6);
  b.output("Out", "BOOL", 20, 2, block_output(b.block("NOT", "N", 10, 2, {in})));
  b.output("Copy", "LREAL", 20, 4, block_output(b.block("MOVE", "M", 10, 4, {real})));
  b.temp("Held", "TIME", period);
  return b;
}

TEST_F(Lumo, NamesItself) {
  const std::string name = lumo_.get_name();
  const std::string banner = "LUMO - Простой симулятор FBD\n";
  ASSERT_TRUE(name.starts_with(banner)) << name;
  EXPECT_GT(name.size(), banner.size());  // the maker line
  EXPECT_STREQ(lumo_.get_version(), "v1.0.2");
}

// Before any scheme is loaded, each entry point returns -1, including those that return a double.
TEST_F(Lumo, EveryCallWithoutASchemeGivesMinusOne) {
  char buffer[shp::kValueBufferSize];
  EXPECT_EQ(lumo_.step(), -1);
  EXPECT_EQ(lumo_.set_input(0, "1"), -1);
  EXPECT_EQ(lumo_.get_input(0, buffer), -1);
  EXPECT_EQ(lumo_.get_output(0, buffer), -1);
  EXPECT_EQ(lumo_.get_tempo(0, buffer), -1);
  EXPECT_EQ(lumo_.get_value("In"), -1.0);
  EXPECT_EQ(lumo_.get_y7_file(buffer), -1);
  EXPECT_EQ(lumo_.get_step(), -1.0);
  EXPECT_EQ(lumo_.func(), -1);
}

TEST_F(Lumo, RunsAScheme) {
  SchemeBuilder b = sample();
  ASSERT_EQ(load(b), shp::kOk);
  EXPECT_EQ(lumo_.func(), 0);
  // This 0.1 step fits the simulated clock, which advances by 100 per step in
  // TheSimulatedClockCountsStepPeriodsFromTheLoad.
  EXPECT_EQ(lumo_.get_step(), 0.1);
  EXPECT_EQ(output_text(0), "FALSE");
  // LREAL values are shown with four decimals and an "s" ending; TIME values are shown as T# with
  // three decimals.
  EXPECT_EQ(output_text(1), "0.0000s");
  EXPECT_EQ(temp_text(0), "T#0.000s");

  EXPECT_EQ(lumo_.set_input(0, "TRUE"), shp::kOk);
  EXPECT_EQ(lumo_.set_input(1, "3.14159"), shp::kOk);
  EXPECT_EQ(lumo_.set_input(2, "T#1.5s"), shp::kOk);
  EXPECT_EQ(output_text(0), "FALSE");  // nothing moves before a step
  EXPECT_EQ(lumo_.step(), shp::kOk);
  EXPECT_EQ(input_text(0), "TRUE");
  // NOT of the now TRUE In gives FALSE. The FALSE shown before this step was only the value from
  // before any computation.
  EXPECT_EQ(output_text(0), "FALSE");
  EXPECT_EQ(output_text(1), "3.1416s");
  EXPECT_EQ(temp_text(0), "T#1.500s");
  // A true BOOL reads as -1 through get_value.
  EXPECT_EQ(lumo_.get_value("In"), -1.0);
  // get_value gives 3.14 for the 3.14159 that was set, while the text above shows 3.1416.
  EXPECT_EQ(lumo_.get_value("Copy"), 3.14);
  // TIME reads in milliseconds: 1.5 s gives 1500.
  EXPECT_EQ(lumo_.get_value("Held"), 1500.0);
  // An unknown name gives 0, not the -1 that is returned when no scheme is loaded.
  EXPECT_EQ(lumo_.get_value("Nothing"), 0.0);

  EXPECT_EQ(lumo_.set_input(0, "0"), shp::kOk);
  EXPECT_EQ(lumo_.step(), shp::kOk);
  EXPECT_EQ(output_text(0), "TRUE");
}

TEST_F(Lumo, RefusesTextsThatAreNoLiteralOfTheInputsType) {
  SchemeBuilder b = sample();
  ASSERT_EQ(load(b), shp::kOk);
  // Any rejected literal returns kBadBool, TIME inputs included, and the input keeps its earlier
  // value.
  EXPECT_EQ(lumo_.set_input(0, "yes"), shp::kBadBool);
  EXPECT_EQ(lumo_.set_input(2, "T#12h"), shp::kBadBool);
  EXPECT_EQ(lumo_.set_input(2, "-1"), shp::kBadBool);
  EXPECT_EQ(input_text(0), "FALSE");
  EXPECT_EQ(lumo_.set_input(0, "1"), shp::kOk);
  EXPECT_EQ(input_text(0), "TRUE");
  EXPECT_EQ(lumo_.get_value("In"), -1.0);
  EXPECT_EQ(lumo_.set_input(1, nullptr), shp::kOk);  // no text: 0
  EXPECT_EQ(input_text(1), "0.0000s");
}

TEST_F(Lumo, IndicesOutsideTheirTablesGiveTwo) {
  SchemeBuilder b = sample();
  ASSERT_EQ(load(b), shp::kOk);
  char buffer[shp::kValueBufferSize];
  // Sample has three inputs, two outputs and one temp, so the first index out of range is 3, 2 and
  // 1 respectively.
  for (int index : {-1, 3}) {
    EXPECT_EQ(lumo_.set_input(index, "1"), shp::kBadIndex);
    EXPECT_EQ(lumo_.get_input(index, buffer), shp::kBadIndex);
  }
  for (int index : {-1, 2}) EXPECT_EQ(lumo_.get_output(index, buffer), shp::kBadIndex);
  for (int index : {-1, 1}) EXPECT_EQ(lumo_.get_tempo(index, buffer), shp::kBadIndex);
}

TEST_F(Lumo, ValueTextsFitTheHostsBuffer) {
  SchemeBuilder b = sample();
  ASSERT_EQ(load(b), shp::kOk);
  ASSERT_EQ(lumo_.set_input(1, "1e300"), shp::kOk);
  // The buffer is larger than kValueBufferSize and filled with 'x'. 1e300 makes a long text, and
  // the byte just past kValueBufferSize must stay untouched.
  char buffer[400];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(lumo_.get_input(1, buffer), shp::kOk);
  EXPECT_LT(std::strlen(buffer), static_cast<std::size_t>(shp::kValueBufferSize));
  EXPECT_EQ(buffer[shp::kValueBufferSize], 'x');
}

TEST_F(Lumo, GivesTheSchemesOwnNameAsItsFile) {
  // The scheme is named PumpCtl but saved as pump.y7 and loaded as "Pump". get_y7_file must report
  // the scheme's own name, not the file it came from.
  SchemeBuilder b("PumpCtl");
  b.output("Out", "INT", 20, 2, b.input("In", "INT", 0, 2));
  ASSERT_EQ(b.save("pump.y7"), 0);
  ASSERT_EQ(lumo_.load_shema("Pump"), shp::kOk);
  char buffer[shp::kValueBufferSize];
  ASSERT_EQ(lumo_.get_y7_file(buffer), shp::kOk);
  EXPECT_STREQ(buffer, "PumpCtl.y7");
}

TEST_F(Lumo, RefusesSchemesThatCannotRun) {
  // Three kinds of scheme are refused: one using an unknown type Pump, one using itself, and one
  // using the standard block TON.
  SchemeBuilder uses_missing_type("Broken");
  uses_missing_type.output("O", "INT", 20, 2,
                           block_output(uses_missing_type.block("Pump", "P", 10, 2, {unconnected(), unconnected()})));
  SchemeBuilder uses_itself("Self");
  uses_itself.output("O", "INT", 20, 2, block_output(uses_itself.block("Self", "S", 10, 2, {})));

  // Refused even beside the block type file of the library.
  ASSERT_EQ(zelta::library::prototype_of(*zelta::library::find_standard_block("TON")).save("TON.y7"), 0);
  SchemeBuilder uses_timer("Timed");
  uses_timer.output("O", "BOOL", 20, 2,
                    block_output(uses_timer.block("TON", "T", 10, 2, {unconnected(), unconnected()})));

  SchemeBuilder good = sample();
  for (SchemeBuilder* refused : {&uses_missing_type, &uses_itself, &uses_timer}) {
    // A good scheme is loaded first, so each refused load also shows that the earlier simulation
    // is dropped.
    ASSERT_EQ(load(good), shp::kOk);
    EXPECT_EQ(load(*refused), shp::kLoadFailed) << refused->scheme().name(0);
    EXPECT_EQ(lumo_.func(), -1);  // the earlier simulation is gone too
  }
  // A name with no file and a null name are both refused in the same way.
  EXPECT_EQ(lumo_.load_shema("missing"), shp::kLoadFailed);
  EXPECT_EQ(lumo_.load_shema(nullptr), shp::kLoadFailed);
}

// CLOCK fed by a true input, shown at an LREAL output.
SchemeBuilder clock_scheme() {
  SchemeBuilder b("Clk");
  b.output("Ms", "LREAL", 20, 2, block_output(b.block("CLOCK", "C", 10, 2, {b.input("On", "BOOL", 0, 2)})));
  return b;
}

TEST_F(Lumo, TheSimulatedClockCountsStepPeriodsFromTheLoad) {
  SchemeBuilder b = clock_scheme();
  // start may be called again while the plug-in is already started; the fixture's own start("")
  // came first.
  ASSERT_EQ(lumo_.start("simclock"), shp::kOk);
  for (int load_count = 0; load_count < 2; ++load_count) {  // every load starts the clock at 0
    ASSERT_EQ(load(b), shp::kOk);
    ASSERT_EQ(lumo_.set_input(0, "1"), shp::kOk);
    // After each load the clock reads 0 on the first step and then rises by 100 per step.
    for (const double expected : {0.0, 100.0, 200.0}) {
      ASSERT_EQ(lumo_.step(), shp::kOk);
      EXPECT_EQ(lumo_.get_value("Ms"), expected);
    }
  }
}

TEST_F(Lumo, OtherParametersKeepTheRealClock) {
  SchemeBuilder b = clock_scheme();
  // Only the exact lowercase "simclock" turns on the simulated clock: other case, a trailing
  // space, empty text and null all leave the real clock.
  for (const char* parameters : std::initializer_list<const char*>{"", "SIMCLOCK", "simclock ", nullptr}) {
    ASSERT_EQ(lumo_.start(parameters), shp::kOk);
    ASSERT_EQ(load(b), shp::kOk);
    ASSERT_EQ(lumo_.set_input(0, "1"), shp::kOk);
    // The 2 ms sleep makes sure the real clock reads at least 2 by the first step.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(lumo_.step(), shp::kOk);
    // The plug-in's own clock has run since it was loaded; a simulated one
    // would read 0 at the first step.
    EXPECT_GE(lumo_.get_value("Ms"), 2.0) << (parameters ? parameters : "null");
  }
}

// Unlike text_of, this passes the buffer size to the plug-in, which cuts the text to fit.
std::string pin_text(const shp::Plugin& plugin, int block, int pin) {
  char buffer[shp::kValueBufferSize] = "unset";
  const int result = plugin.get_pin_value(block, pin, buffer, sizeof buffer);
  return result == shp::kOk ? buffer : "result " + std::to_string(result);
}

// N + 2 into a nested scheme that adds 10 and gives Y; NOT In gives Out.
TEST_F(Lumo, ShowsTheValuesOfBlockOutputPinsAfterEachStep) {
  ASSERT_EQ(testing_support::save_inner_adder(), 0);
  SchemeBuilder b("Pins");
  const SourceRef n = b.input("N", "LREAL", 0, 2);
  const SourceRef in = b.input("In", "BOOL", 0, 8);
  // Blocks are numbered in the order they are placed: ADD is 0, Inner is 1 and NOT is 2. They are
  // addressed that way below.
  const int add = b.block("ADD", "", 10, 2, {n, b.constant("LREAL", "2", 0, 4)});
  b.output("Y", "LREAL", 30, 2, block_output(b.block("Inner", "Nested", 20, 2, {block_output(add)})));
  b.output("Out", "BOOL", 20, 8, block_output(b.block("NOT", "", 10, 8, {in})));

  ASSERT_NE(lumo_.get_pin_value, nullptr);
  // get_pin_value returns 1 when nothing is loaded, where the other calls return -1.
  EXPECT_EQ(pin_text(lumo_, 0, 0), "result 1");  // nothing loaded
  ASSERT_EQ(load(b), shp::kOk);
  struct Case {
    const char* n;
    const char* in;
    const char* sum;      // block 0
    const char* nested;   // block 1
    const char* negated;  // block 2: an ANY_BIT pin, shown as a number
  };
  const Case cases[] = {
      {"3", "FALSE", "5", "15.0000s", "-1"},
      {"-4.5", "TRUE", "-2", "7.5000s", "0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(lumo_.set_input(0, c.n), shp::kOk);
    ASSERT_EQ(lumo_.set_input(1, c.in), shp::kOk);
    ASSERT_EQ(lumo_.step(), shp::kOk);
    EXPECT_EQ(pin_text(lumo_, 0, 0), c.sum) << c.n;
    EXPECT_EQ(pin_text(lumo_, 1, 0), c.nested) << c.n;
    EXPECT_EQ(pin_text(lumo_, 2, 0), c.negated) << c.in;
  }
  // Each block or pin index outside the scheme, either below zero or past the end, gives result 2.
  for (const auto& [block, pin] : {std::pair{3, 0}, {-1, 0}, {0, 1}, {1, -1}}) {
    EXPECT_EQ(pin_text(lumo_, block, pin), "result 2") << block << "," << pin;
  }
  char cut[4] = "xxx";
  // With size 3, "7.5000s" is cut to "7." plus the terminating null.
  ASSERT_EQ(lumo_.get_pin_value(1, 0, cut, 3), shp::kOk);
  EXPECT_STREQ(cut, "7.");
}

TEST_F(Lumo, StartAndStopDiscardTheSimulation) {
  SchemeBuilder b = sample();
  ASSERT_EQ(load(b), shp::kOk);
  // Starting again while a scheme is loaded discards it. Stop may be called twice, and after it
  // nothing runs.
  EXPECT_EQ(lumo_.start("any parameters"), shp::kOk);
  EXPECT_EQ(lumo_.func(), -1);

  ASSERT_EQ(load(b), shp::kOk);
  EXPECT_EQ(lumo_.stop(), shp::kOk);
  EXPECT_EQ(lumo_.stop(), shp::kOk);
  EXPECT_EQ(lumo_.func(), -1);
  EXPECT_EQ(lumo_.step(), -1);
}

}  // namespace
