// SPDX-License-Identifier: Apache-2.0
// y7sim --sg2: a simulated session recorded by the oscillograph's recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/atomic_file.h"
#include "scope/model/osc_file.h"
#include "scope/model/sg2_format.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tools/y7sim_recording.h"

namespace zelta::scope {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;
using testing_support::TempDir;

// The examples' schemes copied into the test's folder.
void copy_examples(const TempDir& dir) {
  // The examples are found through ZELTA_SOURCE_DIR, or under the current folder when it is not
  // set. Only .y7 files are copied.
  const char* source = std::getenv("ZELTA_SOURCE_DIR");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(source ? source : ".") + "/examples")) {
    if (entry.path().extension() == ".y7") std::filesystem::copy(entry.path(), dir.path() / entry.path().filename());
  }
}

// EXPECT is used, not ASSERT, because gtest's ASSERT cannot stand in a function that returns a
// value. On failure an empty file is returned.
sg2::File read_signal_file(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::read_regular_file(path, bytes)) << path;
  sg2::File file;
  sg2::ReadError error;
  EXPECT_TRUE(sg2::read_file(bytes, file, error)) << error.what;
  return file;
}

// The leading quote closes the quoted binary path. The run takes 5 steps with Level 0.5 and Enable
// 1, records to run.sg2 and throws away standard output.
const char* kRun = "' -n 5 -s Level=0.5 -s Enable=1 --sg2 run.sg2 pump_station > /dev/null";

TEST(Y7simSg2, WithoutAChannelFileEverySignalIsRecorded) {
  TempDir dir;
  copy_examples(dir);
  ASSERT_EQ(run_program("'" + bin_dir() + "/y7sim" + kRun).exit_code, 0);
  const sg2::File file = read_signal_file("run.sg2");
  EXPECT_EQ(file.header.rate, 10.0);  // lumo steps every 100 ms
  EXPECT_EQ(file.steps.size(), 5u);
  ASSERT_EQ(file.analogs.size(), 1u);
  // The name comes back padded with spaces on the left.
  EXPECT_EQ(file.analogs[0].name, "          Level");
  EXPECT_EQ(file.analogs[0].lower, 0.0);
  EXPECT_EQ(file.analogs[0].upper, 100.0);
  ASSERT_EQ(file.digitals.size(), 5u);
  EXPECT_EQ(file.digitals[0].channel, 1);  // Enable, in the editor's order
  // The first two bytes of the last step hold the analog as a 16-bit value, which analog_value
  // scales back to about 0.5.
  EXPECT_NEAR(sg2::analog_value(*reinterpret_cast<const std::int16_t*>(file.steps[4].data()), file.analogs[0]), 0.5,
              0.01);
  // Byte 2 of the first step holds the digital bits, and Enable's bit is set because Enable was 1.
  EXPECT_TRUE(static_cast<unsigned char>(file.steps[0][2]) & file.digitals[0].mask);
}

TEST(Y7simSg2, TheSchemesChannelFileChoosesChannelsBoundsAndOrder) {
  TempDir dir;
  copy_examples(dir);
  Configuration configuration;
  // Motor1 and Level are shown, Enable is not, and Level's bounds are -1..1.
  configuration.entries = {
      {"Motor1", "BOOL", 0, 0, 32, 1}, {"Level", "LREAL", -1, 1, 48, 1}, {"Enable", "BOOL", 0, 0, 32, 0}};
  // The recording is off here and names another file, yet only its text is used; --sg2 picks the
  // file and the run records anyway.
  configuration.recording = {0, "elsewhere.sg2", "pump run", 64};
  configuration.dirty = true;
  ASSERT_TRUE(save_configuration("pump_station.osc", configuration));
  ASSERT_EQ(run_program("'" + bin_dir() + "/y7sim" + kRun).exit_code, 0);
  const sg2::File file = read_signal_file("run.sg2");
  EXPECT_EQ(file.text, "pump run");
  ASSERT_EQ(file.analogs.size(), 1u);
  ASSERT_EQ(file.digitals.size(), 1u);
  // Channel numbers follow the entries' order, Motor1 first and Level second.
  EXPECT_EQ(file.digitals[0].channel, 0);
  EXPECT_EQ(file.analogs[0].channel, 1);
  EXPECT_EQ(file.analogs[0].upper, 1.0);
  EXPECT_FALSE(std::filesystem::exists("elsewhere.sg2"));
}

TEST(Y7simSg2, AFileThatCannotBeWrittenStopsTheRun) {
  TempDir dir;
  copy_examples(dir);
  // The folder does not exist, so the file cannot be created. 2>&1 before >/dev/null keeps
  // standard error in the captured output and drops standard output.
  const auto run = run_program("'" + bin_dir() + "/y7sim' --sg2 missing/run.sg2 pump_station 2>&1 >/dev/null");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "y7sim: missing/run.sg2: the signal file cannot be written\n");
}

TEST(Y7simSg2, StepRateIsTheEditorsTimerRate) {
  struct Case {
    double step_seconds, rate;
  } cases[] = {{0.1, 10.0},        {0.01, 1 / 0.055}, {0.0559, 1 / 0.055},
               {0.2509, 1 / 0.25}, {-1, 1 / 0.055},   {NAN, 1 / 0.055}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(y7sim::steps_per_second(c.step_seconds), c.rate) << c.step_seconds;
}

}  // namespace
}  // namespace zelta::scope
