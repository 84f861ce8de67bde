// SPDX-License-Identifier: Apache-2.0
// sg2conv as a user runs it, on files the recorder wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/atomic_file.h"
#include "scope/model/oscillograph.h"
#include "scope/sg2conv/sg2_export.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta::scope {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;
using testing_support::TempDir;

// Records `steps` steps of a number (-10..10), a bit and a second number.
void record(const std::string& path, int steps, int block_length, double rate = 20.0) {
  // Three channels are listed and then given their bounds and heights. The recording options
  // switch writing to `path` on with `block_length` steps a block, and begin starts the session at
  // `rate` steps a second. With the default rate of 20, each step lasts 50 ms.
  Oscillograph scope;
  scope.set_list_size(3);
  scope.set_list_item(0, "Flow", "REAL");
  scope.set_list_item(1, "Run", "BOOL");
  scope.set_list_item(2, "Level, m", "INT");
  std::vector<ChannelEntry> entries = scope.configuration().entries;
  // Flow spans -10..10 and Level spans 0..1000; the tolerances of the CSV test are derived from
  // these spans.
  entries[0] = {"Flow", "REAL", -10, 10, 48, 1};
  entries[1] = {"Run", "BOOL", 0, 0, 32, 1};
  entries[2] = {"Level, m", "INT", 0, 1000, 48, 1};
  scope.apply_entries(entries, -1);
  scope.apply_recording({1, path, "test", block_length});
  scope.begin(rate);
  for (int s = 0; s < steps; ++s) {
    // With 5 steps Flow runs -10, -9, -8, -7, -6, inside its bounds.
    scope.new_value("Flow", -10 + s);
    // Run is nonzero (-1) on steps 0, 3, 6 and so on, and the converter writes that back as the
    // bit 1.
    scope.new_value("Run", s % 3 == 0 ? -1 : 0);
    scope.new_value("Level, m", 100 * s);
    scope.next_step();
  }
  scope.end();
}

// Splits at line feeds with std::getline. A last line without a line feed still counts, and a
// trailing line feed adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The binary's path is put in single quotes so a build folder with spaces stays one word. The
// arguments are left bare so a test can add shell redirections such as 2>&1.
std::string sg2conv(const std::string& arguments) { return "'" + bin_dir() + "/sg2conv' " + arguments; }

TEST(Sg2conv, CsvGivesEngineeringUnitsAndBits) {
  TempDir dir;
  record("run.sg2", 5, 32);
  // Without -o the CSV goes to standard output, which run.out holds.
  const auto run = run_program(sg2conv("run.sg2"));
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<std::string> lines = lines_of(run.out);
  // The header plus one line for each of the 5 steps.
  ASSERT_EQ(lines.size(), 6u);
  // The channel name that has a comma in it is quoted.
  EXPECT_EQ(lines[0], "step,time,Flow,Run,\"Level, m\"");
  // Every value comes back within one step of the 16-bit scale.
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(lines[static_cast<std::size_t>(s) + 1]);
    double step = 0, time = 0, flow = 0, run_bit = 0, level = 0;
    ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(s) + 1].c_str(), "%lf,%lf,%lf,%lf,%lf", &step, &time, &flow,
                          &run_bit, &level),
              5);
    EXPECT_EQ(step, s);
    // At 20 steps a second step s lies at s × 0.05 s, so step 3 is at 0.15.
    EXPECT_DOUBLE_EQ(time, s * 0.05);
    // 20 is the width of the -10..10 span, so for step 4 the value -6 may come back off by up to
    // about 0.00061.
    EXPECT_NEAR(flow, -10 + s, 20.0 / 32767);
    EXPECT_EQ(run_bit, s % 3 == 0 ? 1 : 0);
    // The same rule with Level's span of 1000: about 0.0305 either way.
    EXPECT_NEAR(level, 100 * s, 1000.0 / 32767);
  }
}

TEST(Sg2conv, VcdDeclaresWiresAndRealsAndDumpsChangesOnly) {
  TempDir dir;
  record("run.sg2", 4, 32);
  // Options in the usual short forms: a value joined to its letter, and after the file.
  ASSERT_EQ(run_program(sg2conv("-fvcd run.sg2 -o run.vcd")).exit_code, 0);
  std::string vcd;
  ASSERT_TRUE(platform::read_regular_file("run.vcd", vcd));
  const std::vector<std::string> lines = lines_of(vcd);
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("$timescale 10 ms $end"));  // 20 steps a second: 50 ms a step
  // Identifiers !, " and # follow the channel order. The REAL and INT channels are both declared
  // as 64-bit reals, and the BOOL channel as a one-bit wire.
  EXPECT_TRUE(has("$var real 64 ! Flow $end"));
  EXPECT_TRUE(has("$var wire 1 \" Run $end"));
  // The space in "Level, m" becomes an underscore, so the name stays one word; the comma is kept.
  EXPECT_TRUE(has("$var real 64 # Level,_m $end"));
  EXPECT_TRUE(has("$enddefinitions $end"));
  // Run starts at 1, because step 0 recorded -1.
  EXPECT_TRUE(has("1\""));
  // Times count 10 ms units, so step 1 is at #5 and step 3 at #15.
  EXPECT_TRUE(has("#5"));
  EXPECT_TRUE(has("#15"));
  // Step 1 to 2: Run stays 0 and is not repeated.
  const auto at5 = std::find(lines.begin(), lines.end(), "#5");
  const auto at10 = std::find(lines.begin(), lines.end(), "#10");
  ASSERT_LT(at5, at10);
  // From #5 on, Run goes 0 (step 1), 0 (step 2) and 1 (step 3), so exactly one "0"" line must
  // follow.
  EXPECT_EQ(std::count(at5, lines.end(), "0\""), 1);
}

// A 55 ms step is expected in ms and a 1 s step in s. Three steps a second gives a third of a
// second, which is no whole number of ms, and is expected in ns.
TEST(Sg2conv, TimeUnitFollowsTheRate) {
  struct Case {
    double rate;
    const char* timescale;
  } cases[] = {{1.0 / 0.055, "$timescale 1 ms $end"}, {1.0, "$timescale 1 s $end"}, {3.0, "$timescale 1 ns $end"}};
  for (const Case& c : cases) {
    // Each case gets its own folder, so one case's file never leaks into the next.
    TempDir dir;
    record("run.sg2", 2, 32, c.rate);
    std::string bytes;
    platform::read_regular_file("run.sg2", bytes);
    sg2::File file;
    sg2::ReadError error;
    // to_vcd is called in this process on the parsed file, so only the timescale choice is tested,
    // not the command line.
    ASSERT_TRUE(sg2::read_file(bytes, file, error));
    EXPECT_NE(to_vcd(file).find(c.timescale), std::string::npos) << c.rate;
  }
}

TEST(Sg2conv, CutOffFileNamesTheOffsetAndStillWritesWhatWasRead) {
  TempDir dir;
  record("run.sg2", 40, 32);  // blocks of 32 and 8 steps
  std::string bytes;
  ASSERT_TRUE(platform::read_regular_file("run.sg2", bytes));
  // The last block takes 18 + 8 × 5 = 58 bytes at the end of the file; the reader's error should
  // name the offset where that block starts.
  const std::size_t last_block = bytes.size() - (18 + 8 * 5);
  // Dropping 3 bytes leaves the second block short while the first stays whole.
  ASSERT_EQ(platform::write_file_atomically("cut.sg2", bytes.substr(0, bytes.size() - 3)), platform::WriteStatus::ok);
  // 2>&1 sends the error message into run.out. The options also come before the input file here,
  // which the parser accepts as well.
  const auto run = run_program(sg2conv("-o cut.csv cut.sg2 2>&1"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("sg2conv: cut.sg2: byte " + std::to_string(last_block) + ":"), std::string::npos) << run.out;
  std::string csv;
  ASSERT_TRUE(platform::read_regular_file("cut.csv", csv));
  // 1 header line + 32 steps; the 8 steps of the cut block are not written.
  EXPECT_EQ(lines_of(csv).size(), 33u);  // the header and the first block
}

TEST(Sg2conv, RefusesWhatIsNoSignalFile) {
  TempDir dir;
  // Text bytes fail at the very start, as byte 0 shows.
  ASSERT_EQ(platform::write_file_atomically("text.sg2", "hello, world"), platform::WriteStatus::ok);
  struct Case {
    const char* arguments;
    int exit_code;
    const char* message;
  } cases[] = {
      {"text.sg2", 1, "sg2conv: text.sg2: byte 0: not a signal file"},
      {"missing.sg2", 1, "sg2conv: missing.sg2: cannot be read"},
      {"-f pdf text.sg2", 2, "sg2conv: unknown format pdf"},
      {"", 2, "sg2conv: no input file"},
      {"text.sg2 -f", 2, "sg2conv: option -f needs a value"},
      {"-x text.sg2", 2, "sg2conv: unknown option -x"},
      {"a.sg2 b.sg2", 2, "sg2conv: more than one input file"},
  };
  // Exit code 1 marks a file that cannot be used and 2 a wrong command line.
  for (const Case& c : cases) {
    const auto run = run_program(sg2conv(std::string(c.arguments) + " 2>&1"));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments;
    // Only the first line of the output is compared.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.message);
  }
}

}  // namespace
}  // namespace zelta::scope
