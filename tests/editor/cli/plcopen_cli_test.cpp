// SPDX-License-Identifier: Apache-2.0
// zelta-cli export -o NAME.xml and import, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/temp_dir.h"
#include "tests/editor/cli/cli_run.h"

namespace {

using zelta::editor::testing::cli;
using zelta::editor::testing::CliRun;
using zelta::editor::testing::text_of;
using zelta::testing_support::TempDir;

// ZELTA_SOURCE_TREE is a macro the build must define; both paths are fixed when the test is
// compiled.
const std::string kExamples = std::string(ZELTA_SOURCE_TREE) + "/examples";
const std::string kData = std::string(ZELTA_SOURCE_TREE) + "/tests/interop/plcopen/data";

// export writes PLCopen XML in which the placed type PumpCtl becomes a function block POU. import
// writes one .y7 per POU, named after the POU, and prints one line for each. Writing into a
// missing folder fails with 1.
TEST(PlcopenCli, ExportThenImportWritesTheSchemeAndTheTypeItPlaces) {
  TempDir dir;
  const CliRun exported = cli("export -o station.xml " + kExamples + "/pump_station.y7");
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_NE(text_of("station.xml").find("<pou name=\"PumpCtl\" pouType=\"functionBlock\">"), std::string::npos);
  const CliRun imported = cli("import -o out station.xml");
  EXPECT_EQ(imported.exit_code, 1) << "no folder out yet: nothing can be written";
  std::filesystem::create_directory("out");
  const CliRun again = cli("import -o out station.xml");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  // The POU is named after the scheme, not the XML file.
  EXPECT_EQ(again.out, "pump_station: written to out/pump_station.y7\nPumpCtl: written to out/PumpCtl.y7\n");
  EXPECT_TRUE(std::filesystem::is_regular_file("out/pump_station.y7"));
  EXPECT_TRUE(std::filesystem::is_regular_file("out/PumpCtl.y7"));
  // The written scheme loads with its type beside it.
  const CliRun resave = cli("resave out/pump_station.y7 copy.y7");
  EXPECT_EQ(resave.exit_code, 0) << resave.err;
}

// Each POU in refusals.xml gives one output line, skipped or written, which makes ten lines. The
// exit status is 0 because Small was written, and its type warning goes to standard error with the
// program and POU names.
TEST(PlcopenCli, SkippedPousAreOneLineEachAndWarningsGoToStandardError) {
  TempDir dir;
  const CliRun run = cli("import " + kData + "/refusals.xml");
  EXPECT_EQ(run.exit_code, 0);  // Small is written
  EXPECT_NE(run.out.find("Jumps: skipped: its body holds a jump\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Small: written to ./Small.y7\n"), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 10);
  EXPECT_EQ(run.err, "zelta-cli: Small: warning: S: SINT read as INT\n");
}

TEST(PlcopenCli, AFileThatIsNoPlcopenIsOneErrorLineWithItsLineAndNothingWritten) {
  TempDir dir;
  const CliRun run = cli("import " + kData + "/malformed.xml");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "zelta-cli: " + kData + "/malformed.xml:5: not well-formed XML: Start-end tags mismatch\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
      << "only stderr.txt";
}

// The only POU has an ST body, so it is skipped on standard output. With nothing written, a
// summary goes to standard error and the exit status is 1.
TEST(PlcopenCli, NothingWrittenIsExitStatusOne) {
  TempDir dir;
  std::ofstream("st.xml") << "<project xmlns=\"http://www.plcopen.org/xml/tc6_0201\"><types><pous>"
                             "<pou name=\"P\" pouType=\"program\"><body><ST/></body></pou></pous></types></project>";
  const CliRun run = cli("import st.xml");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "P: skipped: its body is in ST, not FBD\n");
  EXPECT_EQ(run.err, "zelta-cli: st.xml: no POU could be written\n");
}

// A missing file, two files or an unknown option are usage errors, which exit with 2.
TEST(PlcopenCli, BadCommandLinesAreExitStatusTwo) {
  TempDir dir;
  EXPECT_EQ(cli("import").exit_code, 2);
  EXPECT_EQ(cli("import a.xml b.xml").exit_code, 2);
  EXPECT_EQ(cli("import --bogus a.xml").exit_code, 2);
}

}  // namespace
