// SPDX-License-Identifier: Apache-2.0
// The session of the scripted plug-in with its script thread: the load that
// waits for the script's scheme, the step that waits for the script's first
// wait, values set between waits, and a stop while the script waits. The
// console is a pipe for typed lines and a file for what is shown.
#include "plugins/basra/script_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "core/scheme_builder.h"
#include "plugins/lumo/sim_items.h"
#include "plugins/shp/shp.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/basra/console_file.h"
#include "tests/plugins/basra/process_group.h"

namespace zelta::basra {
namespace {

using testing_support::group_gone;
using testing_support::TempDir;

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    // tank: High = Level > 5 AND Enable.
    SchemeBuilder s("tank");
    const SourceRef level = s.input("level", "LREAL", 0, 2);
    const SourceRef enable = s.input("Enable", "BOOL", 0, 4);
    const int over = s.block("GT", "Over", 10, 2, {level, s.constant("LREAL", "5.0", 0, 6)});
    const int high = s.block("AND", "Both", 20, 2, {block_output(over), enable});
    s.output("High", "BOOL", 30, 2, block_output(high));
    ASSERT_EQ(s.save("tank.y7"), 0);
    start_with_new_console();
  }

  // Starts the session on a new console: an empty console.txt and a new pipe
  // for typed lines.
  void start_with_new_console() {
    if (typed_[1] >= 0) ::close(typed_[1]);
    ASSERT_EQ(::pipe(typed_), 0);
    const int shown = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(shown, 0);
    session_.start(std::make_unique<Console>(typed_[0], shown, true));
  }

  void TearDown() override {
    session_.stop();
    ::close(typed_[1]);
  }

  static void write_text(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  static std::string shown() { return testing_support::console_text(); }
  static bool shows(const std::string& text) { return testing_support::console_shows(text); }

  void type(const std::string& line) { ASSERT_EQ(::write(typed_[1], line.data(), line.size()), ssize_t(line.size())); }

  std::string output_text(int index) {
    return session_.with_scheme(std::string("no scheme"), [&](lumo::SimScheme& sim) {
      char text[shp::kValueBufferSize] = "";
      lumo::write_output_text(sim, index, text);
      return std::string(text);
    });
  }

  TempDir dir_;
  ScriptSession session_{300};
  int typed_[2] = {-1, -1};
};

TEST_F(Session, StepsWaitForTheScriptsFirstWaitAndSeeWhatItSetsBetweenWaits) {
  const std::string script =
      "scheme \"tank\", 0.25\n"
      "sleep 0.2\n"
      "level = 7\n"
      "enable = true\n"
      "wait 0\n"
      "print \"stepped\"; high\n"
      "level = 1\n"
      "print \"set\"\n"
      "wait 1000\n";
  write_text("fill.scr", script);
  ASSERT_EQ(session_.load("fill"), shp::kOk);
  EXPECT_EQ(session_.step_period(), 0.25);
  EXPECT_EQ(output_text(0), "FALSE");
  // The step waits until the script, after its pause, has set the inputs.
  EXPECT_EQ(session_.step(), shp::kOk);
  EXPECT_EQ(output_text(0), "TRUE");
  ASSERT_TRUE(shows("set\n")) << shown();
  EXPECT_EQ(session_.step(), shp::kOk);
  EXPECT_EQ(output_text(0), "FALSE");
  // The script still waits for its 1000 s; the stop ends it.
  session_.stop();
  EXPECT_EQ(session_.step(), shp::kNoSimulation);
  EXPECT_EQ(shown(),
            "LUMO-BASIC v1.0\n"
            "Zelta: сценарий на BASIC ведёт схему в реальном времени\n\n"
            "run fill\n"
            "attempt to open file 'fill.scr'\n"
            "BASIC: program size: " +
                std::to_string(script.size()) + "\n" + "BASIC: loaded size: " + std::to_string(script.size()) + "\n" +
                "---------------------------\n"
                "Wait for 'Start'\n"
                "stepped-1.000\n"
                "set\n");
}

TEST_F(Session, ASchemeThatCannotBeLoadedRefusesTheLoad) {
  write_text("bad.scr", "scheme \"absent\", 0.1\nwait 10\n");
  EXPECT_EQ(session_.load("bad"), shp::kLoadFailed);
  EXPECT_EQ(session_.step(), shp::kNoSimulation);
  EXPECT_EQ(session_.step_period(), shp::kNoSimulation);
}

TEST_F(Session, AScriptThatEndsOrRunsWithoutASchemeRefusesTheLoadAndSaysWhy) {
  write_text("none.scr", "print \"no scheme\"\n");
  EXPECT_EQ(session_.load("none"), shp::kLoadFailed);
  EXPECT_TRUE(shows("no scheme\n---------------------------\n")) << shown();
  EXPECT_TRUE(shows("\nBASIC: the script ended without loading a scheme\n")) << shown();

  write_text("busy.scr", "10 goto 10\n");
  EXPECT_EQ(session_.load("busy"), shp::kLoadFailed);
  EXPECT_TRUE(shows("\nBASIC: the script loaded no scheme within 0.3 s\n")) << shown();
}

TEST_F(Session, ScriptsWithoutWaitsDoNotHoldTheSteps) {
  write_text("quick.scr", "scheme \"tank\", 0.1\nlevel = 9\nenable = 1\n");
  ASSERT_EQ(session_.load("quick"), shp::kOk);
  // The step waits for the script to end, as it never waits.
  EXPECT_EQ(session_.step(), shp::kOk);
  EXPECT_EQ(output_text(0), "TRUE");
}

TEST_F(Session, TheConsoleTakesCommandsAfterTheScript) {
  write_text("quick.scr", "scheme \"tank\", 0.1\nshell \"echo from the shell\"\n");
  write_text("second.scr", "print \"second\"\n");
  ASSERT_EQ(session_.load("quick"), shp::kOk);
  type("run second\nhelp\necho typed line\nexit\n");
  EXPECT_TRUE(shows("from the shell\n---------------------------\n")) << shown();
  EXPECT_TRUE(shows("run(second)\n")) << shown();
  EXPECT_TRUE(shows(">typed line\n")) << shown();
  EXPECT_TRUE(shows("second\n---------------------------\n")) << shown();
  EXPECT_TRUE(shows("эта страничка помощи\n\n")) << shown();
  EXPECT_TRUE(shows("\nTerminated\n")) << shown();
  // The scheme stays after the console's end.
  EXPECT_EQ(session_.step(), shp::kOk);
}

TEST_F(Session, ASecondLoadEndsTheFirstScriptAndRunsTheNewOne) {
  write_text("first.scr", "scheme \"tank\", 0.1\nwait 1000\n");
  write_text("second.scr", "scheme \"tank\", 0.5\nlevel = 8\nenable = true\nwait 0\nprint \"second ran\"\n");
  ASSERT_EQ(session_.load("first"), shp::kOk);
  ASSERT_TRUE(shows("Wait for 'Start'\n")) << shown();
  ASSERT_EQ(session_.load("second"), shp::kOk);
  EXPECT_EQ(session_.step_period(), 0.5);
  EXPECT_EQ(session_.step(), shp::kOk);
  EXPECT_EQ(output_text(0), "TRUE");
  EXPECT_TRUE(shows("second ran\n")) << shown();
}

// Ten seconds are a hang, not a slow run.
constexpr auto kHang = std::chrono::seconds(10);

TEST_F(Session, AStepGivesUpOnAScriptThatReachesNoWait) {
  write_text("busy.scr", "scheme \"tank\", 0.1\n10 x = x + 1\ngoto 10\n");
  ASSERT_EQ(session_.load("busy"), shp::kOk);
  auto step = std::async(std::launch::async, [this] { return session_.step(); });
  if (step.wait_for(kHang) != std::future_status::ready) {
    session_.stop();  // lets the step return, so that the test can end
    FAIL() << "the step waits for ever";
  }
  EXPECT_EQ(step.get(), shp::kNotLoaded);
  EXPECT_TRUE(shows("\nBASIC: the script reached no wait within 0.3 s\n")) << shown();
  // The script still loops; the stop ends it.
  auto stop = std::async(std::launch::async, [this] { session_.stop(); });
  EXPECT_EQ(stop.wait_for(kHang), std::future_status::ready) << "the stop waits for the loop";
}

// Wherever the script or its console is, a stop ends it at once: nothing
// it waits for is waited for to its end.
TEST_F(Session, AStopEndsTheScriptInEveryState) {
  const struct {
    const char* state;
    const char* script;   // after its scheme statement
    const char* typed;    // at the prompt once the script has ended
    bool step;            // the host steps once first
    const char* reached;  // the console shows this once the state is reached
  } cases[] = {
      {"loops", "print \"loops\"\n10 goto 10\n", "", false, "loops\n"},
      {"pauses", "print \"pauses\"\nsleep 1000\n", "", false, "pauses\n"},
      {"waits for the first step", "wait 0\n", "", false, "Wait for 'Start'\n"},
      {"waits after the first step", "wait 1000\n", "", true, "Wait for 'Start'\n"},
      {"reads a number", "input \"number\", x\n", "", false, "number"},
      {"runs a shell command", "shell \"echo $$ > group; echo started; sleep 60\"\n", "", false, "started\n"},
      {"runs a command deaf to SIGTERM", "shell \"trap '' TERM; echo $$ > group; echo started; sleep 60\"\n", "", false,
       "started\n"},
      {"reads a command", "", "", false, ">"},
      {"runs a typed command", "", "echo $$ > group; echo started; sleep 60\n", false, "started\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    std::filesystem::remove("group");
    write_text("state.scr", std::string("scheme \"tank\", 0.1\n") + c.script);
    ASSERT_EQ(session_.load("state"), shp::kOk);
    if (c.step) {
      EXPECT_EQ(session_.step(), shp::kOk);
    }
    type(c.typed);
    ASSERT_TRUE(shows(c.reached)) << shown();
    auto stop = std::async(std::launch::async, [this] { session_.stop(); });
    ASSERT_EQ(stop.wait_for(kHang), std::future_status::ready) << "the stop waits";
    if (std::filesystem::exists("group")) {
      std::ifstream in("group");
      pid_t group = 0;
      in >> group;
      ASSERT_GT(group, 0);
      EXPECT_TRUE(group_gone(group));
    }
    start_with_new_console();
  }
}

// y7sim asks for the scheme's file right after the load: a second scheme
// statement must not leave a moment without a scheme.
TEST_F(Session, TheHostSeesTheOldSchemeUntilTheNewOneReplacesIt) {
  write_text("twice.scr", "scheme \"tank\", 0.1\nscheme \"tank\", 0.2\nwait 1000\n");
  for (int run = 0; run < 100; ++run) {
    ASSERT_EQ(session_.load("twice"), shp::kOk);
    for (double period = 0; period != 0.2; std::this_thread::yield()) {
      period = session_.step_period();
      ASSERT_NE(period, shp::kNoSimulation) << "run " << run;
    }
  }
}

TEST_F(Session, AStopEndsACommandBeingTyped) {
  write_text("quick.scr", "scheme \"tank\", 0.1\n");
  ASSERT_EQ(session_.load("quick"), shp::kOk);
  type("hel");
  session_.stop();
  EXPECT_EQ(shown().find("Terminated"), std::string::npos);
}

}  // namespace
}  // namespace zelta::basra
