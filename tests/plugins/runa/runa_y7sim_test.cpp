// SPDX-License-Identifier: Apache-2.0
// runa run by y7sim as a user runs it: stimulus files on the command line.
#include <gtest/gtest.h>

#include <string>

#include "scheme_dir.h"
#include "tests/core/run_program.h"

namespace zelta::runa {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;

class RunaY7sim : public testing::SchemeDir {
 protected:
  // press: Count counts the rising edges of Pulse up to Done at 3; Reset
  // clears it; Hold is always T#1.5s.
  void SetUp() override {
    SchemeBuilder s("press");
    const SourceRef pulse = s.input("Pulse", "BOOL", 0, 2);
    const SourceRef reset = s.input("Reset", "BOOL", 0, 4);
    const int counter = s.block("CTU", "Counter", 10, 2, {pulse, reset, s.constant("INT", "3", 0, 6)});
    s.output("Done", "BOOL", 20, 2, block_output(counter, 0));
    s.output("Count", "INT", 20, 4, block_output(counter, 1));
    s.output("Hold", "TIME", 20, 6, s.constant("TIME", "T#1.5s", 10, 8));
    save(s, "press.y7");
    write_text("press.vis",
               "% three pulses, then a reset; names in any case\n"
               "press\n"
               "period = 0.02\n"
               "0:\n"
               "pulse = 0\n"
               "1:\n"
               "pulse = 1\n"
               "2:\n"
               "pulse = 0\n"
               "3:\n"
               "Pulse = 1\n"
               "4:\n"
               "pulse = 0\n"
               "5:\n"
               "PULSE = 1\n"
               "6:\n"
               "reset = 1\n");
  }

  // y7sim's standard output, then its standard error, then its exit code.
  static std::string y7sim(const std::string& arguments) {
    const auto run = run_program("'" + bin_dir() + "/y7sim' -p runa " + arguments + " 2>&1; echo \"exit $?\"");
    return run.out;
  }
};

TEST_F(RunaY7sim, AStimulusFileDrivesTheInputsStepByStep) {
  EXPECT_EQ(y7sim("-n 7 press.vis"),
            "step,Pulse,Reset,Done,Count,Hold\n"
            "0,FALSE,FALSE,FALSE,0,T#1.500s\n"
            "1,TRUE,FALSE,FALSE,1,T#1.500s\n"
            "2,FALSE,FALSE,FALSE,1,T#1.500s\n"
            "3,TRUE,FALSE,FALSE,2,T#1.500s\n"
            "4,FALSE,FALSE,FALSE,2,T#1.500s\n"
            "5,TRUE,FALSE,TRUE,3,T#1.500s\n"
            "6,TRUE,TRUE,FALSE,0,T#1.500s\n"
            "7,TRUE,TRUE,FALSE,0,T#1.500s\n"
            "exit 0\n");
}

TEST_F(RunaY7sim, ValuesAreNumbersAndTheUserMayStillSetInputs) {
  // A value typed before a step that has stimuli of its own gives way to
  // them (step 2); after the last stimulus the user's values stay (step 7).
  EXPECT_EQ(y7sim("-n 7 --values -s 2:Pulse=TRUE -s 7:Reset=FALSE press.vis"),
            "step,Pulse,Reset,Done,Count,Hold\n"
            "0,0,0,0,0,1.5\n"
            "1,1,0,0,1,1.5\n"
            "2,0,0,0,1,1.5\n"
            "3,1,0,0,2,1.5\n"
            "4,0,0,0,2,1.5\n"
            "5,1,0,1,3,1.5\n"
            "6,1,1,0,0,1.5\n"
            "7,1,0,0,0,1.5\n"
            "exit 0\n");
}

TEST_F(RunaY7sim, ReportsWhatIsWrongWithAStimulusFile) {
  write_text("comments.vis", "% nothing but a comment\n");
  write_text("bad.vis", "press\nperiod = 0.02\n0:\npulse 1\n");
  write_text("other.vis", "absent\nperiod = 0.02\n0:\n");
  struct Case {
    const char* file;
    const char* report;  // after code 5, what the scheme core finds
  };
  for (const Case& c :
       {Case{"comments.vis", "Пустой *.VIS файл !\nКод ошибки 3"},
        Case{"bad.vis", "Ошибка формата *.VIS файла !\nКод ошибки 4"},
        Case{"other.vis",
             "Ошибка при открытии файла !\nКод ошибки 5\n"
             "y7sim: tried absent.y7: status 2 (the file cannot be opened: missing, a folder or unreadable)"},
        Case{"absent.vis",
             "Ошибка при открытии файла !\nКод ошибки 5\n"
             "y7sim: tried absent.vis: not a readable file (missing, a folder or unreadable)"},
        Case{"press", "Не указано расширение файла !\nКод ошибки 1"}}) {
    EXPECT_EQ(y7sim(c.file), std::string("y7sim: ShP_LoadShema: ") + c.report + "\nexit 1\n") << c.file;
  }
}

}  // namespace
}  // namespace zelta::runa
