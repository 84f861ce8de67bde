// SPDX-License-Identifier: Apache-2.0
// Planning cases against a scheme's items and judging them on what an engine
// showed: each kind of expectation passing and failing, with its message.
#include <gtest/gtest.h>

#include "tools/y7test/plan.h"
#include "tools/y7test/verdict.h"

namespace zelta::y7test {
namespace {

// The scheme's items as name, type, table and a number that restarts at 0 in each table. There are
// two inputs, three outputs and one temporary, covering BOOL, LREAL, INT and TIME.
const std::vector<Item> kItems = {
    {"Start", "BOOL", Table::kInput, 0}, {"Level", "LREAL", Table::kInput, 1}, {"Run", "BOOL", Table::kOutput, 0},
    {"Count", "INT", Table::kOutput, 1}, {"Delay", "TIME", Table::kOutput, 2}, {"Share", "LREAL", Table::kTemp, 0},
};

// One case of TEXT's lines, planned against kItems.
struct Planned {
  TestFile file;
  Plan plan;
  std::vector<ReadError> errors;

  explicit Planned(const std::string& lines) {
    errors = read_test_file("scheme s.y7\ncase \"c\"\n" + lines, file);
    if (errors.empty()) errors = make_plan(file, kItems, plan);
  }
};

// The engine's values of the watched items, step by step, in watch order.
CaseRun shown(std::vector<std::vector<double>> values) { return {std::move(values), "", 0}; }

struct Judged {
  const char* lines;
  std::vector<std::vector<double>> values;
  bool passed;
  int line;
  const char* message;
};

// Engines show BOOL TRUE as -1 and FALSE as 0, and TIME as milliseconds, so T#2s expects 2000. The
// rises case fails with "rose at step 1" because Run is already TRUE before its window opens. Each
// message ends with the inputs in effect at the failing step.
const Judged kJudged[] = {
    {"step 1: set Start=TRUE\nstep 1: expect Run=TRUE\n", {{0}, {-1}}, true, 0, ""},
    {"step 1: set Start=TRUE\nstep 1: expect Run=TRUE\n",
     {{0}, {0}},
     false,
     4,
     "step 1: Run expected TRUE, actual FALSE; inputs Start=TRUE"},
    {"step 2: expect Count=3\n", {{0}, {1}, {2}}, false, 3, "step 2: Count expected 3, actual 2; inputs none set"},
    {"step 1: expect Delay=T#2s\n",
     {{0}, {1500}},
     false,
     3,
     "step 1: Delay expected T#2000ms, actual T#1500ms; inputs none set"},
    {"step 1: expect Delay=T#2s\n", {{0}, {2000}}, true, 0, ""},
    {"step 0: set Level=2\nstep 1: expect Share=50 within 0.5\n", {{0}, {50.4}}, true, 0, ""},
    {"step 0: set Level=2\nstep 1: expect Share=50 within 0.5\n",
     {{0}, {50.6}},
     false,
     4,
     "step 1: Share expected 50 within 0.5, actual 50.6; inputs Level=2"},
    {"expect Run rises between step 2 and step 3\n", {{0}, {0}, {0}, {-1}}, true, 0, ""},
    {"expect Run rises between step 2 and step 3\n",
     {{0}, {-1}, {-1}, {-1}},
     false,
     3,
     "steps 2..3: Run expected to rise, actual rose at step 1; inputs none set"},
    {"expect Run rises between step 1 and step 2\n",
     {{0}, {0}, {0}},
     false,
     3,
     "steps 1..2: Run expected to rise, actual FALSE through step 2; inputs none set"},
    {"expect Run stays FALSE until step 3\n", {{0}, {0}, {0}, {-1}}, true, 0, ""},
    {"step 1: set Start=1\nexpect Run stays FALSE until step 3\n",
     {{0}, {0}, {-1}, {-1}},
     false,
     4,
     "step 2: Run expected to stay FALSE until step 3, actual TRUE; inputs Start=1"},
    // The earliest failing step is the one told, whatever the line order.
    {"step 3: expect Count=9\nstep 1: expect Count=9\n",
     {{0}, {1}, {2}, {3}},
     false,
     4,
     "step 1: Count expected 9, actual 1; inputs none set"},
};

// Each case is judged against the first planned case of its own file.
TEST(Verdict, JudgesEachKindOfExpectation) {
  for (const Judged& j : kJudged) {
    const Planned p(j.lines);
    ASSERT_TRUE(p.errors.empty()) << j.lines << p.errors.front().message;
    const Verdict verdict = judge(p.plan, p.plan.cases[0], shown(j.values));
    EXPECT_EQ(verdict.passed, j.passed) << j.lines;
    EXPECT_EQ(verdict.line, j.line) << j.lines;
    EXPECT_EQ(verdict.message, j.message) << j.lines;
  }
}

// Only steps 0 and 1 were shown, so step 2 takes the engine's error text as its failure. Level=3,
// set at step 1, is still the input in effect at step 2.
TEST(Verdict, AnEngineThatStoppedFailsTheStepsItDidNotShow) {
  const Planned p("step 1: set Level=3\nstep 2: expect Count=0\n");
  ASSERT_TRUE(p.errors.empty());
  const Verdict verdict = judge(p.plan, p.plan.cases[0], {{{0}, {0}}, "the engine failed the step: code 1", 0});
  EXPECT_FALSE(verdict.passed);
  EXPECT_EQ(verdict.message, "step 2: the engine failed the step: code 1; inputs Level=3");
}

// Each input appears once with its latest value at or before the step. Start keeps its place ahead
// of Level even after it is set again at step 3.
TEST(Verdict, InputsAtAStepAreTheLatestOfEach) {
  const Planned p(
      "step 0: set Start=TRUE, Level=1\nstep 2: set Level=4\nstep 3: set Start=FALSE\nstep 3: expect Run=TRUE\n");
  ASSERT_TRUE(p.errors.empty());
  EXPECT_EQ(inputs_at(p.plan, p.plan.cases[0], 0), "Start=TRUE, Level=1");
  EXPECT_EQ(inputs_at(p.plan, p.plan.cases[0], 2), "Start=TRUE, Level=4");
  EXPECT_EQ(inputs_at(p.plan, p.plan.cases[0], 3), "Start=FALSE, Level=4");
}

// The settings are indexed by step, so the size 2 covers steps 0 and 1. TRUE is planned as -1,
// T#1.5s as 1500 ms and FALSE as 0. The watched items follow the order the expectations name them:
// Delay, Run, Count.
TEST(Plan, SettingsAndExpectationsGetTheNumbersOfTheirTypes) {
  const Planned p("step 1: set Start=TRUE, Level=2.5\nstep 1: expect Delay=T#1.5s, Run=FALSE, Count=7\n");
  ASSERT_TRUE(p.errors.empty());
  const PlannedCase& c = p.plan.cases[0];
  ASSERT_EQ(c.settings.size(), 2u);
  ASSERT_EQ(c.settings[1].size(), 2u);
  EXPECT_EQ(c.settings[1][0].input, 0);
  EXPECT_DOUBLE_EQ(c.settings[1][0].value, -1);
  EXPECT_EQ(c.settings[1][1].input, 1);
  EXPECT_DOUBLE_EQ(c.settings[1][1].value, 2.5);
  ASSERT_EQ(c.checks.size(), 3u);
  EXPECT_DOUBLE_EQ(c.checks[0].expected, 1500);
  EXPECT_DOUBLE_EQ(c.checks[1].expected, 0);
  EXPECT_DOUBLE_EQ(c.checks[2].expected, 7);
  ASSERT_EQ(p.plan.watched.size(), 3u);
  EXPECT_EQ(p.plan.watched[0].name, "Delay");
  EXPECT_EQ(p.plan.watched[2].name, "Count");
}

struct BadPlan {
  const char* lines;
  int line;
  const char* message;
};

// These are refusals that need the scheme's items, so they come from make_plan, not from reading.
// Each is reported on the line that names the item; with no input lines, the first line is 3.
const BadPlan kBadPlans[] = {
    {"step 1: set Pump=TRUE\nstep 1: expect Run=TRUE\n", 3, "the scheme has no input Pump"},
    {"step 1: set Run=TRUE\nstep 1: expect Run=TRUE\n", 3, "Run is no input of the scheme; only inputs are set"},
    {"step 1: set Start=maybe\nstep 1: expect Run=TRUE\n", 3, "\"maybe\" is no BOOL value for Start"},
    {"step 1: expect Speed=1\n", 3, "the scheme has no item Speed"},
    {"step 1: expect Run=maybe\n", 3, "\"maybe\" is no BOOL value for Run"},
    {"step 1: expect Count=1 within 1\n", 3, "Count is INT; a tolerance is for LREAL and REAL items"},
    {"expect Share rises between step 1 and step 2\n", 3, "Share is LREAL; rises and stays are for BOOL items"},
    {"expect Count stays FALSE until step 2\n", 3, "Count is INT; rises and stays are for BOOL items"},
};

TEST(Plan, NamesTheLineOfEachItemOrValueTheSchemeRefuses) {
  for (const BadPlan& bad : kBadPlans) {
    const Planned p(bad.lines);
    ASSERT_FALSE(p.errors.empty()) << bad.lines;
    EXPECT_EQ(p.errors.front().line, bad.line) << bad.lines;
    EXPECT_EQ(p.errors.front().message, bad.message) << bad.lines;
  }
}

// Any nonzero BOOL is shown as TRUE, so both -1 and 1 are, and TIME is printed as whole
// milliseconds.
TEST(ValueText, ShowsBoolTimeAndNumbers) {
  EXPECT_EQ(value_text(Kind::kBool, -1), "TRUE");
  EXPECT_EQ(value_text(Kind::kBool, 1), "TRUE");
  EXPECT_EQ(value_text(Kind::kBool, 0), "FALSE");
  EXPECT_EQ(value_text(Kind::kTime, 2000), "T#2000ms");
  EXPECT_EQ(value_text(Kind::kNumber, 0.1), "0.1");
}

}  // namespace
}  // namespace zelta::y7test
