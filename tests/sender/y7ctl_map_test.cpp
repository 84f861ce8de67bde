// SPDX-License-Identifier: Apache-2.0
// y7ctl --map run as a user runs it: on the sample controller file, on the file
// y7send left after sending motor.y7, and on folders it must refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scheme_builder.h"
#include "platform/command_interpreter.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/background_program.h"

namespace zelta::sender {
namespace {

namespace fs = std::filesystem;
using testing_support::BackgroundProgram;
using testing_support::bin_dir;
using testing_support::run_program;

// Outcome of one y7ctl run; exit_code stays -1 only if map never fills it in, and out and err are
// kept apart so a test can check that one is empty while the other holds the message.
struct MapRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Builds a shell command from y7ctl's path and the given words, each quoted with shell_word so
// names such as "a=b" or non-ASCII names reach y7ctl unchanged, then runs it and reads its stderr
// back.
MapRun map(const std::vector<std::string>& words) {
  std::string command = platform::shell_word(bin_dir() + "/y7ctl");
  for (const std::string& word : words) command += " " + platform::shell_word(word);
  // Stderr goes to stderr.txt in the working directory rather than being merged with stdout, so
  // the map table and the error lines are compared separately.
  const auto run = run_program(command + " 2>stderr.txt");
  std::ifstream in("stderr.txt");
  std::ostringstream err;
  err << in.rdbuf();
  return {run.exit_code, run.out, err.str()};
}

// The source tree's examples folder, found through the ZELTA_SOURCE_DIR environment variable.
fs::path examples() { return fs::path(std::getenv("ZELTA_SOURCE_DIR")) / "examples"; }

// Binary mode writes "\r\n" and code page 1251 bytes exactly as given, with no newline
// translation.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every test works with relative paths such as "plc" and "stderr.txt", and folder lives for the
// whole test.
class Y7ctlMap : public ::testing::Test {
 protected:
  testing_support::TempDir folder;
};

TEST_F(Y7ctlMap, PrintsTheSampleControllersMap) {
  fs::create_directory("plc");
  fs::copy_file(examples() / "controller" / "MOX.INI", "plc/MOX.INI");
  fs::copy_file(examples() / "pump_station.y7", "plc/pump_station.y7");
  const MapRun run = map({"--map", "plc"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  // Rows are ordered by table, then by address; the LREAL takes two holding registers, shown as
  // "0-1"; the table column is as wide as its longest entry, "holding register" here but "discrete
  // input" in the next test.
  EXPECT_EQ(run.out,
            "table             address  variable   kind    type\n"
            "coil              0        Enable     input   BOOL\n"
            "discrete input    0        Motor1     output  BOOL\n"
            "discrete input    1        Motor2     output  BOOL\n"
            "discrete input    2        Alarm      output  BOOL\n"
            "discrete input    3        AlarmFlag  temp    BOOL\n"
            "holding register  0-1      Level      input   LREAL\n");
}

TEST_F(Y7ctlMap, PrintsTheMapOfWhatY7sendLeft) {
  fs::create_directory("plc");
  fs::copy_file(examples() / "controller" / "MOX.INI", "plc/MOX.INI");
  fs::copy_file(examples() / "motor.y7", "motor.y7");
  {
    // Port 0 lets y7ctl pick a free port, which its first output line reports.
    BackgroundProgram controller({bin_dir() + "/y7ctl", "--port", "0", "plc"});
    const std::string banner = controller.read_line();
    const std::size_t colon = banner.rfind(':');
    // The port is the text between the last ':' and the ',' after it; for a banner ending ":40123,
    // ..." this gives "40123".
    const std::size_t comma = banner.find(',', colon == std::string::npos ? 0 : colon);
    ASSERT_TRUE(colon != std::string::npos && comma != std::string::npos) << banner;
    const auto sent = run_program(bin_dir() + "/y7send --to 127.0.0.1 --port " +
                                  banner.substr(colon + 1, comma - colon - 1) + " motor.y7 2>&1");
    ASSERT_EQ(sent.exit_code, 0) << sent.out;
  }
  // The inner block has ended controller's lifetime, so --map reads plc only after the y7send run
  // is over.
  const MapRun run = map({"--map", "plc"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Here the map comes from the MOX.INI that y7send rewrote for motor.y7; the INT output lands in
  // an input register, not among the discrete inputs.
  EXPECT_EQ(run.out,
            "table           address  variable    kind    type\n"
            "coil            0        Start       input   BOOL\n"
            "coil            1        Stop        input   BOOL\n"
            "coil            2        Reset       input   BOOL\n"
            "discrete input  0        Running     output  BOOL\n"
            "discrete input  1        Service     output  BOOL\n"
            "discrete input  2        Warm        output  BOOL\n"
            "input register  0        StartCount  output  INT\n");
}

// plant: input SP (LREAL), output Run (BOOL), temp T1 (TIME).
void write_plant(const fs::path& path) {
  SchemeBuilder plant("plant");
  const SourceRef sp = plant.input("SP", "LREAL", 0, 0);
  plant.output("Run", "BOOL", 20, 0, sp);
  plant.temp("T1", "TIME", sp);
  // A fatal assertion in a helper only returns from write_plant; the calling test goes on and
  // fails later on its own checks.
  ASSERT_EQ(plant.save(path.string()), 0);
}

TEST_F(Y7ctlMap, FindsItsFilesAsTheControllerDoes) {
  struct Case {
    const char* what;
    const char* scheme;  // the scheme's file name in the folder
    const char* ini_name;
    std::string ini;
    std::string out;
  };
  const Case cases[] = {
      {"names matched ignoring case, CR LF lines, pinned addresses", "Plant.Y7", "mox.ini",
       "[a_user]\r\n on=PLANT.y7\r\n kai_SP=hr:100\r\n kdo_Run=di:9\r\n kat_T1=\r\n",
       "table             address  variable  kind    type\n"
       "discrete input    9        Run       output  BOOL\n"
       "holding register  100-101  SP        input   LREAL\n"
       "input register    0        T1        temp    TIME\n"},
      // " on=насос.y7" as y7send writes it, in code page 1251; the file came
      // with its UTF-8 name.
      {"a program named in code page 1251", "насос.y7", "MOX.INI", "[a_user]\n on=\xED\xE0\xF1\xEE\xF1.y7\n kdo_Run=\n",
       "table           address  variable  kind    type\n"
       "discrete input  0        Run       output  BOOL\n"},
      // A name that code page 1251 cannot hold stays as it was typed.
      {"a program name left in UTF-8", "\u03A9mega.y7", "MOX.INI", "[a_user]\n on=\u03A9mega.y7\n kdo_Run=\n",
       "table           address  variable  kind    type\n"
       "discrete input  0        Run       output  BOOL\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty plc, because the INI file's name differs between cases
    // (mox.ini, MOX.INI) and a leftover would otherwise be found.
    fs::remove_all("plc");
    fs::create_directory("plc");
    write_plant(fs::path("plc") / c.scheme);
    write_text(fs::path("plc") / c.ini_name, c.ini);
    const MapRun run = map({"--map", "plc"});
    EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.what;
  }
}

TEST_F(Y7ctlMap, RefusesAFaultyMapWithItsErrorLinesOnly) {
  struct Case {
    const char* what;
    std::string ini;  // nothing: no MOX.INI at all
    std::string err;
  };
  const Case cases[] = {
      {"every faulty line", "[a_user]\n on=plant.y7\n kai_SP=hr:1\n kdo_Run=di:0\n kdi_Run=\n kat_T1=ir:2\n kdo_Run=\n",
       "y7ctl: MOX.INI line 5: Run is an output of the scheme, not an input\n"
       "y7ctl: MOX.INI line 7: Run is listed twice, also on line 4\n"},
      {"a scheme that is not there", "[a_user]\n on=pump.y7\n kdo_Run=\n",
       "y7ctl: MOX.INI line 2: the scheme pump.y7 cannot be loaded (status 2)\n"},
      {"no program", "[main]\n[a_user]\n kdo_Run=\n",
       "y7ctl: MOX.INI line 2: the [a_user] section names no program on=NAME.y7\n"},
      {"no MOX.INI", "", "y7ctl: MOX.INI: cannot be read\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all("plc");
    fs::create_directory("plc");
    write_plant("plc/plant.y7");
    // An empty ini leaves plc without any MOX.INI, the "no MOX.INI" case.
    if (!c.ini.empty()) write_text("plc/MOX.INI", c.ini);
    const MapRun run = map({"--map", "plc"});
    // Exit code 1 with empty stdout: a faulty map prints no partial table.
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
  }
}

TEST_F(Y7ctlMap, RefusesAFolderWhosePathWouldLoadAsAnInlineScheme) {
  fs::create_directory("a=b");
  write_plant("a=b/plant.y7");
  write_text("a=b/MOX.INI", "[a_user]\n on=plant.y7\n kdo_Run=\n");
  const MapRun run = map({"--map", "a=b"});
  EXPECT_EQ(run.exit_code, 1);
  // The folder and MOX.INI are otherwise valid; only the "=" in the folder name makes the scheme's
  // path unloadable.
  EXPECT_EQ(run.err, "y7ctl: MOX.INI line 2: the scheme's path a=b/plant.y7 holds \"=\" and cannot be loaded\n");
}

TEST_F(Y7ctlMap, BadCommandLinesAndFolders) {
  fs::create_directory("plc");
  // Exit code 2 marks a command line y7ctl cannot use (a missing DIR, an extra word, an option in
  // DIR's place), unlike the 1 for a folder that does not exist.
  EXPECT_EQ(map({"--map"}).exit_code, 2);
  EXPECT_EQ(map({"--map", "plc", "other"}).exit_code, 2);
  EXPECT_EQ(map({"--map", "--port"}).exit_code, 2);
  const MapRun missing = map({"--map", "nowhere"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "y7ctl: nowhere is not a folder\n");
  const MapRun help = map({"--help"});
  EXPECT_NE(help.out.find("y7ctl --map DIR"), std::string::npos);
}

}  // namespace
}  // namespace zelta::sender
