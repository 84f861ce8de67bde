// SPDX-License-Identifier: Apache-2.0
// The debugger running translated algorithms on the full simulator's engine.
#include "boolexpr/model/debugger.h"

#include <gtest/gtest.h>

#include "boolexpr/model/algorithm_reader.h"

namespace zelta::bxe {
namespace {

// Every start builds an algorithm with the same output Y and temp V around the given inputs and
// program. The debugger must accept it without producing any message.
class DebuggerTest : public testing::Test {
 protected:
  void start(const std::string& inputs, const std::string& program) {
    Algorithm algorithm;
    ASSERT_TRUE(
        read_algorithm("input:\n" + inputs + "\noutput:\n y\ntemp:\n v\nprogram:\n" + program + "\n", algorithm).ok);
    std::vector<Message> messages;
    ASSERT_TRUE(debugger.start(algorithm, messages));
    EXPECT_TRUE(messages.empty());
  }
  // Any nonzero value counts as true.
  bool y() const { return debugger.value("Y") != 0; }
  // Returns "?" when no item has the name, so a wrong name fails any comparison with a real text.
  std::string text_of(const std::string& name) const {
    for (const DebugItem& item : debugger.items()) {
      if (item.name == name) return item.text;
    }
    return "?";
  }

  Debugger debugger;
  std::uint32_t now = 0;
  // now is in milliseconds and advances before each step, so the first step runs at 100 ms, the
  // next at 200 ms, and so on.
  void step() { debugger.step(now += 100); }
};

TEST_F(DebuggerTest, ClicksToggleBoolInputsAndTheOutputFollows) {
  start("a,b", "y=a&!b");
  step();
  EXPECT_FALSE(y());
  // raise and lower take the input's position in the input list: A is 0 and B is 1.
  debugger.raise(0);  // a: 0 -> 1
  step();
  EXPECT_TRUE(y());
  EXPECT_EQ(text_of("A"), "TRUE");
  debugger.lower(1);  // b: 0 -> 1, a click either way toggles
  step();
  EXPECT_FALSE(y());
  debugger.lower(1);
  step();
  EXPECT_TRUE(y());
}

TEST_F(DebuggerTest, ShowsEveryInputOutputAndTemp) {
  start("a", "y=a\n v=!a");
  step();
  std::vector<std::string> names;
  for (const DebugItem& item : debugger.items()) names.push_back(item.name);
  // The list holds both declared variables and the translation's internal names, and the test
  // fixes their order as well as their set.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Y", "tmp_A", "tmp_Y", "V", "tmp_e0_b0_d0", "tmp_e0_b0",
                                             "tmp_e1_b0_d0", "tmp_e1_b0"}));
  // With A false, V=!A shows TRUE and Y=A shows FALSE.
  EXPECT_EQ(text_of("V"), "TRUE");
  EXPECT_EQ(text_of("Y"), "FALSE");
}

TEST_F(DebuggerTest, AnAnalogInputMovesByATenthOfItsThreshold) {
  start("p=2", "y=p");
  // Before any step, P_u already holds the declared threshold, 2.
  EXPECT_DOUBLE_EQ(debugger.value("P_u"), 2.0);
  // Each raise moves P by a tenth of the threshold, 0.2, so 19 raises from zero reach 3.8, which
  // is above 2.
  for (int i = 0; i < 19; ++i) debugger.raise(0);
  step();
  EXPECT_NEAR(debugger.value("P"), 3.8, 1e-9);
  EXPECT_TRUE(y());
  for (int i = 0; i < 3; ++i) debugger.lower(0);
  step();
  // Three lowers take 3 × 0.2 = 0.6 off, leaving 3.2, which is still above the threshold.
  EXPECT_NEAR(debugger.value("P"), 3.2, 1e-9);
  EXPECT_TRUE(y());
  for (int i = 0; i < 13; ++i) debugger.lower(0);
  step();
  EXPECT_FALSE(y());  // 1.9 < 2
}

TEST_F(DebuggerTest, ATimerInputDelaysByItsPreset) {
  // t1=0.5 gives a 500 ms preset.
  start("a,t1=0.5", "y=a&t1");
  debugger.raise(0);
  step();  // 100 ms: the timer starts
  // The steps at 200, 300, 400 and 500 ms all fall short of the preset counted from 100 ms.
  for (int i = 0; i < 4; ++i) {
    step();
    EXPECT_FALSE(y()) << "at " << now << " ms";
  }
  step();  // 600 ms: 500 ms since it started
  EXPECT_TRUE(y());
  // A click toggles A off, and y drops at the very next step without waiting for any delay.
  debugger.lower(0);
  step();
  EXPECT_FALSE(y());
}

TEST_F(DebuggerTest, AStageChainLatchesAndReleases) {
  start("a,b,c", "y=a->b=>c");
  // Raises only when the value differs, since a raise toggles a bool input. The name is the letter
  // 'A' plus the index, so this works only for inputs named A, B, C.
  const auto set = [this](int input, bool on) {
    if ((debugger.value(std::string(1, static_cast<char>('A' + input))) != 0) != on) debugger.raise(input);
  };
  set(1, true);
  set(2, true);
  step();
  EXPECT_FALSE(y());  // the first stage was never reached
  set(0, true);
  step();
  EXPECT_TRUE(y());
  set(0, false);
  step();
  EXPECT_TRUE(y());  // held while b and c hold
  set(2, false);
  step();
  EXPECT_FALSE(y());
  set(2, true);
  step();
  EXPECT_TRUE(y());  // the stage of b still holds
  set(1, false);
  step();
  EXPECT_TRUE(y());  // the last stage holds on its own condition
  set(2, false);
  step();
  EXPECT_FALSE(y());
  set(1, true);
  set(2, true);
  step();
  EXPECT_FALSE(y());  // released until a comes again
  set(0, true);
  step();
  EXPECT_TRUE(y());
}

TEST(Debugger, RefusesAnAlgorithmThatCannotBeTranslated) {
  std::string chain = "y=a";
  // Sixty more "&a" make 61 operands. This still reads as a valid algorithm, but the translation
  // refuses it.
  for (int i = 0; i < 60; ++i) chain += "&a";
  Algorithm algorithm;
  ASSERT_TRUE(read_algorithm("input:\n a\noutput:\n y\ntemp:\nprogram:\n" + chain + "\n", algorithm).ok);
  Debugger debugger;
  std::vector<Message> messages;
  EXPECT_FALSE(debugger.start(algorithm, messages));
  EXPECT_FALSE(debugger.running());
  // The refusal is reported as exactly one message, and the debugger stays stopped.
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace zelta::bxe
