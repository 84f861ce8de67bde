// SPDX-License-Identifier: Apache-2.0
// Reading algorithm files: sections, variables, program lines, and the boxes
// of every failure.
#include "boolexpr/model/algorithm_reader.h"

#include <gtest/gtest.h>

#include "boolexpr/model/display_line.h"

namespace zelta::bxe {

// Lets gtest show a Message in failure output as "caption / text".
void PrintTo(const Message& message, std::ostream* out) { *out << message.caption << " / " << message.text; }

namespace {

// Every failing read in the table ends with this box.
const Message kSyntaxError{"Error", "Syntax Error", MessageIcon::kStop};

// Section errors come with the caption "ERROR" and a stop icon.
Message numbered(const std::string& text) { return Message{"ERROR", text, MessageIcon::kStop}; }

// name becomes the test's name through the lambda at the instantiation; boxes are the expected
// messages in order.
struct FailureCase {
  const char* name;
  const char* text;
  std::vector<Message> boxes;
};

class ReaderFailure : public testing::TestWithParam<FailureCase> {};

// The messages must equal the listed boxes exactly, so an extra, missing or reordered box fails
// the case.
TEST_P(ReaderFailure, ShowsItsBoxesThenSyntaxError) {
  Algorithm algorithm;
  const ReadResult result = read_algorithm(GetParam().text, algorithm);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, GetParam().boxes);
}

const char* const kSections = "input:\n a\noutput:\n y\ntemp:\nprogram:\n";

// Covers missing, repeated and misplaced section headers, unknown or input targets, unknown
// operands, malformed expressions, bad thresholds, repeated or digit-led names and a timer used
// alone. Only header errors get a numbered box; name errors show the name in upper case, as "Z"
// for "z". Every other failure shows the syntax error alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderFailure,
    testing::Values(
        FailureCase{"NoTemp",
                    "input:\n a\noutput:\n y\nprogram:\n y=a\n",
                    {numbered("ОШИБКА 1: block TEMP is absent !"), kSyntaxError}},
        FailureCase{"NothingAtAll", "", {numbered("ОШИБКА 1: block INPUT is absent !"), kSyntaxError}},
        FailureCase{"TwoInputHeaders",
                    "input:\n a\nINPUT:\noutput:\ntemp:\nprogram:\n",
                    {numbered("ОШИБКА 2: descibe more then one block INPUT !"), kSyntaxError}},
        FailureCase{"TextBeforeFirstHeader",
                    "\n% a comment line is empty\n a\ninput:\noutput:\ntemp:\nprogram:\n",
                    {numbered("ОШИБКА 3: fisrt word of program must be key !"), kSyntaxError}},
        FailureCase{"TargetNotAVariable",
                    "input:\n a\noutput:\n y\ntemp:\nprogram:\n z=a\n",
                    {Message{"Not Exist", "Z", MessageIcon::kStop}, kSyntaxError}},
        FailureCase{"TargetIsAnInput",
                    "input:\n a\noutput:\n y\ntemp:\nprogram:\n a=y\n",
                    {Message{"IS INPUT", "A", MessageIcon::kStop}, kSyntaxError}},
        FailureCase{"OperandNotAVariable",
                    "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=a&b\n",
                    {Message{"Not Exist", "B", MessageIcon::kStop}, kSyntaxError}},
        FailureCase{"CyrillicNameShownInUnicode",
                    "input:\n a\noutput:\n y\ntemp:\nprogram:\n \xEF=a\n",
                    {Message{"Not Exist", "П", MessageIcon::kStop}, kSyntaxError}},
        FailureCase{"Unbalanced", "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=(a\n", {kSyntaxError}},
        FailureCase{"ArrowInParentheses", "input:\n a,b\noutput:\n y\ntemp:\nprogram:\n y=(a->b)\n", {kSyntaxError}},
        FailureCase{"NoEqualsSign", "input:\n a\noutput:\n y\ntemp:\nprogram:\n y\n", {kSyntaxError}},
        FailureCase{"EmptyPiece", "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=a->\n", {kSyntaxError}},
        FailureCase{"MissingOperator", "input:\n a,b\noutput:\n y\ntemp:\nprogram:\n y=a(b)\n", {kSyntaxError}},
        FailureCase{"BadThreshold", "input:\n p=2.5x\noutput:\ntemp:\nprogram:\n", {kSyntaxError}},
        FailureCase{"InfiniteThreshold", "input:\n p=inf\noutput:\ntemp:\nprogram:\n", {kSyntaxError}},
        FailureCase{"ThresholdOfAnOutput", "input:\noutput:\n y=2\ntemp:\nprogram:\n", {kSyntaxError}},
        FailureCase{"NameGivenTwice", "input:\n a\noutput:\n a\ntemp:\nprogram:\n", {kSyntaxError}},
        FailureCase{"NameStartsWithDigit", "input:\n 1a\noutput:\ntemp:\nprogram:\n", {kSyntaxError}},
        FailureCase{"TimerWithNothingToDelay", "input:\n t1\noutput:\n y\ntemp:\nprogram:\n y=t1\n", {kSyntaxError}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// "y=zz" fails because ZZ is not a variable. The variables and the equation from "y=a" stay in the
// algorithm, and nothing after the failing line is added.
TEST(Reader, KeepsWhatWasReadBeforeTheError) {
  Algorithm algorithm;
  ASSERT_FALSE(read_algorithm("input:\n a\noutput:\n y\ntemp:\nprogram:\n y=a\n y=zz\n y=!a\n", algorithm).ok);
  ASSERT_EQ(algorithm.variables.size(), 2u);
  ASSERT_EQ(algorithm.equations.size(), 1u);
  EXPECT_EQ(display_text(algorithm.program[0]), "Y=A");
}

// Comments after "%" are kept as remarks: a line's trailing comment, and the lines before a header
// as that header's leading lines, blank ones as "". The "\r" and the tab before "output:" carry no
// meaning. The fourth field is true only for a name that follows a comma on its line (B here; Q,
// T1 and R in the next test).
TEST(Reader, TakesNoMeaningFromCommentsBlanksAndEmptyLinesButKeepsThem) {
  Algorithm algorithm;
  const ReadResult result = read_algorithm(
      "\n% heading comment\nInput:  % the inputs\n A, B % two of them\r\n\n\toutput:\n y\n"
      "TEMP:\nprogram:\n y = a & b  % both\n",
      algorithm);
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.messages.empty());
  const std::vector<Variable> expected = {{"A", VariableKind::kInput, 1.0, false, Remarks{{}, " % two of them"}},
                                          {"B", VariableKind::kInput, 1.0, true},
                                          {"Y", VariableKind::kOutput, 1.0}};
  EXPECT_EQ(algorithm.variables, expected);
  EXPECT_EQ(algorithm.headers[kInputs], (Remarks{{"", "% heading comment"}, "  % the inputs"}));
  EXPECT_EQ(algorithm.headers[kOutputs], (Remarks{{""}, ""}));
  ASSERT_EQ(algorithm.program.size(), 1u);
  // Shown in upper case with the spaces around "=" and "&" gone, while the comment keeps its two
  // leading spaces.
  EXPECT_EQ(display_text(algorithm.program[0]), "Y=A&B  % both");
  ASSERT_EQ(algorithm.equations.size(), 1u);
  // "a & b" is a single term.
  EXPECT_EQ(algorithm.equations[0].pieces[0].terms.size(), 1u);
}

// Variables are numbered in file order whatever the order of the sections. A threshold defaults to
// 1.0, and spaces around "=" are allowed, as in "t1 =3". By the checks below, P with 2.5 is
// analog, T1 is a timer but not analog, and R with the default is not analog.
TEST(Reader, NumbersVariablesInFileOrderAcrossSectionsAndReadsThresholds) {
  Algorithm algorithm;
  ASSERT_TRUE(read_algorithm("temp:\n v\noutput:\n y\ninput:\n p=2.5,q=-0.75, t1 =3,r\nprogram:\n", algorithm).ok);
  const std::vector<Variable> expected = {
      {"V", VariableKind::kTemp, 1.0},         {"Y", VariableKind::kOutput, 1.0},
      {"P", VariableKind::kInput, 2.5},        {"Q", VariableKind::kInput, -0.75, true},
      {"T1", VariableKind::kInput, 3.0, true}, {"R", VariableKind::kInput, 1.0, true}};
  EXPECT_EQ(algorithm.variables, expected);
  EXPECT_TRUE(is_analog(algorithm.variables[2]));
  EXPECT_TRUE(is_timer(algorithm.variables[4]));
  EXPECT_FALSE(is_analog(algorithm.variables[4]));
  EXPECT_FALSE(is_analog(algorithm.variables[5]));
}

TEST(Reader, CompilesEquationsIntoPiecesWithModesAndTerms) {
  Algorithm algorithm;
  ASSERT_TRUE(
      read_algorithm("input:\n a,b,c\noutput:\n y\ntemp:\n v\nprogram:\n y=a->b=>c+a\n v=a&b+c\n", algorithm).ok);
  ASSERT_EQ(algorithm.equations.size(), 2u);
  const Equation& stages = algorithm.equations[0];
  // Y is index 3, after A, B and C; V below is 4.
  EXPECT_EQ(stages.target, 3);
  ASSERT_EQ(stages.pieces.size(), 3u);
  EXPECT_EQ(stages.pieces[0].mode, kFirstPiece);
  EXPECT_EQ(stages.pieces[1].mode, kAfterArrow);
  // The piece after "=>" holds two terms, "c" and "a", split at "+".
  EXPECT_EQ(stages.pieces[2].mode, kAfterDoubleArrow);
  EXPECT_EQ(stages.pieces[2].terms.size(), 2u);
  const Equation& plain = algorithm.equations[1];
  EXPECT_EQ(plain.target, 4);
  ASSERT_EQ(plain.pieces.size(), 1u);
  // A line with no arrow has one piece, with the same mode as a piece after "=>".
  EXPECT_EQ(plain.pieces[0].mode, kAfterDoubleArrow);
  // Terms are in postfix order: "a&b" is variable 0, variable 1, then the and operation.
  const std::vector<Term> terms = {{Op{Op::kVariable, 0}, Op{Op::kVariable, 1}, Op{Op::kAnd}}, {Op{Op::kVariable, 2}}};
  EXPECT_EQ(plain.pieces[0].terms, terms);
}

TEST(Reader, AMissingFileFailsWithSyntaxError) {
  Algorithm algorithm;
  const ReadResult result = read_algorithm_file("/nonexistent/folder/x.a1", algorithm);
  EXPECT_FALSE(result.ok);
  // A missing file shows only the syntax error box.
  EXPECT_EQ(result.messages, std::vector<Message>{kSyntaxError});
}

}  // namespace
}  // namespace zelta::bxe
