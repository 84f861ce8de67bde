// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/stimulus_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zelta::runa {
namespace {

// The first non-comment line gives the scheme name and the second gives the period. Each "N:" line
// opens a block for step N that collects the "name = value" lines below it. The blank line between
// the two blocks is passed over.
TEST(RunaStimulusFile, ReadsSchemePeriodAndBlocks) {
  StimulusFile file;
  ASSERT_EQ(parse_stimulus("% pump test\n"
                           "pump\n"
                           "period = 0.05\n"
                           "0:\n"
                           "start = 1\n"
                           "\n"
                           "10:\n"
                           "start = 0\n",
                           file),
            StimulusStatus::kOk);
  EXPECT_EQ(file.scheme, "pump");
  EXPECT_DOUBLE_EQ(file.period, 0.05);
  ASSERT_EQ(file.blocks.size(), 2u);
  EXPECT_EQ(file.blocks[0].step, 0u);
  ASSERT_EQ(file.blocks[0].assignments.size(), 1u);
  EXPECT_EQ(file.blocks[0].assignments[0].input, "start");
  EXPECT_EQ(file.blocks[0].assignments[0].value, 1);
  EXPECT_EQ(file.blocks[1].step, 10u);
  EXPECT_EQ(file.blocks[1].assignments[0].value, 0);
}

// Here lines end in CR LF and the last line has no line end at all. The period line is read
// whatever its name ("step"). Tabs and spaces around names and values are trimmed, a "%" cuts the
// rest of a line even straight after a number, and an empty value reads as 0.
TEST(RunaStimulusFile, TakesNamesAndValuesApartFromBlanksAndComments) {
  StimulusFile file;
  ASSERT_EQ(parse_stimulus("pump\r\n"
                           "% the period may stand in any text\r\n"
                           "step=0.2\r\n"
                           "  0:   % start\r\n"
                           "\tLevel \t=  2.5 % half full\r\n"
                           "Speed=-3.25%\r\n"
                           "Empty =\r\n"
                           "5:\r\n"
                           "7:\r\n"
                           "7:\r\n"
                           "Level = 1",
                           file),
            StimulusStatus::kOk);
  EXPECT_EQ(file.scheme, "pump");
  EXPECT_DOUBLE_EQ(file.period, 0.2);
  // "5:" directly followed by "7:" yields an empty block for step 5. The repeated "7:" does not
  // count as a step going back, so the four blocks hold steps 0, 5, 7 and 7.
  ASSERT_EQ(file.blocks.size(), 4u);
  const auto& first = file.blocks[0].assignments;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].input, "Level");
  EXPECT_EQ(first[0].value, 2.5);
  EXPECT_EQ(first[1].input, "Speed");
  EXPECT_EQ(first[1].value, -3.25);
  EXPECT_EQ(first[2].input, "Empty");
  EXPECT_EQ(first[2].value, 0);
  EXPECT_TRUE(file.blocks[1].assignments.empty());
  EXPECT_EQ(file.blocks[3].step, 7u);
  EXPECT_EQ(file.blocks[3].assignments[0].value, 1);
}

// Text lines before the first "0:" are skipped rather than refused, while a line like this after
// step 0 is a format error (LineWithoutColonOrEquals below).
TEST(RunaStimulusFile, IgnoresWhatStandsBetweenTheHeaderAndTheFirstStep) {
  StimulusFile file;
  ASSERT_EQ(parse_stimulus("pump\nperiod=1\nnotes without meaning\n0:\nA=1\n", file), StimulusStatus::kOk);
  ASSERT_EQ(file.blocks.size(), 1u);
  EXPECT_EQ(file.blocks[0].assignments[0].input, "A");
}

// Any name may stand left of "=", and a leading plus and an exponent are accepted. A word after
// the number is allowed once whitespace parts them, while "0.05x" with no gap is refused in the
// table below.
TEST(RunaStimulusFile, PeriodForms) {
  const struct {
    const char* line;
    double period;
  } cases[] = {
      {"period = 0.05", 0.05}, {"period=+0.5", 0.5},        {"period = 1e-2 % ten ms", 0.01}, {"T=0", 0.0},
      {"period =\t2\t", 2.0},  {"period = 3 seconds", 3.0},
  };
  for (const auto& c : cases) {
    StimulusFile file;
    // A header, the period line and an empty step-0 block are the least a file needs to be
    // accepted.
    ASSERT_EQ(parse_stimulus(std::string("pump\n") + c.line + "\n0:\n", file), StimulusStatus::kOk) << c.line;
    EXPECT_DOUBLE_EQ(file.period, c.period) << c.line;
  }
}

struct BadFile {
  const char* name;
  const char* text;
  StimulusStatus status;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is printed by its name
// rather than as raw bytes.
void PrintTo(const BadFile& file, std::ostream* os) { *os << file.name; }

class RunaBadStimulusFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RunaBadStimulusFile, IsRefused) {
  StimulusFile file;
  EXPECT_EQ(parse_stimulus(GetParam().text, file), GetParam().status);
}

// Texts with no "0:" step line give kEmpty, as does "10:", which holds a 0 only inside a number. A
// header without a usable period line gives kFormatError even when no step follows, as "pump\n"
// shows. 4294967296 is 2^32, one past the largest 32-bit step.
const BadFile kBadFiles[] = {
    {"Nothing", "", StimulusStatus::kEmpty},
    {"OnlyComments", "% one\n\n   \n% two\n", StimulusStatus::kEmpty},
    {"NoStepZero", "pump\nperiod=1\nA=1\n", StimulusStatus::kEmpty},
    {"StepZeroOnlyAsPartOfANumber", "pump\nperiod=1\n10:\nA=1\n", StimulusStatus::kEmpty},
    {"NoPeriodLine", "pump\n", StimulusStatus::kFormatError},
    {"PeriodWithoutEquals", "pump\nperiod 1\n0:\n", StimulusStatus::kFormatError},
    {"NegativePeriod", "pump\nperiod=-1\n0:\n", StimulusStatus::kFormatError},
    {"NotANumberPeriod", "pump\nperiod=nan\n0:\n", StimulusStatus::kFormatError},
    {"PeriodOfLetters", "pump\nperiod = abc\n0:\n", StimulusStatus::kFormatError},
    {"EmptyPeriod", "pump\nperiod =\n0:\n", StimulusStatus::kFormatError},
    {"PeriodOnlyAComment", "pump\nperiod = % none\n0:\n", StimulusStatus::kFormatError},
    {"PeriodWithTrailingLetters", "pump\nperiod = 0.05x\n0:\n", StimulusStatus::kFormatError},
    {"LineWithoutColonOrEquals", "pump\nperiod=1\n0:\nA 1\n", StimulusStatus::kFormatError},
    {"TextAfterAStep", "pump\nperiod=1\n0:\n5: A=1\n", StimulusStatus::kFormatError},
    {"StepsGoingBack", "pump\nperiod=1\n0:\n5:\n3:\n", StimulusStatus::kFormatError},
    {"StepBeyond32Bits", "pump\nperiod=1\n0:\n4294967296:\n", StimulusStatus::kFormatError},
};

// Each case's name becomes its test name, so names must stay unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, RunaBadStimulusFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelta::runa
