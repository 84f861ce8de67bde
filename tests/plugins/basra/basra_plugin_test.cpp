// SPDX-License-Identifier: Apache-2.0
// basra.so through the plug-in interface, bound as every host binds it, with
// no display and no terminal: the console is standard error (a file here)
// and takes no commands, as standard input is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "plugins/shp/shp_host.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/basra/console_file.h"

namespace {

using namespace zelta;
using testing_support::bin_dir;
using testing_support::TempDir;

// Copies the bundled pump station and its block type into the folder.
void copy_examples() {
  const std::filesystem::path examples = std::filesystem::path(std::getenv("ZELTA_SOURCE_DIR")) / "examples";
  for (const char* file : {"pump_station.y7", "pumpctl.y7"}) std::filesystem::copy_file(examples / file, file);
}

void write_text(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class Basra : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::unsetenv("DISPLAY");
    ::setsid();  // leaves the controlling terminal, when the test has one
    ASSERT_EQ(shp::bind_plugin(basra_, bin_dir() + "/basra.so"), shp::kBound);
  }
  static void TearDownTestSuite() { shp::unbind_plugin(basra_); }

  void SetUp() override {
    const int tty = ::open("/dev/tty", O_RDWR);
    if (tty >= 0) {
      ::close(tty);
      GTEST_SKIP() << "a controlling terminal would be the console";
    }
    saved_in_ = ::dup(STDIN_FILENO);
    saved_err_ = ::dup(STDERR_FILENO);
    const int none = ::open("/dev/null", O_RDONLY);
    const int console = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(none, STDIN_FILENO);
    ::dup2(console, STDERR_FILENO);
    ::close(none);
    ::close(console);
    ASSERT_EQ(basra_.start(""), shp::kOk);
  }

  void TearDown() override {
    if (saved_err_ < 0) return;
    EXPECT_EQ(basra_.stop(), shp::kOk);
    ::dup2(saved_in_, STDIN_FILENO);
    ::dup2(saved_err_, STDERR_FILENO);
    ::close(saved_in_);
    ::close(saved_err_);
  }

  static std::string console() { return testing_support::console_text(); }
  static bool shows(const std::string& text) { return testing_support::console_shows(text); }

  static std::string text_of(int (*get)(int, char*), int index) {
    char buffer[shp::kValueBufferSize] = "unset";
    const int result = get(index, buffer);
    return result == shp::kOk ? buffer : "result " + std::to_string(result);
  }

  static shp::Plugin basra_;
  TempDir dir_;
  int saved_in_ = -1;
  int saved_err_ = -1;
};

shp::Plugin Basra::basra_;

TEST_F(Basra, NamesItself) {
  const std::string name = basra_.get_name();
  const std::string banner = "BASRA - Простой симулятор FBD со скриптами на BASIC\n";
  ASSERT_TRUE(name.starts_with(banner)) << name;
  EXPECT_GT(name.size(), banner.size());
  EXPECT_STREQ(basra_.get_version(), "v1.0.0");
  EXPECT_TRUE(console().starts_with("LUMO-BASIC v1.0\n")) << console();
}

TEST_F(Basra, EveryCallWithoutASchemeGivesMinusOne) {
  char buffer[shp::kValueBufferSize];
  EXPECT_EQ(basra_.step(), -1);
  EXPECT_EQ(basra_.set_input(0, "1"), -1);
  EXPECT_EQ(basra_.get_input(0, buffer), -1);
  EXPECT_EQ(basra_.get_output(0, buffer), -1);
  EXPECT_EQ(basra_.get_tempo(0, buffer), -1);
  EXPECT_EQ(basra_.get_value("Level"), -1.0);
  EXPECT_EQ(basra_.get_y7_file(buffer), -1);
  EXPECT_EQ(basra_.get_step(), -1.0);
  EXPECT_EQ(basra_.func(), -1);
  EXPECT_EQ(basra_.stop(), 0);
  EXPECT_EQ(basra_.stop(), 0);
}

TEST_F(Basra, AScriptDrivesTheBundledPumpStationBetweenTheHostsSteps) {
  copy_examples();
  write_text("drive.scr",
             "scheme \"pump_station\", 0.2\n"
             "level = 2\n"
             "enable = true\n"
             "print \"motor1 \"; motor1\n"
             "wait 0\n"
             "print \"motor1 \"; motor1\n"
             "wait 0.3\n"
             "level = 9.7\n"
             "print \"set\"\n"
             "wait 600\n");
  ASSERT_EQ(basra_.load_shema("drive"), shp::kOk);
  EXPECT_EQ(basra_.func(), 0);
  EXPECT_EQ(basra_.get_step(), 0.2);
  char file[shp::kValueBufferSize] = "";
  EXPECT_EQ(basra_.get_y7_file(file), 0);
  EXPECT_STREQ(file, "pump_station.y7");

  // Outputs: Motor1, Motor2, Alarm; temp AlarmFlag. The script changes the
  // level 0.3 s after the first step, so the first step's values can be read.
  ASSERT_EQ(basra_.step(), 0);
  EXPECT_EQ(text_of(basra_.get_input, 0), "2.0000s");
  EXPECT_EQ(text_of(basra_.get_output, 0), "TRUE");
  EXPECT_EQ(text_of(basra_.get_output, 2), "FALSE");
  ASSERT_TRUE(shows("set\n")) << console();
  ASSERT_EQ(basra_.step(), 0);
  EXPECT_EQ(text_of(basra_.get_output, 0), "FALSE");
  EXPECT_EQ(text_of(basra_.get_output, 2), "TRUE");
  EXPECT_EQ(text_of(basra_.get_tempo, 0), "TRUE");
  EXPECT_EQ(basra_.get_value("Alarm"), -1.0);
  // The host still sets inputs as the editor's user does.
  EXPECT_EQ(basra_.set_input(0, "3"), 0);
  EXPECT_EQ(basra_.set_input(1, "yes"), 3);
  EXPECT_EQ(basra_.set_input(2, "1"), 2);
  ASSERT_EQ(basra_.step(), 0);
  EXPECT_EQ(text_of(basra_.get_output, 2), "FALSE");

  // The script still waits; the stop ends it with its console.
  EXPECT_EQ(basra_.stop(), 0);
  EXPECT_EQ(basra_.func(), -1);
  EXPECT_NE(console().find("run drive\nattempt to open file 'drive.scr'\n"), std::string::npos) << console();
  EXPECT_NE(console().find("---------------------------\nmotor1 0.000\nWait for 'Start'\nmotor1 -1.000\nset\n"),
            std::string::npos)
      << console();
}

TEST_F(Basra, AScriptThatCannotBeOpenedRefusesTheLoad) {
  EXPECT_EQ(basra_.load_shema("absent"), 5);
  EXPECT_EQ(basra_.func(), -1);
  EXPECT_NE(console().find("\nBASIC: program open error: absent.scr\n"), std::string::npos) << console();
  // The console, with no command input, then ends its commands.
  EXPECT_TRUE(shows("\nTerminated\n")) << console();
}

}  // namespace
