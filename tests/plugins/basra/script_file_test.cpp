// SPDX-License-Identifier: Apache-2.0
// Loading script files and the console's commands, on a fake environment in
// a folder of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fake_environment.h"
#include "plugins/basra/console_commands.h"
#include "plugins/basra/script_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::basra {
namespace {

using testing::FakeEnvironment;
using testing_support::TempDir;

// The line run_script_file writes before and after the script's own output.
const std::string kSeparator = "---------------------------\n";

// Binary mode keeps each "\r\n" as two bytes, so the sizes the loader reports count the carriage
// returns.
void write_text(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Only the part after the last slash decides: "dir.v1/demo" still gets ".scr" because its point is
// in the folder, while "demo." keeps its bare point.
TEST(ScriptFile, RunNamesWithoutAPointGetTheScriptExtension) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"demo", "demo.scr"},       {"demo.txt", "demo.txt"}, {"demo.", "demo."}, {"dir.v1/demo", "dir.v1/demo.scr"},
      {"../demo", "../demo.scr"},
  };
  for (const auto& c : cases) EXPECT_EQ(script_file_name(c.name), c.file) << c.name;
}

// Each carriage return becomes a space, and each "#!" overwrites four bytes from its start with
// "REM ", clipped at the end of the text; the length never changes, so "x#!" gives "xRE" and
// "#!/u" gives "REM ".
TEST(ScriptFile, CarriageReturnsAndInterpreterLinesAreMadeHarmless) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"print 1\r\nprint 2\r\n", "print 1 \nprint 2 \n"},
      {"#!/usr/bin/basra\nprint 1\n", "REM sr/bin/basra\nprint 1\n"},
      {"print \"#!ab\"", "print \"REM \""},
      {"x#!", "xRE"},
      {"#!#!", "REM "},
  };
  for (const auto& c : cases) EXPECT_EQ(prepare_script_text(c.bytes), c.text) << c.bytes;
}

// Files are written and read by relative name, and the prompts show dir_'s path, so each test
// works inside its own folder.
class ScriptFolder : public ::testing::Test {
 protected:
  TempDir dir_;
  FakeEnvironment env_;
};

TEST_F(ScriptFolder, LoadsReportsSizesAndRuns) {
  // Each line is nine bytes, so 9 + 9 gives 18 for both sizes: the prepared text keeps the raw
  // length.
  write_text("demo.scr", "#!basra\r\nprint 1\r\n");
  EXPECT_EQ(run_script_file("demo", env_), RunEnd::kTextEnd);
  EXPECT_EQ(env_.output,
            "attempt to open file 'demo.scr'\n"
            "BASIC: program size: 18\n"
            "BASIC: loaded size: 18\n" +
                kSeparator + "1.000\n" + kSeparator);
}

// "demo" finds Demo.SCR through the case-blind search, while "demo.txt" is taken with its own
// extension.
TEST_F(ScriptFolder, FindsTheFileIgnoringCaseAndKeepsAGivenExtension) {
  write_text("Demo.SCR", "print 1\n");
  write_text("demo.txt", "print 2\n");
  run_script_file("demo", env_);
  run_script_file("demo.txt", env_);
  EXPECT_NE(env_.output.find("1.000\n"), std::string::npos) << env_.output;
  EXPECT_NE(env_.output.find("2.000\n"), std::string::npos) << env_.output;
}

// A folder named like a script opens as a path but cannot be read, so it ends with the same three
// messages as a missing file.
TEST_F(ScriptFolder, AFileThatCannotBeReadIsNotRun) {
  std::filesystem::create_directory("folder.scr");
  for (const char* name : {"absent", "folder.scr"}) {
    FakeEnvironment env;
    EXPECT_EQ(run_script_file(name, env), RunEnd::kNotLoaded) << name;
    const std::string file = script_file_name(name);
    EXPECT_EQ(env.output, "attempt to open file '" + file + "'\n\nBASIC: program open error: " + file +
                              "\n\nBASIC: can not load " + file + "\n\n");
  }
}

// The fake records the load name as given, so a scheme statement without a name passes the
// script's file name, extension included.
TEST_F(ScriptFolder, ScriptsWithoutAFileNameLoadTheSchemeNamedLikeThem) {
  write_text("pump.scr", "scheme 0.1\n");
  run_script_file("pump", env_);
  EXPECT_EQ(env_.calls, std::vector<std::string>{"scheme pump.scr 0.1"});
}

// Needs ZELTA_SOURCE_DIR; the fake's items are the names the example sets and reads, and each
// other name would make set_item fail.
TEST(ExampleScript, RunsToItsEndWithoutAnError) {
  const std::string example = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/pump_station.scr";
  FakeEnvironment env;
  env.items = {{"level", 0}, {"enable", 0}, {"motor1", 0}, {"motor2", 0}, {"alarm", 0}};
  EXPECT_EQ(run_script_file(example, env), RunEnd::kEndStatement) << env.output;
  EXPECT_NE(env.output.find("16.000  "), std::string::npos) << env.output;
  EXPECT_NE(env.output.find("cycle done\nBASIC: End of program\n"), std::string::npos) << env.output;
  EXPECT_EQ(env.items.at("enable"), 0.0);
  EXPECT_EQ(env.calls.front(), "scheme pump_station 0.1");
  EXPECT_EQ(env.calls.back(), "wait 16");
}

// The console's commands, each line typed in turn.
TEST_F(ScriptFolder, CommandsRunScriptsShowTheClockAndHelp) {
  std::filesystem::create_directory("sub");
  write_text("sub/demo.scr", "print 7\n");
  // "run" without a name prints the RUN help line, "cd sub" moves the prompt to sub, spaces around
  // "run demo" are dropped, "ls -l" goes to the shell, the empty line only prompts again, and
  // "exit now" ends reading.
  env_.typed = {"help", "sdate", "stime", "run", "cd sub", "  run   demo  ", "ls -l", "", "exit now", "never read"};
  std::vector<std::string> runs;
  run_commands(env_, [&](const std::string& name) { runs.push_back(name); });
  const std::string here = dir_.path().string();
  const std::string sub = (dir_.path() / "sub").string();
  EXPECT_EQ(env_.output, here + ">" + kHelpText +                                 //
                             here + ">12.12.2026 Суббота\n" +                     //
                             here + ">18:21:16\n" +                               //
                             here + ">RUN   - запуск скрипта из подкаталога\n" +  //
                             here + ">" +                                         //
                             sub + ">run(demo)\n" +                               //
                             sub + ">" + sub + ">" + sub + ">\nTerminated\n");
  // The callback gets the name as typed, without the ".scr" that run_script_file would add.
  EXPECT_EQ(runs, std::vector<std::string>{"demo"});
  EXPECT_EQ(env_.calls, std::vector<std::string>{"shell ls -l"});
  // "never read" stays queued: exit returns before another read_line.
  EXPECT_EQ(env_.typed.size(), 1u);
}

// With nothing typed, read_line gives no line at once, which prints the same "Terminated" as exit.
TEST_F(ScriptFolder, TheEndOfInputEndsTheCommandsAsExitDoes) {
  run_commands(env_, [](const std::string&) {});
  EXPECT_EQ(env_.output, dir_.path().string() + ">\nTerminated\n");
}

// stop_after 0 answers the first check with a stop, before any prompt is written.
TEST_F(ScriptFolder, AStopRequestEndsTheCommandsSilently) {
  env_.typed = {"help"};
  env_.stop_after = 0;
  run_commands(env_, [](const std::string&) {});
  EXPECT_EQ(env_.output, "");
}

// The console test above uses this text for both "help" and a bare "run".
TEST(HelpText, SixLinesEachAfterALineBreakAndATab) {
  EXPECT_EQ(std::string(kHelpText),
            "\n\tEXIT  - выход из программы\n\tRUN   - запуск скрипта из подкаталога\n\tSDATE - вывод даты"
            "\n\tSTIME - вывод времени\n\tCD    - смена текущего подкаталога\n\tHELP  - эта страничка помощи\n\n");
}

}  // namespace
}  // namespace zelta::basra
