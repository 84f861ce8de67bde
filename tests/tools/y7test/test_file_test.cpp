// SPDX-License-Identifier: Apache-2.0
// The reader of y7test's test files: what a good file holds, and the line and
// words of every error.
#include <gtest/gtest.h>

#include "tools/y7test/test_file.h"

namespace zelta::y7test {
namespace {

TEST(TestFileReader, ReadsHeaderCasesStepsAndTimes) {
  const char* text =
      "# a comment line\n"
      "scheme motor.y7   # the scheme\n"
      "engine compiled\n"
      "period 50ms\n"
      "\n"
      "case \"the first\"\n"
      "step 0: set Start=TRUE, Stop=FALSE\n"
      "at 1s: expect Level=2.5 within 0.01, Warm=TRUE\n"
      "expect Warm rises between step 3 and 0.5s\n"
      "case \"the second\"\n"
      "step 4: set Preset=T#2s\n"
      "expect Lamp stays FALSE until 250ms\n";
  TestFile file;
  const std::vector<ReadError> errors = read_test_file(text, file);
  // gtest streams the message only when the assertion fails, so errors.front() is only reached
  // when errors holds at least one entry.
  ASSERT_TRUE(errors.empty()) << errors.front().line << ": " << errors.front().message;
  EXPECT_EQ(file.scheme, "motor.y7");
  EXPECT_EQ(file.scheme_line, 2);
  EXPECT_EQ(file.engine, Engine::kCompiled);
  EXPECT_DOUBLE_EQ(file.period_ms, 50);
  ASSERT_EQ(file.cases.size(), 2u);

  const Case& first = file.cases[0];
  EXPECT_EQ(first.name, "the first");
  EXPECT_EQ(first.line, 6);
  ASSERT_EQ(first.settings.size(), 2u);
  EXPECT_EQ(first.settings[1].item, "Stop");
  EXPECT_EQ(first.settings[1].text, "FALSE");
  EXPECT_EQ(first.settings[1].line, 7);
  ASSERT_EQ(first.expectations.size(), 3u);
  const Expectation& level = first.expectations[0];
  EXPECT_EQ(level.check, Check::kWithin);
  // With the 50 ms period set above, "at 1s" becomes step 1000 / 50 = 20.
  EXPECT_EQ(level.step, 20);  // 1 s of 50 ms steps
  EXPECT_EQ(level.text, "2.5");
  EXPECT_DOUBLE_EQ(level.tolerance, 0.01);
  // "Warm=TRUE" has no "within" of its own, so it is a plain equality even though Level on the
  // same line has a tolerance.
  EXPECT_EQ(first.expectations[1].check, Check::kEquals);
  const Expectation& rise = first.expectations[2];
  EXPECT_EQ(rise.check, Check::kRises);
  EXPECT_EQ(rise.step, 3);
  // The window's end "0.5s" at 50 ms a step becomes step 500 / 50 = 10, while its start stays the
  // explicit step 3.
  EXPECT_EQ(rise.last_step, 10);
  // A case's last step is the furthest step any of its lines reaches: "at 1s" (step 20) beats the
  // window's end (10) and the set at step 0.
  EXPECT_EQ(first.last_step, 20);

  const Case& second = file.cases[1];
  ASSERT_EQ(second.settings.size(), 1u);
  EXPECT_EQ(second.settings[0].text, "T#2s");  // "#" inside a word starts no comment
  ASSERT_EQ(second.expectations.size(), 1u);
  EXPECT_EQ(second.expectations[0].check, Check::kStays);
  EXPECT_EQ(second.expectations[0].text, "FALSE");
  // The "until 250ms" end becomes step 250 / 50 = 5, which is also the furthest step of this case.
  EXPECT_EQ(second.expectations[0].last_step, 5);
  EXPECT_EQ(second.last_step, 5);
}

// A file with no engine or period line runs on runa with 100 ms steps, and its last step is the
// only step named.
TEST(TestFileReader, DefaultsToRunaAt100Ms) {
  TestFile file;
  ASSERT_TRUE(read_test_file("scheme a.y7\ncase \"c\"\nstep 2: expect X=1\n", file).empty());
  EXPECT_EQ(file.engine, Engine::kRuna);
  EXPECT_DOUBLE_EQ(file.period_ms, 100);
  EXPECT_EQ(file.cases[0].last_step, 2);
}

// A file that must not read, with the line and exact words of the first error it yields.
struct BadFile {
  const char* text;
  int line;
  const char* message;
};

const BadFile kBadFiles[] = {
    {"scheme a.y7\ncase \"c\"\nstep x: expect A=1\n", 3, "bad step number \"x\""},
    {"scheme a.y7\ncase \"c\"\nstep 1 expect A=1\n", 3, "a colon wanted after the step"},
    {"scheme a.y7\ncase \"c\"\nstep 1: check A=1\n", 3, "unknown action \"check\" (want set or expect)"},
    {"scheme a.y7\nengine basra\ncase \"c\"\nstep 1: expect A=1\n", 2,
     "unknown engine \"basra\" (want runa, lumo or compiled)"},
    {"scheme a.y7\nperiod 10\ncase \"c\"\nstep 1: expect A=1\n", 2, "bad period \"10\" (want e.g. 10ms or 0.5s)"},
    {"scheme a.y7\ncase c\nstep 1: expect A=1\n", 2, "case wants a name in double quotes"},
    {"scheme a.y7\ncase \"c\"\nat 150ms: expect A=1\n", 3, "150ms is no whole number of 100 ms steps"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A=1\nperiod 10ms\n", 4, "period belongs before the first case"},
    {"scheme a.y7\nstep 1: expect A=1\ncase \"c\"\nstep 1: expect A=1\n", 2, "\"step\" before the first case line"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A=1\nwait 3\n", 4,
     "unknown line \"wait\" (want scheme, engine, period, case, step, at or expect)"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A\n", 3, "want NAME=VALUE"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A=\n", 3, "no value for A"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A=1 B=2\n", 3, "unexpected \"B=2\" (items are separated by commas)"},
    {"scheme a.y7\ncase \"c\"\nstep 1: expect A=1 within x\n", 3, "bad tolerance \"x\""},
    {"scheme a.y7\ncase \"c\"\nexpect A rises between step 5 and step 2\n", 3, "the window ends before it begins"},
    {"scheme a.y7\ncase \"c\"\nexpect A rises from step 5\n", 3, "want: expect NAME rises between MOMENT and MOMENT"},
    {"scheme a.y7\ncase \"c\"\nexpect A stays 1 until step 2\n", 3, "stays wants TRUE or FALSE"},
    {"scheme a.y7\ncase \"c\"\nexpect A stays TRUE until soon\n", 3,
     "bad moment \"soon\" (want step N or a time such as 2s)"},
    {"scheme a.y7\ncase \"c\"\nstep 2000000: expect A=1\n", 3, "step 2000000 is beyond 1000000"},
    {"scheme a.y7\ncase \"c\"\nstep 1: set A=1\n", 2, "case \"c\" expects nothing"},
    {"scheme a.y7\nscheme b.y7\ncase \"c\"\nstep 1: expect A=1\n", 2, "a second scheme line (one scheme per file)"},
    {"case \"c\"\nstep 1: expect A=1\n", 1, "no scheme line"},
    {"scheme a.y7\n", 1, "no case line"},
};

// Only the first error of each file is checked here; later errors are covered by the next test.
TEST(TestFileReader, NamesTheLineOfEachError) {
  for (const BadFile& bad : kBadFiles) {
    TestFile file;
    const std::vector<ReadError> errors = read_test_file(bad.text, file);
    ASSERT_FALSE(errors.empty()) << bad.text;
    EXPECT_EQ(errors.front().line, bad.line) << bad.text;
    EXPECT_EQ(errors.front().message, bad.message) << bad.text;
  }
}

TEST(TestFileReader, ReportsEveryErrorInLineOrder) {
  TestFile file;
  const std::vector<ReadError> errors =
      read_test_file("scheme a.y7\ncase \"c\"\nstep x: expect A=1\nstep 1: expect A=1\nstep 2 expect A=1\n", file);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_EQ(errors[1].line, 5);
}

}  // namespace
}  // namespace zelta::y7test
