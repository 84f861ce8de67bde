// SPDX-License-Identifier: Apache-2.0
// y7sim as a user runs it: on the bundled examples and on schemes written for
// a test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/scheme_builder.h"
#include "platform/version.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

// Unlike ProgramRun, this keeps the two streams apart, so a test can demand CSV on out and nothing
// at all on err.
struct SimRun {
  int exit_code;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs y7sim in `folder` with the arguments; its standard error is caught in
// a file of the test's own temporary folder.
SimRun y7sim(const std::string& folder, const std::string& arguments) {
  TempDir scratch;
  // Standard error goes to a file in a scratch folder rather than into folder. The run's folder
  // gains no file, and out holds only standard output.
  const std::string err_file = (scratch.path() / "err").string();
  const ProgramRun run =
      run_program("cd '" + folder + "' && '" + bin_dir() + "/y7sim' " + arguments + " 2>'" + err_file + "'");
  const std::vector<std::uint8_t> err = read_bytes(err_file);
  return {run.exit_code, run.out, std::string(err.begin(), err.end())};
}

std::string examples() {
  const char* source = std::getenv("ZELTA_SOURCE_DIR");
  // With ZELTA_SOURCE_DIR unset, this falls back to ./examples relative to the working directory.
  return std::string(source ? source : ".") + "/examples";
}

TEST(Y7sim, RunsTheExamples) {
  struct Case {
    const char* arguments;
    const char* csv;
  } cases[] = {
      {"-n 5 blinker",  // a NOT toggling through its own output; a counter
       "step,Reset,Lamp,Steps\n"
       "0,FALSE,FALSE,0\n"
       "1,FALSE,TRUE,1\n"
       "2,FALSE,FALSE,2\n"
       "3,FALSE,TRUE,3\n"
       "4,FALSE,FALSE,4\n"
       "5,FALSE,TRUE,5\n"},
      // Every second row; the steps between are made all the same.
      {"-n 5 --every 2 blinker",
       "step,Reset,Lamp,Steps\n"
       "0,FALSE,FALSE,0\n"
       "2,FALSE,FALSE,2\n"
       "4,FALSE,FALSE,4\n"},
      {"-n 4 -s 3:Reset=TRUE -s 4:Reset=FALSE blinker.y7",
       "step,Reset,Lamp,Steps\n"
       "0,FALSE,FALSE,0\n"
       "1,FALSE,TRUE,1\n"
       "2,FALSE,FALSE,2\n"
       "3,TRUE,TRUE,0\n"
       "4,FALSE,FALSE,1\n"},
      // Nested PumpCtl blocks found beside the scheme: the helper pump joins
      // below 1.0 and, through its hysteresis, keeps running at 2.0; both
      // stop above 8.0, where the alarm is raised too.
      {"-n 4 -s Level=5 -s Enable=1 -s 2:Level=0.5 -s 3:Level=2 -s 4:Level=9.7 pump_station",
       "step,Level,Enable,Motor1,Motor2,Alarm,AlarmFlag\n"
       "0,0.0000s,FALSE,FALSE,FALSE,FALSE,FALSE\n"
       "1,5.0000s,TRUE,FALSE,FALSE,FALSE,FALSE\n"
       "2,0.5000s,TRUE,TRUE,TRUE,FALSE,FALSE\n"
       "3,2.0000s,TRUE,TRUE,TRUE,FALSE,FALSE\n"
       "4,9.7000s,TRUE,FALSE,FALSE,TRUE,TRUE\n"},
      {"-n 2 -s FlowA=30 -s FlowB=70 -s 2:FlowA=50 mixer",
       "step,FlowA,FlowB,Total,ShareA,Larger,OutOfBand\n"
       "0,0.0000s,0.0000s,0.0000s,0.0000s,0.0000s,FALSE\n"
       "1,30.0000s,70.0000s,100.0000s,30.0000s,70.0000s,TRUE\n"
       "2,50.0000s,70.0000s,120.0000s,41.6667s,70.0000s,FALSE\n"},
      // Paced as the editor's timer paces them, the steps give the same values.
      {"-n 2 --realtime -s FlowA=30 -s FlowB=70 -s 2:FlowA=50 mixer",
       "step,FlowA,FlowB,Total,ShareA,Larger,OutOfBand\n"
       "0,0.0000s,0.0000s,0.0000s,0.0000s,0.0000s,FALSE\n"
       "1,30.0000s,70.0000s,100.0000s,30.0000s,70.0000s,TRUE\n"
       "2,50.0000s,70.0000s,120.0000s,41.6667s,70.0000s,FALSE\n"},
      {"-n 2 --values -s FlowA=30 -s FlowB=70 -s 2:FlowA=50 mixer",
       "step,FlowA,FlowB,Total,ShareA,Larger,OutOfBand\n"
       "0,0,0,0,0,0,0\n"
       "1,30,70,100,30,70,-1\n"
       "2,50,70,120,41.67,70,0\n"},
  };
  // For mixer, Total is FlowA plus FlowB, and ShareA is FlowA's percentage of it: at step 2, 50 /
  // 120 * 100 gives 41.6667. Under --values the same rows show booleans as -1 and 0 and reals to
  // two decimals.
  for (const Case& c : cases) {
    const SimRun run = y7sim(examples(), c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, c.csv) << c.arguments;
    // A successful run writes nothing at all to standard error.
    EXPECT_EQ(run.err, "") << c.arguments;
  }
}

TEST(Y7sim, QuotesNamesAsCsvDoes) {
  TempDir dir;
  SchemeBuilder b("names");
  const SourceRef in = b.input("a,b", "INT", 0, 2);
  b.output("say \"hi\"", "INT", 20, 2, in);
  b.temp("plain", "TIME", in);
  ASSERT_EQ(b.save("names.y7"), 0);
  // -s takes the input's name with its comma as written, up to the "=".
  const SimRun run = y7sim(dir.path().string(), "-n 1 -s a,b=1500 names");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Header names with a comma or quote are wrapped in quotes, with inner quotes doubled, while
  // plain stays bare. The INT 1500 that feeds the TIME temp shows as T#1.500s.
  EXPECT_EQ(run.out,
            "step,\"a,b\",\"say \"\"hi\"\"\",plain\n"
            "0,0,0,T#0.000s\n"
            "1,1500,1500,T#1.500s\n");
}

// A stimulus file names the scheme runa runs; a scheme file of the stimulus
// file's own stem is another scheme, whose names must not head the columns.
TEST(Y7sim, NamesTheColumnsAfterTheSchemeRunaLoaded) {
  TempDir dir;
  SchemeBuilder pump("Pump");
  pump.output("Flow", "INT", 20, 2, pump.input("Speed", "INT", 0, 2));
  ASSERT_EQ(pump.save("pump.y7"), 0);
  SchemeBuilder decoy("Drive");
  decoy.output("Torque", "INT", 20, 2, decoy.input("Load", "INT", 0, 2));
  ASSERT_EQ(decoy.save("drive.y7"), 0);
  // The stimulus file starts with the scheme's name, pump, and its "speed = 7" under step 0 sets
  // the Speed column.
  std::ofstream("drive.vis") << "pump\nperiod = 0.1\n0:\nspeed = 7\n";

  const SimRun run = y7sim(dir.path().string(), "-p runa -n 1 drive.vis");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The columns come from pump.y7, not from drive.y7 with its Load and Torque. Speed is already 7
  // in row 0, and Flow follows it one step later.
  EXPECT_EQ(run.out, "step,Speed,Flow\n0,7,0\n1,7,7\n");
}

TEST(Y7sim, ReportsThePluginsResultsInTheEditorsWords) {
  TempDir dir;
  struct Case {
    const char* arguments;
    int exit_code;
    const char* err;
  } cases[] = {
      {"missing", 1,
       "y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\n"
       "y7sim: tried missing.y7: status 2 (the file cannot be opened: missing, a folder or unreadable)\n"},
      {"-n 1 -s Reset=maybe blinker", 1, "y7sim: ShP_SetInput: Неправильное значение BOOL !\nКод ошибки 3\n"},
      {"-p no-such-plugin.so blinker", 2,
       "y7sim: no-such-plugin.so: Ошибка при загрузке модуля отладки\nКод ошибки -1\n"
       "y7sim: no-such-plugin.so: cannot open shared object file: No such file or directory\n"},
      {"-p '" STUB_WITHOUT_STOP "' blinker", 2,
       "y7sim: " STUB_WITHOUT_STOP ": Ошибка при загрузке модуля отладки\nКод ошибки 13\n"
       "y7sim: " STUB_WITHOUT_STOP ": undefined symbol: ShP_Stop\n"},
  };
  // A scheme or value the plugin refuses exits with 1; a plugin that cannot be loaded exits with
  // 2. In that case the loader's own message follows the plugin's error code.
  for (const Case& c : cases) {
    const SimRun run = y7sim(examples(), c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

// One refusal code, many causes: the line after it says what the scheme core
// finds in the file.
TEST(Y7sim, TellsTheCausesOfARefusalApart) {
  TempDir dir;
  SchemeBuilder uses_missing("UsesMissing");
  // Valve has neither a file nor a built-in type, so the scheme loads but its block type cannot be
  // found.
  uses_missing.output("O", "INT", 20, 2, block_output(uses_missing.block("Valve", "V", 10, 2, {unconnected()})));
  ASSERT_EQ(uses_missing.save("usesmissing.y7"), 0);
  SchemeBuilder self("Self");
  self.output("O", "INT", 20, 2, block_output(self.block("Self", "S", 10, 2, {})));
  ASSERT_EQ(self.save("self.y7"), 0);
  SchemeBuilder uses_broken("UsesBroken");
  uses_broken.output("O", "INT", 20, 2, block_output(uses_broken.block("Broken", "B", 10, 2, {})));
  ASSERT_EQ(uses_broken.save("usesbroken.y7"), 0);
  std::ofstream("broken.y7") << "not a scheme";
  // Every block type of PinClash exists, so the refusal line has no missing type to name and says
  // so instead.
  SchemeBuilder one("One");  // one input; PinClash feeds it a second pin
  one.output("O", "INT", 20, 2, one.input("I", "INT", 0, 2));
  ASSERT_EQ(one.save("one.y7"), 0);
  SchemeBuilder pins("PinClash");
  const SourceRef in = pins.input("In", "INT", 0, 2);
  pins.output("O", "INT", 20, 2, block_output(pins.block("One", "X", 10, 2, {in, in})));
  ASSERT_EQ(pins.save("pinclash.y7"), 0);
  std::filesystem::create_directory("folder.vis");
  // good.vis names usesmissing, so the runa run reports on usesmissing.y7 rather than on the
  // stimulus file itself.
  std::ofstream("good.vis") << "usesmissing\nperiod = 0.1\n0:\n";

  const struct {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"broken", "y7sim: tried broken.y7: status 13 (not a Y7 file)\n"},
      {"usesmissing",
       "y7sim: tried usesmissing.y7: status 0 (loaded); block type Valve: no file valve.y7, no built-in Valve1\n"},
      {"self", "y7sim: tried self.y7: status 0 (loaded); block type Self uses itself\n"},
      {"usesbroken",
       "y7sim: tried usesbroken.y7: status 0 (loaded); block type Broken: broken.y7 status 13 (not a Y7 file)\n"},
      {"pinclash", "y7sim: tried pinclash.y7: status 0 (loaded), every block type found\n"},
      {"-p runa folder.vis", "y7sim: tried folder.vis: not a readable file (missing, a folder or unreadable)\n"},
      {"-p runa good.vis",
       "y7sim: tried usesmissing.y7: status 0 (loaded); block type Valve: no file valve.y7, no built-in Valve1\n"},
  };
  for (const auto& c : cases) {
    const SimRun run = y7sim(dir.path().string(), c.arguments);
    EXPECT_EQ(run.exit_code, 1) << c.arguments;
    // ends_with is used because the plugin's error text and code come before this line.
    EXPECT_TRUE(run.err.ends_with(c.line)) << c.arguments << ":\n" << run.err;
  }
}

// Each -s must fall on a step from 1 to the -n count inclusive. An -s without a step is taken as
// step 1, so under -n 0 it lies beyond the last step, as the second case shows.
TEST(Y7sim, SettingsMustFallOnAStepThatIsMade) {
  const struct {
    const char* arguments;
    const char* err;
  } cases[] = {
      {"-n 3 -s 4:Reset=1 blinker", "y7sim: -s 4:Reset is beyond the last step 3 (-n)\n"},
      {"-n 0 -s Reset=1 blinker", "y7sim: -s 1:Reset is beyond the last step 0 (-n)\n"},
      {"-s 0:Reset=1 blinker", "y7sim: steps count from 1 (row 0 shows the values as loaded): 0:Reset=1\n"},
  };
  for (const auto& c : cases) {
    const SimRun run = y7sim(examples(), c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.arguments;
    EXPECT_TRUE(run.err.starts_with(c.err)) << c.arguments << ":\n" << run.err;
    // The refusal comes before anything is written, so not even the CSV header appears.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  // Step 3 under -n 3 is accepted, because the last step counts as made.
  EXPECT_EQ(y7sim(examples(), "-n 3 -s 3:Reset=1 blinker").exit_code, 0);
}

TEST(Y7sim, HelpAndVersion) {
  for (const char* option : {"-h", "--help"}) {
    const SimRun run = y7sim(examples(), option);
    EXPECT_EQ(run.exit_code, 0) << option;
    EXPECT_TRUE(run.out.starts_with("usage: y7sim")) << run.out;
    // Help goes only to standard output; standard error stays empty.
    EXPECT_EQ(run.err, "");
  }
  const SimRun version = y7sim(examples(), "--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("y7sim ") + kVersion + "\n");
}

TEST(Y7sim, RealtimePacesTheStepsAtThePluginsPeriod) {
  // lumo's period is 0.1 s: five steps are four periods apart.
  const auto start = std::chrono::steady_clock::now();
  const SimRun run = y7sim(examples(), "--realtime -n 5 blinker");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The last row matches the unpaced run, so pacing changes only the timing.
  EXPECT_TRUE(run.out.ends_with("\n5,FALSE,TRUE,5\n")) << run.out;
  // Only a lower bound is checked: four periods of 0.1 s make at least 400 ms, while a busy
  // machine may take longer.
  EXPECT_GE(elapsed, std::chrono::milliseconds(400));
}

// With the simulated clock the motor's TON raises Warm after two seconds of
// steps, at the same step on every run.
TEST(Y7sim, TheSimulatedClockMakesTimerRunsRepeatable) {
  const SimRun first = y7sim(examples(), "-p runa -x simclock -n 45 motor.vis");
  EXPECT_EQ(first.exit_code, 0) << first.err;
  // The last column turns TRUE between steps 42 and 43.
  EXPECT_NE(first.out.find("\n42,FALSE,FALSE,FALSE,TRUE,TRUE,3,FALSE\n43,FALSE,FALSE,FALSE,TRUE,TRUE,3,TRUE\n"),
            std::string::npos)
      << first.out;
  // The second run's whole output must equal the first, so every row, not just the switching step,
  // repeats.
  EXPECT_EQ(y7sim(examples(), "-p runa -x simclock -n 45 motor.vis").out, first.out);
}

TEST(Y7sim, RefusesABadCommandLine) {
  // Each of these is a usage error: no scheme, a negative or non-numeric -n, a setting without a
  // value, step 0, an unknown option, two schemes, an unknown input name, and an --every of 0 or
  // with trailing characters.
  for (const char* arguments :
       {"", "-n -1 blinker", "-n x blinker", "-s Reset blinker", "-s 0:Reset=1 blinker", "-q blinker", "blinker mixer",
        "-s Nothing=1 blinker", "--every 0 blinker", "--every 2x blinker"}) {
    const SimRun run = y7sim(examples(), arguments);
    EXPECT_EQ(run.exit_code, 2) << arguments;
    EXPECT_TRUE(run.err.starts_with("y7sim: ")) << arguments << ": " << run.err;
  }
  // -h still exits with 0, so status 2 above comes from the bad arguments and not from every run.
  const SimRun help = y7sim(examples(), "-h");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: y7sim")) << help.out;
}

}  // namespace
}  // namespace zelta
