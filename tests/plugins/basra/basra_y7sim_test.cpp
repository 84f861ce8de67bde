// SPDX-License-Identifier: Apache-2.0
// basra run by y7sim as a user runs it in a pipe, with no display and no
// terminal: the CSV on standard output, the console on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/basra/process_group.h"

namespace {

using namespace zelta::testing_support;

class BasraY7sim : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path examples = std::filesystem::path(std::getenv("ZELTA_SOURCE_DIR")) / "examples";
    for (const char* file : {"pump_station.y7", "pumpctl.y7"}) std::filesystem::copy_file(examples / file, file);
  }

  // The command line of y7sim with basra, with no display and no terminal; a
  // run that takes a minute is taken for a hang and ended.
  static std::string y7sim_line(const std::string& arguments) {
    return "setsid -w timeout 60 env -u DISPLAY '" + bin_dir() + "/y7sim' -p basra " + arguments;
  }

  // y7sim's standard output and exit code, with `typed` piped into it; its
  // console is left in console.txt.
  static std::string y7sim(const std::string& arguments, const std::string& typed = "") {
    write_text("typed.txt", typed);
    return run_program("cat typed.txt | " + y7sim_line(arguments) + " 2>console.txt; echo \"exit $?\"").out;
  }

  static std::string console() {
    std::ifstream in("console.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void write_text(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  TempDir dir_;
};

TEST_F(BasraY7sim, AScriptSetsInputsBeforeAndAfterItsFirstWait) {
  const std::string script =
      "scheme \"pump_station\", 0.5\n"
      "print \"before \"; level; \" \"; enable\n"
      "level = 2\n"
      "enable = true\n"
      "print \"set \"; level; \" \"; enable\n"
      "wait 0.25\n"
      "level = 9.7\n"
      "print \"level \"; level\n"
      "wait 100\n";
  write_text("drive.scr", script);
  // Steps half a second apart: the first sees what the script set before
  // its first wait, the second what it set a quarter of a second after the
  // first step (the host reads the first row meanwhile).
  const std::string out = y7sim("--realtime -n 2 drive.scr");
  const std::string header = "step,Level,Enable,Motor1,Motor2,Alarm,AlarmFlag\n";
  ASSERT_TRUE(out.starts_with(header + "0,")) << out;
  // Row 0 is read while the script may be setting its inputs; no step has
  // run yet, so every output is still FALSE.
  const std::size_t row0_end = out.find('\n', header.size());
  EXPECT_TRUE(out.substr(header.size(), row0_end - header.size()).ends_with(",FALSE,FALSE,FALSE,FALSE")) << out;
  EXPECT_EQ(out.substr(row0_end + 1),
            "1,2.0000s,TRUE,TRUE,FALSE,FALSE,FALSE\n"
            "2,9.7000s,TRUE,FALSE,FALSE,TRUE,TRUE\n"
            "exit 0\n");
  EXPECT_EQ(console(),
            "LUMO-BASIC v1.0\n"
            "Zelta: сценарий на BASIC ведёт схему в реальном времени\n\n"
            "run drive.scr\n"
            "attempt to open file 'drive.scr'\n"
            "BASIC: program size: " +
                std::to_string(script.size()) + "\n" + "BASIC: loaded size: " + std::to_string(script.size()) + "\n" +
                "---------------------------\n"
                "before 0.000 0.000\n"
                "set 2.000 -1.000\n"
                "Wait for 'Start'\n"
                "level 9.700\n");
}

// y7sim reads the scheme's file right after the load, while the script may
// be replacing the scheme by the next one.
TEST_F(BasraY7sim, ASecondSchemeStatementNeverLeavesTheHostWithout) {
  write_text("scheme_twice.scr", "scheme \"pump_station\", 0.1\nscheme \"pump_station\", 0.2\nwait 100\n");
  const std::string out = run_program("for run in $(seq 100); do " + y7sim_line("-n 1 scheme_twice.scr") +
                                      " >/dev/null 2>>console.txt </dev/null; echo \"exit $?\"; done")
                              .out;
  std::string all_ended_well;
  for (int run = 0; run < 100; ++run) all_ended_well += "exit 0\n";
  EXPECT_EQ(out, all_ended_well) << console();
}

TEST_F(BasraY7sim, AScriptThatLoopsBeforeItsFirstWaitFailsTheFirstStep) {
  write_text("busy.scr", "scheme \"pump_station\", 0.1\n10 goto 10\n");
  const std::string report =
      run_program(y7sim_line("-n 5 busy.scr") + " 2>&1 >/dev/null </dev/null; echo \"exit $?\"").out;
  EXPECT_NE(report.find("\nBASIC: the script reached no wait within 10 s\n"), std::string::npos) << report;
  EXPECT_NE(report.find("y7sim: ShP_Step: Y7 файл не загружен !\nКод ошибки 1\n"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("exit 1\n")) << report;
}

// The stop at the end of the run ends the script's shell command and all it
// started, instead of waiting for it.
TEST_F(BasraY7sim, TheRunsEndEndsTheScriptsShellCommand) {
  write_text("shell.scr", "scheme \"pump_station\", 0.1\nwait 0\nshell \"echo $$ > group; sleep 40; touch late\"\n");
  EXPECT_EQ(y7sim("--realtime -n 5 shell.scr >/dev/null"), "exit 0\n") << console();
  std::ifstream in("group");
  pid_t group = 0;
  in >> group;
  ASSERT_GT(group, 0) << console();
  EXPECT_TRUE(group_gone(group));
  EXPECT_FALSE(std::filesystem::exists("late"));
}

// Lines piped into the host are no commands for the console.
TEST_F(BasraY7sim, LinesPipedIntoTheHostRunNothing) {
  write_text("quick.scr", "scheme \"pump_station\", 0.1\n");
  EXPECT_EQ(y7sim("--realtime -n 5 quick.scr >/dev/null", "touch marker\nexit\n"), "exit 0\n") << console();
  EXPECT_FALSE(std::filesystem::exists("marker")) << console();
}

TEST_F(BasraY7sim, ReportsAScriptThatLoadsNoScheme) {
  write_text("empty.scr", "rem nothing\n");
  for (const char* script : {"absent.scr", "empty.scr"}) {
    EXPECT_EQ(y7sim(script), "exit 1\n") << script;
  }
  const std::string report =
      run_program("setsid -w env -u DISPLAY '" + bin_dir() + "/y7sim' -p basra empty.scr 2>&1 >/dev/null </dev/null")
          .out;
  EXPECT_NE(report.find("\nBASIC: the script ended without loading a scheme\n"), std::string::npos) << report;
  EXPECT_NE(report.find("y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\n"), std::string::npos)
      << report;
}

}  // namespace
