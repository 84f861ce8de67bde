// SPDX-License-Identifier: Apache-2.0
// Expressions compiled into postfix terms.
#include "boolexpr/model/equation_compiler.h"

#include <gtest/gtest.h>

#include "boolexpr/model/display_line.h"

namespace zelta::bxe {
namespace {

// Positions fix the indices the expected terms use: A 0, B 1, C 2, T1 3, Y 4, V 5.
const std::vector<Variable> kVariables = {{"A", VariableKind::kInput},  {"B", VariableKind::kInput},
                                          {"C", VariableKind::kInput},  {"T1", VariableKind::kInput},
                                          {"Y", VariableKind::kOutput}, {"V", VariableKind::kTemp}};

VariableIndex index_of(const std::vector<Variable>& variables) {
  VariableIndex index;
  // emplace keeps the first index when a name repeats.
  for (std::size_t i = 0; i < variables.size(); ++i) index.emplace(variables[i].name, static_cast<int>(i));
  return index;
}
const VariableIndex kIndex = index_of(kVariables);

Op var(int index) { return Op{Op::kVariable, index}; }
// A number operand always carries index 0; only its value matters.
Op num(double value) { return Op{Op::kNumber, 0, value}; }
const Op kAnd{Op::kAnd};
const Op kOr{Op::kOr};
const Op kNot{Op::kNot};
// A timer operand carries the index of its variable, just like var.
Op timer(int index) { return Op{Op::kTimer, index}; }

struct TermCase {
  const char* expression;
  Term term;
};

class CompileTerm : public testing::TestWithParam<TermCase> {};

TEST_P(CompileTerm, GivesThePostfixProgram) {
  const std::optional<DisplayLine> display = expression_display(GetParam().expression);
  ASSERT_TRUE(display);
  std::vector<Piece> pieces;
  const CompileResult result = compile_expression(*display, kVariables, kIndex, pieces);
  ASSERT_EQ(result.status, CompileStatus::kOk) << GetParam().expression;
  // Every case here has no arrow and no top-level "+", so it must compile to exactly one piece
  // holding one term.
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].terms.size(), 1u);
  EXPECT_EQ(pieces[0].terms[0], GetParam().term);
}

// Terms are postfix. "&T1" emits only timer(3), with no kAnd after it: in "A&!T1&B" the result is
// A, timer, kNot, B, kAnd. Literals become their values: 0X1F is 31, #FF is 255, 'X' is its
// character code, and the upper-cased escapes '\N' and '\T' are newline and tab.
INSTANTIATE_TEST_SUITE_P(
    Forms, CompileTerm,
    testing::Values(TermCase{"A", {var(0)}}, TermCase{"A&B&C", {var(0), var(1), kAnd, var(2), kAnd}},
                    TermCase{"A&(B+C)", {var(0), var(1), var(2), kOr, kAnd}},
                    TermCase{"!(A+B)&C", {var(0), var(1), kOr, kNot, var(2), kAnd}},
                    TermCase{"!(!A+B)", {var(0), kNot, var(1), kOr, kNot}}, TermCase{"!!A", {var(0), kNot, kNot}},
                    TermCase{"V&Y", {var(5), var(4), kAnd}}, TermCase{"A&T1", {var(0), timer(3)}},
                    TermCase{"A&!T1&B", {var(0), timer(3), kNot, var(1), kAnd}},
                    TermCase{"(A+B)&T1", {var(0), var(1), kOr, timer(3)}}, TermCase{"A&1", {var(0), num(1), kAnd}},
                    TermCase{"A&-12", {var(0), num(-12), kAnd}}, TermCase{"A&0X1F", {var(0), num(31), kAnd}},
                    TermCase{"A&#FF", {var(0), num(255), kAnd}}, TermCase{"A&'X'", {var(0), num('X'), kAnd}},
                    TermCase{"A&'\\N'", {var(0), num('\n'), kAnd}}, TermCase{"A&'\\T'", {var(0), num('\t'), kAnd}},
                    TermCase{"A&!0", {var(0), num(0), kNot, kAnd}}));

// The two arrows cut three pieces with modes in order. In the first piece, the top-level "+"
// splits A from the parenthesized B+C, which stays one term with kOr. The last piece, "C+A&B",
// gives two terms.
TEST(CompileExpression, CutsPiecesAtArrowsAndTermsAtTopLevelPlus) {
  std::vector<Piece> pieces;
  ASSERT_EQ(compile_expression(*expression_display("A+(B+C)->B=>C+A&B"), kVariables, kIndex, pieces).status,
            CompileStatus::kOk);
  ASSERT_EQ(pieces.size(), 3u);
  const std::vector<int> modes = {pieces[0].mode, pieces[1].mode, pieces[2].mode};
  EXPECT_EQ(modes, (std::vector<int>{kFirstPiece, kAfterArrow, kAfterDoubleArrow}));
  const std::vector<Term> first = {{var(0)}, {var(1), var(2), kOr}};
  EXPECT_EQ(pieces[0].terms, first);
  EXPECT_EQ(pieces[2].terms.size(), 2u);
}

TEST(CompileExpression, RefusesWhatIsNoExpression) {
  for (const char* text :
       {"", "A&", "&A", "A+", "A B", "()", "A&(B", "T1", "T1&A", "A+T1", "A&1X", "A&'X", "A&0X", "A&#", "A=B", "A&-"}) {
    std::vector<Piece> pieces;
    const std::optional<DisplayLine> display = expression_display(text);
    // For each text that reaches the compiler, it must give kSyntax and add no piece. This
    // includes T1 alone, T1 first, or T1 joined by "+".
    if (!display) continue;  // refused before compiling, as it should be
    EXPECT_EQ(compile_expression(*display, kVariables, kIndex, pieces).status, CompileStatus::kSyntax) << text;
    EXPECT_TRUE(pieces.empty()) << text;
  }
}

TEST(CompileExpression, BoundsTheNestingOfParentheses) {
  const auto nested = [](int depth) {
    return *expression_display(std::string(static_cast<std::size_t>(depth), '(') + "A" +
                               std::string(static_cast<std::size_t>(depth), ')'));
  };
  std::vector<Piece> pieces;
  // Exactly kMaxNesting parentheses are accepted, and the redundant groups compile to the bare
  // operand.
  ASSERT_EQ(compile_expression(nested(kMaxNesting), kVariables, kIndex, pieces).status, CompileStatus::kOk);
  EXPECT_EQ(pieces[0].terms[0], (Term{var(0)}));
  // Both one level too deep and 40000 levels yield kSyntax. pieces is not cleared between calls.
  for (const int depth : {kMaxNesting + 1, 40000}) {
    EXPECT_EQ(compile_expression(nested(depth), kVariables, kIndex, pieces).status, CompileStatus::kSyntax) << depth;
  }
}

TEST(CompileExpression, NamesTheUnknownOperand) {
  std::vector<Piece> pieces;
  const CompileResult result = compile_expression(*expression_display("A&!(B+ZED)"), kVariables, kIndex, pieces);
  EXPECT_EQ(result.status, CompileStatus::kUnknownName);
  // The unknown operand is named as written, even inside an inverted group.
  EXPECT_EQ(result.name, "ZED");
}

}  // namespace
}  // namespace zelta::bxe
