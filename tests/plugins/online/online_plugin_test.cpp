// SPDX-License-Identifier: Apache-2.0
// online.so as a host binds it, watching a real y7ctl on loopback that runs
// the sample program (a CTU counting Pulse, a TON of T#50ms on Start):
// forced edges are counted, the timer rises after its time, another version
// of the scheme is refused, and a controller that goes away mid-run fails the
// step soon, with words that say which.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "plugins/shp/shp_host.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/online/running_controller.h"

namespace zelta::online {
namespace {

using testing_support::bin_dir;
using Clock = std::chrono::steady_clock;

// The plant's items in the controller's order.
constexpr int kPulse = 0, kStart = 1;
// Output indices in the controller's order, as the tests read them: Total is the counter's count,
// Reached goes TRUE once three edges were counted, Late is the timer's output and Echo follows
// Pulse, so Echo FALSE shows that a falling edge reached the controller.
constexpr int kReached = 0, kTotal = 1, kLate = 2, kEcho = 3;

// Each test gets a fresh temporary directory, a controller running the plant program, and
// online.so bound into online_. The directory is declared before the controller, so it is built
// first and destroyed last.
class OnlinePlugin : public ::testing::Test {
 protected:
  // A zero port means the controller did not come up. The address is kept because load() starts on
  // it and the messages are expected to name it.
  void SetUp() override {
    ASSERT_EQ(shp::bind_plugin(online_, bin_dir() + "/online.so"), shp::kBound);
    ASSERT_NE(controller_.port(), 0);
    address_ = controller_.address();
  }

  // stop is checked because a failed bind in SetUp can leave it null. Unbinding clears the bound
  // pointers, as the OptionalMessage test checks for get_message.
  void TearDown() override {
    if (online_.stop) online_.stop();
    shp::unbind_plugin(online_);
  }

  // Started on the controller with the file loaded, once the controller runs it.
  void load(const std::string& file = "plc/plant.y7") {
    // load_shema is retried every 20 ms for up to 30 s because the controller may still be loading
    // its program. Only the last refusal's message is reported.
    ASSERT_EQ(online_.start(address_.c_str()), shp::kOk);
    const auto until = Clock::now() + std::chrono::seconds(30);
    int loaded = online_.load_shema(file.c_str());
    while (loaded != shp::kOk && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      loaded = online_.load_shema(file.c_str());
    }
    ASSERT_EQ(loaded, shp::kOk) << shp::plugin_message(online_);
  }

  // The buffer starts as "untouched", so a call that succeeds without writing stays visible. A
  // failing call gives its code in brackets, such as "[2]" for an index the plant lacks.
  static std::string text(int (*get)(int, char*), int index) {
    char buffer[shp::kValueBufferSize] = "untouched";
    const int result = get(index, buffer);
    return result == shp::kOk ? buffer : "[" + std::to_string(result) + "]";
  }

  // Steps until the condition holds after a step (30 s at most).
  bool step_until(const std::function<bool()>& condition) {
    // The loop gives up at the first step that fails, and it tests the condition only after a
    // successful step. It sleeps 2 ms between steps, so the controller's 5 ms cycles can move on.
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      if (online_.step() != shp::kOk) return false;
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  testing_support::TempDir dir_;
  testing::RunningController controller_{bin_dir(), testing::plant()};
  shp::Plugin online_;
  std::string address_;
};

// Each edge is forced TRUE until Total reaches the edge's number, then forced FALSE until Echo is
// FALSE. Without that second wait, the next TRUE could come before the controller saw FALSE, and
// the counter would see no new edge.
TEST_F(OnlinePlugin, ForcedEdgesAreCountedByTheControllersProgram) {
  load();
  EXPECT_EQ(text(online_.get_output, kTotal), "0");
  EXPECT_EQ(text(online_.get_output, kReached), "FALSE");
  for (int edge = 1; edge <= 3; ++edge) {
    ASSERT_EQ(online_.set_input(kPulse, "TRUE"), shp::kOk) << shp::plugin_message(online_);
    ASSERT_TRUE(step_until([&] { return text(online_.get_output, kTotal) == std::to_string(edge); }))
        << edge << ": " << text(online_.get_output, kTotal) << " " << shp::plugin_message(online_);
    ASSERT_EQ(online_.set_input(kPulse, "FALSE"), shp::kOk);
    ASSERT_TRUE(step_until([&] { return text(online_.get_output, kEcho) == "FALSE"; })) << edge;
    EXPECT_EQ(text(online_.get_input, kPulse), "FALSE");
  }
  EXPECT_EQ(text(online_.get_output, kReached), "TRUE");
  // get_value gives plotted numbers. Total is the count itself, and a BOOL is -1 for TRUE and 0
  // for FALSE.
  EXPECT_EQ(online_.get_value("Total"), 3.0);
  EXPECT_EQ(online_.get_value("Reached"), -1.0);
  EXPECT_EQ(online_.get_value("Pulse"), 0.0);
  // A value the controller refuses, in runa's codes.
  EXPECT_EQ(online_.set_input(kPulse, "7"), shp::kBadBool);
  EXPECT_NE(shp::plugin_message(online_).find("takes no value from \"7\" for input Pulse"), std::string::npos);
}

// The blocks' output pins show what the controller's cycle left on them:
// the counter (block 0) its Q and CV, the timer (block 1) its Q.
TEST_F(OnlinePlugin, BlockOutputPinsShowTheControllersValues) {
  load();
  // get_pin_value is optional in the plugin table, so a null pointer must fail here before the
  // lambda calls it.
  ASSERT_NE(online_.get_pin_value, nullptr);
  // Unlike text(), this getter takes the buffer's size, which is passed with sizeof.
  const auto pin = [&](int block, int index) {
    char buffer[shp::kValueBufferSize] = "untouched";
    const int result = online_.get_pin_value(block, index, buffer, sizeof buffer);
    return result == shp::kOk ? std::string(buffer) : "[" + std::to_string(result) + "]";
  };
  EXPECT_EQ(pin(0, 1), "0");
  for (int edge = 1; edge <= 2; ++edge) {
    ASSERT_EQ(online_.set_input(kPulse, "TRUE"), shp::kOk) << shp::plugin_message(online_);
    ASSERT_TRUE(step_until([&] { return pin(0, 1) == std::to_string(edge); })) << edge << ": " << pin(0, 1);
    ASSERT_EQ(online_.set_input(kPulse, "FALSE"), shp::kOk);
    ASSERT_TRUE(step_until([&] { return text(online_.get_output, kEcho) == "FALSE"; })) << edge;
  }
  EXPECT_EQ(pin(0, 0), "FALSE") << "2 of 3";
  EXPECT_EQ(pin(1, 0), "FALSE") << "Start was never set";
  // A block index past the plant's blocks gets the same bracketed code as a pin index past a
  // block's pins.
  EXPECT_EQ(pin(2, 0), "[2]") << "the plant has two blocks";
  EXPECT_EQ(pin(0, 9), "[2]");
}

TEST_F(OnlinePlugin, TheTimersOutputRisesNoEarlierThanItsTimeAfterTheForce) {
  load();
  EXPECT_EQ(text(online_.get_output, kLate), "FALSE");
  // The clock is read before the force, so the measured wait includes the forcing and every step
  // until Late rises.
  const auto forced = Clock::now();
  ASSERT_EQ(online_.set_input(kStart, "TRUE"), shp::kOk) << shp::plugin_message(online_);
  ASSERT_TRUE(step_until([&] { return text(online_.get_output, kLate) == "TRUE"; })) << shp::plugin_message(online_);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - forced);
  // PT is T#50ms; the program's clock counts whole milliseconds.
  EXPECT_GE(waited.count(), 49);
  EXPECT_EQ(online_.get_value("Late"), -1.0);
}

TEST_F(OnlinePlugin, AnotherVersionOfTheSchemeIsRefusedNamingBoth) {
  // plant("5") is saved to mine/plant.y7. It builds a file other than the one the controller runs,
  // and the message below calls it another version.
  std::filesystem::create_directory("mine");
  ASSERT_EQ(testing::plant("5").save("mine/plant.y7"), 0);
  load();  // the controller runs its program by now
  EXPECT_EQ(online_.load_shema("mine/plant.y7"), shp::kLoadFailed);
  EXPECT_EQ(shp::plugin_message(online_), "the controller " + address_ +
                                              " runs plant.y7 (another version than mine/plant.y7): send this "
                                              "scheme with y7send first");
  // A refused load also drops the scheme that load() had bound, so a step now reports nothing
  // loaded.
  EXPECT_EQ(online_.step(), shp::kNotLoaded);
}

TEST_F(OnlinePlugin, AControllerThatWentAwayFailsTheStepWithinSeconds) {
  load();
  // A successful step first makes sure the later failure comes from the stop and not from the
  // setup.
  ASSERT_EQ(online_.step(), shp::kOk);
  controller_.stop();
  const auto stopped = Clock::now();
  EXPECT_EQ(online_.step(), shp::kNoAnswer);
  EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(5)) << "a step must never hang";
  const std::string message = shp::plugin_message(online_);
  EXPECT_NE(message.find("the controller " + address_), std::string::npos) << message;
  // set_input asks the controller too, so it fails with the same code once the controller is gone.
  EXPECT_EQ(online_.set_input(kPulse, "TRUE"), shp::kNoAnswer);
  EXPECT_EQ(text(online_.get_output, kTotal), "0") << "the values stay as they were";
}

// Before start, func and load_shema report no simulation. Port 99999 is above 65535, so start
// refuses that address and leaves the plugin unstarted.
TEST_F(OnlinePlugin, StartsOnTheAddressAndTellsTheFileAndTheStep) {
  char buffer[shp::kValueBufferSize] = "";
  EXPECT_EQ(online_.func(), shp::kNoSimulation);
  EXPECT_EQ(online_.load_shema("plc/plant.y7"), shp::kNoSimulation);
  EXPECT_EQ(online_.start("127.0.0.1:99999"), shp::kNoSimulation);
  EXPECT_EQ(shp::plugin_message(online_), "\"127.0.0.1:99999\" is not the controller's address HOST[:PORT]");
  EXPECT_EQ(online_.func(), shp::kNoSimulation);
  load();
  EXPECT_EQ(online_.func(), shp::kOk);
  // The step is 0.055 s, not the controller's 5 ms cycle, as the stream text explains.
  EXPECT_EQ(online_.get_step(), 0.055) << "5 ms cycles, at the editor's shortest step";
  ASSERT_EQ(online_.get_y7_file(buffer), shp::kOk);
  EXPECT_STREQ(buffer, "plc/plant.y7");
  EXPECT_EQ(shp::plugin_message(online_), "");
  // After stop, both step and get_value report no simulation again, and get_value returns the code
  // as a double.
  EXPECT_EQ(online_.stop(), shp::kOk);
  EXPECT_EQ(online_.step(), shp::kNoSimulation);
  EXPECT_EQ(online_.get_value("Total"), shp::kNoSimulation);
}

// lumo.so does not export get_message, so its pointer stays null and plugin_message gives an empty
// text for it. online.so does export it.
TEST(OptionalMessage, IsBoundWhereThePluginHasIt) {
  shp::Plugin lumo;
  ASSERT_EQ(shp::bind_plugin(lumo, bin_dir() + "/lumo.so"), shp::kBound);
  EXPECT_EQ(lumo.get_message, nullptr);
  EXPECT_EQ(shp::plugin_message(lumo), "");
  shp::Plugin online;
  ASSERT_EQ(shp::bind_plugin(online, bin_dir() + "/online.so"), shp::kBound);
  EXPECT_NE(online.get_message, nullptr);
  shp::unbind_plugin(online);
  EXPECT_EQ(online.get_message, nullptr);
  shp::unbind_plugin(lumo);
}

}  // namespace
}  // namespace zelta::online
