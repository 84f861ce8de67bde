// y7sim as a user runs it: on the bundled examples and on schemes written for
// a test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/scheme_builder.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

struct SimRun {
  int exit_code;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs y7sim in `folder` with the arguments; its standard error is caught in
// a file of the test's own temporary folder.
SimRun y7sim(const std::string& folder, const std::string& arguments) {
  TempDir scratch;
  const std::string err_file = (scratch.path() / "err").string();
  const ProgramRun run =
      run_program("cd '" + folder + "' && '" + bin_dir() + "/y7sim' " + arguments + " 2>'" + err_file + "'");
  const std::vector<std::uint8_t> err = read_bytes(err_file);
  return {run.exit_code, run.out, std::string(err.begin(), err.end())};
}

std::string examples() {
  const char* source = std::getenv("ZELTA_SOURCE_DIR");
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
      {"-n 2 --real-time -s FlowA=30 -s FlowB=70 -s 2:FlowA=50 mixer",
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
  for (const Case& c : cases) {
    const SimRun run = y7sim(examples(), c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, c.csv) << c.arguments;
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
  const SimRun run = y7sim(dir.path().string(), "-n 1 -s a,b=1500 names");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "step,\"a,b\",\"say \"\"hi\"\"\",plain\n"
            "0,0,0,T#0.000s\n"
            "1,1500,1500,T#1.500s\n");
}

TEST(Y7sim, ReportsThePluginsResultsInTheEditorsWords) {
  TempDir dir;
  struct Case {
    const char* arguments;
    int exit_code;
    const char* err;
  } cases[] = {
      {"missing", 1, "y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\n"},
      {"-n 1 -s Reset=maybe blinker", 1, "y7sim: ShP_SetInput: Неправильное значение BOOL !\nКод ошибки 3\n"},
      {"-p no-such-plugin.so blinker", 2,
       "y7sim: no-such-plugin.so: Ошибка при загрузке модуля отладки\nКод ошибки -1\n"},
      {"-p '" STUB_WITHOUT_STOP "' blinker", 2,
       "y7sim: " STUB_WITHOUT_STOP ": Ошибка при загрузке модуля отладки\nКод ошибки 13\n"},
  };
  for (const Case& c : cases) {
    const SimRun run = y7sim(examples(), c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

TEST(Y7sim, RefusesABadCommandLine) {
  for (const char* arguments : {"", "-n -1 blinker", "-n x blinker", "-s Reset blinker", "-s 0:Reset=1 blinker",
                                "-q blinker", "blinker mixer", "-s Nothing=1 blinker"}) {
    const SimRun run = y7sim(examples(), arguments);
    EXPECT_EQ(run.exit_code, 2) << arguments;
    EXPECT_TRUE(run.err.starts_with("y7sim: ")) << arguments << ": " << run.err;
  }
  const SimRun help = y7sim(examples(), "-h");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: y7sim")) << help.out;
}

}  // namespace
}  // namespace zelta
