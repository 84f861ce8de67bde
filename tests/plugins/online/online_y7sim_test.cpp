// SPDX-License-Identifier: Apache-2.0
// y7sim -p online as a user runs it against a real y7ctl: the controller's
// values as CSV, inputs forced with -s, a recording with --sg2, and what it
// says when the controller runs another version or has gone.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/online/running_controller.h"

namespace zelta::online {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;

class OnlineY7sim : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(controller_.port(), 0); }

  // y7sim's standard output, then its standard error, then its exit code.
  std::string y7sim(const std::string& arguments) {
    return run_program("'" + bin_dir() + "/y7sim' -p online -x " + controller_.address() + " " + arguments +
                       " 2>&1; echo \"exit $?\"")
        .out;
  }

  // Runs y7sim until it prints EXPECTED (30 s at most); what it printed last.
  std::string y7sim_until(const std::string& arguments, const std::string& expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string printed = y7sim(arguments);
    while (printed != expected && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      printed = y7sim(arguments);
    }
    return printed;
  }

  testing_support::TempDir dir_;
  testing::RunningController controller_{bin_dir(), testing::plant()};
};

constexpr char kHeader[] = "step,Pulse,Start,Reached,Total,Late,Echo\n";

TEST_F(OnlineY7sim, PrintsTheControllersValuesAndForcesItsInputs) {
  // The controller may still be loading its program when the first run asks.
  EXPECT_EQ(y7sim_until("-n 0 plc/plant.y7", std::string(kHeader) + "0,FALSE,FALSE,FALSE,0,FALSE,FALSE\nexit 0\n"),
            std::string(kHeader) + "0,FALSE,FALSE,FALSE,0,FALSE,FALSE\nexit 0\n");
  const std::string forced = y7sim("-n 1 -s 1:Pulse=TRUE -s 1:Start=1 plc/plant.y7");
  // The controller shows a written input at once, its outputs once a cycle ran.
  const std::string rows = std::string(kHeader) + "0,FALSE,FALSE,FALSE,0,FALSE,FALSE\n1,TRUE,TRUE,";
  EXPECT_EQ(forced.substr(0, rows.size()), rows) << forced;
  EXPECT_NE(forced.find("\nexit 0\n"), std::string::npos) << forced;
  // The forced values hold on the controller, whose program counted the edge
  // and timed the 50 ms.
  const std::string counted = std::string(kHeader) + "0,TRUE,TRUE,FALSE,1,TRUE,TRUE\nexit 0\n";
  EXPECT_EQ(y7sim_until("-n 0 plc/plant.y7", counted), counted);
  EXPECT_EQ(y7sim("-n 0 --values plc/plant.y7"), std::string(kHeader) + "0,-1,-1,0,1,-1,-1\nexit 0\n");
}

TEST_F(OnlineY7sim, RecordsTheControllerWithSg2AtItsPeriod) {
  const std::string run = y7sim("-n 3 --realtime --sg2 run.sg2 plc/plant.y7");
  ASSERT_NE(run.find("\nexit 0\n"), std::string::npos) << run;
  const auto csv = run_program("'" + bin_dir() + "/sg2conv' -f csv run.sg2");
  ASSERT_EQ(csv.exit_code, 0);
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "step,time,Pulse,Start,Reached,Total,Late,Echo");
  std::vector<std::string> times;
  while (std::getline(lines, line)) times.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
  // Steps of 5 ms cycles at the editor's shortest step.
  EXPECT_EQ(times, (std::vector<std::string>{"0,0", "1,0.055", "2,0.11"}));
}

TEST_F(OnlineY7sim, SaysWhichControllerRunsWhatAndWhenItHasGone) {
  std::filesystem::create_directory("mine");
  ASSERT_EQ(testing::plant("5").save("mine/plant.y7"), 0);
  const std::string refused =
      "y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\ny7sim: the controller " +
      controller_.address() +
      " runs plant.y7 (another version than mine/plant.y7): send this scheme with y7send "
      "first\nexit 1\n";
  EXPECT_EQ(y7sim_until("-n 0 mine/plant.y7", refused), refused);

  controller_.stop();
  const std::string gone = y7sim("-n 0 plc/plant.y7");
  EXPECT_EQ(gone.rfind("y7sim: ShP_LoadShema: Нет связи с контроллером !\nКод ошибки 7\ny7sim: ", 0), 0u) << gone;
  EXPECT_NE(gone.find("the controller " + controller_.address()), std::string::npos) << gone;
  EXPECT_NE(gone.find("\nexit 1\n"), std::string::npos) << gone;
}

}  // namespace
}  // namespace zelta::online
