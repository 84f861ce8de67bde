// SPDX-License-Identifier: Apache-2.0
// The script interpreter on small scripts, without threads, a console or a
// clock: what each script prints, what it asks of its environment, and every
// error it can end with.
#include "plugins/basra/basic_interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_environment.h"

namespace zelta::basra {
namespace {

using testing::FakeEnvironment;

// A normal end prints this line before and after the script's own output.
const std::string kSeparator = "---------------------------\n";

// What the script printed between the separators of a normal end.
std::string printed(const std::string& script, FakeEnvironment& env) {
  // Runs the script as demo.scr, checks that it ended normally, and returns what was printed
  // between the two separators.
  const RunEnd end = run_script(script, "demo.scr", env);
  EXPECT_TRUE(end == RunEnd::kTextEnd || end == RunEnd::kEndStatement) << script;
  EXPECT_TRUE(env.output.starts_with(kSeparator)) << env.output;
  EXPECT_TRUE(env.output.ends_with(kSeparator)) << env.output;
  // Guards the substr below, which would underflow if the output were shorter than two separators.
  if (env.output.size() < 2 * kSeparator.size()) return "(no separators) " + env.output;
  return env.output.substr(kSeparator.size(), env.output.size() - 2 * kSeparator.size());
}

std::string printed(const std::string& script) {
  FakeEnvironment env;
  return printed(script, env);
}

struct Case {
  const char* script;
  const char* printed;
};

TEST(BasicInterpreter, PrintsWhatScriptsCompute) {
  // "print \"a\", 1" pads "a" to column 8, so 7 blanks follow it; "Уровень" is 7 characters and
  // gets a single blank, so columns count characters, not bytes; a trailing "," or ";" leaves the
  // line open.
  const Case cases[] = {
      // print: "%3.3f", ";" joins, "," pads to the next multiple of 8 columns
      {"print 1/3\n", "0.333\n"},
      {"print \"a\";\n", "a"},
      {"print \"a\";\"b\"\n", "ab\n"},
      {"print \"a\", 1\n", "a       1.000\n"},
      {"print \"abcdefgh\",\"x\"\n", "abcdefgh        x\n"},
      {"print \"Уровень\",1\n", "Уровень 1.000\n"},
      {"print 1,\n", "1.000   "},
      {"print \"x\";\nprint 2,3\n", "x2.000  3.000\n"},
      {"print\n", "\n"},
      {"print 1", "1.000\n"},
      {"print 123456.5\n", "123456.500\n"},
      // variables: A to Z in any case, 0 at the start
      {"a = 2\nb = a + 1\nprint b\n", "3.000\n"},
      {"A = 4\nprint a;q\n", "4.0000.000\n"},
      // names of more than one letter are scheme items; this scheme has none
      {"level = 1\nprint level\n", "0.000\n"},
      {"print true, false\n", "-1.000  0.000\n"},
      // precedence and the rules of % and ^
      {"print 2+3*4\n", "14.000\n"},
      {"print 10-4-3\n", "3.000\n"},
      {"print 8/2/2\n", "2.000\n"},
      {"print (1+2)*3\n", "9.000\n"},
      {"print 2^3^2\n", "512.000\n"},
      {"print -2^2\n", "4.000\n"},
      {"print 2*-3\n", "-6.000\n"},
      {"print 0^0\n", "1.000\n"},
      {"print 7 % 3\n", "1.000\n"},
      {"print -7 % 3\n", "-1.000\n"},
      {"print 7.9 % 2.5\n", "1.000\n"},
      {"print 5 % 0\n", "0.000\n"},
      {"print 2^32 + 5 % 7\n", "4294967301.000\n"},
      {"print (2^32 + 5) % 7\n", "5.000\n"},
      {"print 1/0\n", "inf\n"},
      // functions apply to the factor after them
      {"print acos(1)\n", "0.000\n"},
      {"print sqrt(16)+1\n", "5.000\n"},
      {"print lg(1000), ln(exp(2))\n", "3.000   2.000\n"},
      {"print abs(-3) * sin(0) + cos(0)\n", "1.000\n"},
      {"print atan(1)*4, tan(0), asin(1)*2\n", "3.142   0.000   3.142\n"},
      // loops, jumps and conditions
      {"for i = 1 to 3\nprint i;\nnext\nprint\n", "1.0002.0003.000\n"},
      {"for i = 5 to 1\nprint \"in\"\nnext\nprint i\n", "5.000\n"},
      {"for i = 5 to 1\nfor j = 1 to 2\nnext\nprint \"in\"\nnext\nprint \"after\"\n", "after\n"},
      {"for i = 1 to 2\nfor j = 1 to 2\nprint i*10+j;\",\";\nnext\nnext\n", "11.000,12.000,21.000,22.000,"},
      {"goto 20\nprint \"skipped\"\n20 print \"here\"\n", "here\n"},
      {"  30 print \"label after blanks\"\ngoto 40\n40\n", "label after blanks\n"},
      {"gosub 100\nprint \"back\"\nend\n100 print \"sub\"\nreturn\n", "sub\nback\nBASIC: End of program\n"},
      // return continues after the label of the gosub, on the same line
      {"gosub 100 : print \"after\"\nend\n100 return\n", "after\nBASIC: End of program\n"},
      {"if 1 < 2 then print \"yes\"\nif 2 < 1 then print \"no\"\nif 3 = 3 then print \"eq\"\n", "yes\neq\n"},
      {"if 2 > 1 then if 1 > 2 then print \"no\"\nprint \"next line\"\n", "next line\n"},
      {"x = 3\nif x * 2 = 6 then x = 0\nprint x\n", "0.000\n"},
      {"rem print 1\nx = 2 rem x is two\nprint x\n", "2.000\n"},
      {"print 1\nend\nprint 2\n", "1.000\nBASIC: End of program\n"},
      // a script whose text ends inside a string ends there without error
      {"print 1\nprint \"abc", "1.000\n"},
      // the terminal's escape sequences and bell
      {"move 5, 2\ncls\n", "\x1b[3;6H\x1b[2J\x1b[H"},
      {"c = 79\nr = 23\nmove c, r\n", "\x1b[24;80H"},
      {"beep\nbeep 3\nbeep 0\n", "\a\a\a\a"},
      {"time\ndate\n", "18:21:16\n12.12.2026 Суббота\n"},
      // reserved and stray words do nothing
      {"step\nthen\n5 + 3\nprint 1\n", "1.000\n"},
  };
  // Each script runs with its own fresh environment.
  for (const Case& c : cases) EXPECT_EQ(printed(c.script), c.printed) << c.script;
}

TEST(BasicInterpreter, MovesColumnsForTabStopsAfterMove) {
  // move sets the column to 3, so "ab" ends at column 5 and "," pads with 3 blanks to column 8.
  EXPECT_EQ(printed("move 3, 0\nprint \"ab\",\"c\"\n"), "\x1b[1;4Hab   c\n");
}

TEST(BasicInterpreter, AssignsAndReadsSchemeItems) {
  FakeEnvironment env;
  // Items that the scheme already holds can be read and written; "unknown" is not one of them, so
  // assigning it adds nothing.
  env.items = {{"level", 0.0}, {"motor", -1.0}};
  EXPECT_EQ(printed("level = 2.5\nprint level * 2, motor\nunknown = 3\n", env), "5.000   -1.000\n");
  EXPECT_EQ(env.items.at("level"), 2.5);
  EXPECT_EQ(env.items.size(), 2u);
}

TEST(BasicInterpreter, AsksItsEnvironmentForSchemesWaitsShellsAndPauses) {
  // scheme with no name uses the script's own file name, and its expression 0.05 * 2 gives 0.1;
  // sleep with no argument pauses 1.
  const struct {
    const char* script;
    std::vector<std::string> calls;
  } cases[] = {
      {"scheme \"pump\", 0.1\n", {"scheme pump 0.1"}},
      {"scheme 0.05 * 2\n", {"scheme demo.scr 0.1"}},
      {"wait 1.5\nwait 2 * 3\n", {"wait 1.5", "wait 6"}},
      {"shell \"echo hi\"\n", {"shell echo hi"}},
      {"x = 2\nsleep\nsleep 0.5\nsleep x\n", {"pause 1", "pause 0.5", "pause 2"}},
  };
  for (const auto& c : cases) {
    FakeEnvironment env;
    printed(c.script, env);
    EXPECT_EQ(env.calls, c.calls) << c.script;
  }
}

TEST(BasicInterpreter, InputReadsANumberPerLine) {
  FakeEnvironment env;
  env.typed = {"42", "", "2.5 and more"};
  // Each input prints its prompt and "? " on one line; an empty line reads 0, "2.5 and more" reads
  // its leading 2.5, and the fourth input, with nothing left to type, reads 0.
  EXPECT_EQ(printed("input \"n=\", x\ninput y\ninput z\ninput w\nprint x, y, z, w\n", env),
            "n=? ? ? 42.000  0.000   2.500   0.000\n");
}

TEST(BasicInterpreter, InputStoresIntoSchemeItems) {
  FakeEnvironment env;
  env.items = {{"level", 0.0}};
  env.typed = {"7"};
  printed("input level\n", env);
  EXPECT_EQ(env.items.at("level"), 7.0);
}

TEST(BasicInterpreter, NestsTwentyFourGosubsAndTwentyFiveForLoops) {
  // 24 nested gosubs still work; the error cases below show that 25 are refused.
  EXPECT_EQ(printed("n = 0\ngosub 10\nprint n\nend\n10 n = n + 1\nif n < 24 then gosub 10\nreturn\n"),
            "24.000\nBASIC: End of program\n");
  std::string loops;
  for (char v = 'a'; v < 'a' + 25; ++v) loops += std::string("for ") + v + " = 1 to 1\n";
  loops += "print \"inside\"\n";
  for (int i = 0; i < 25; ++i) loops += "next\n";
  // 25 nested for loops still work, and 26 are refused below.
  EXPECT_EQ(printed(loops), "inside\n");
}

// Every error message, with what was printed before it.
TEST(BasicInterpreter, ErrorsEndTheScriptWithTheirMessage) {
  std::string labels;
  // 101 labels overflow the table; label errors carry no separator, so labels are checked before
  // the run begins.
  for (int i = 1; i <= 101; ++i) labels += std::to_string(i) + "\n";
  std::string for_loops;
  for (char v = 'a'; v <= 'z'; ++v) for_loops += std::string("for ") + v + " = 1 to 1\n";
  const struct {
    std::string script;
    std::string output;
  } cases[] = {
      {"print 1 2\n", kSeparator + "1.000\nBASIC: syntax error\n"},
      {"x = 1 +* 2\n", kSeparator + "\nBASIC: syntax error\n"},
      {"if 1 2 then print\n", kSeparator + "\nBASIC: syntax error\n"},
      {"move 1 2\n", kSeparator + "\nBASIC: syntax error\n"},
      {"shell echo\n", kSeparator + "\nBASIC: syntax error\n"},
      {"print (1+2\n", kSeparator + "\nBASIC: unbalanced parentheses\n"},
      {"x =\n", kSeparator + "\nBASIC: no expression present\n"},
      {"wait", kSeparator + "\nBASIC: no expression present\n"},
      {"x 5\n", kSeparator + "\nBASIC: equals sign expected\n"},
      {"for 5 = 1 to 2\n", kSeparator + "\nBASIC: not a variable\n"},
      {"input \"p\", 5\n", kSeparator + "p\nBASIC: not a variable\n"},
      {labels, "\nBASIC: label table full\n"},
      {"10 print 1\n10 print 2\n", "\nBASIC: duplicate label\n"},
      {"goto 99\n", kSeparator + "\nBASIC: undefined label\n"},
      {"if 1 = 1 print 2\n", kSeparator + "\nBASIC: THEN expected\n"},
      {"for i = 1 5\n", kSeparator + "\nBASIC: TO expected\n"},
      {for_loops, kSeparator + "\nBASIC: too many nested FOR loops\n"},
      {"next\n", kSeparator + "\nBASIC: NEXT without FOR\n"},
      {"n = 0\ngosub 10\n10 n = n + 1\nif n < 25 then gosub 10\n", kSeparator + "\nBASIC: too many nested GOSUBs\n"},
      {"return\n", kSeparator + "\nBASIC: RETURN without GOSUB\n"},
      {"move 1, 24\n", kSeparator + "\nBASIC: invalid row number\n"},
      {"move 80, 1\n", kSeparator + "\nBASIC: invalid column number\n"},
      {"move -1, 1\n", kSeparator + "\nBASIC: syntax error\n"},
      {"print \"abc\nprint 1\n", kSeparator + "\nBASIC: unbalanced double quotes\n"},
  };
  for (const auto& c : cases) {
    FakeEnvironment env;
    EXPECT_EQ(run_script(c.script, "demo.scr", env), RunEnd::kError) << c.script;
    EXPECT_EQ(env.output, c.output) << c.script;
  }
}

// An expression nested `depth` deep in one way, as a print statement.
std::string nested_print(const std::string& way, int depth) {
  std::string script = "print ";
  if (way == "parentheses") script += std::string(depth, '(') + "2" + std::string(depth, ')');
  if (way == "signs") script += std::string(depth, '-') + "2";
  if (way == "powers") {
    script += "2";
    for (int i = 0; i < depth; ++i) script += "^1";
  }
  if (way == "functions") {
    for (int i = 0; i < depth; ++i) script += "abs ";
    script += "2";
  }
  return script + "\n";
}

TEST(BasicInterpreter, DeeplyNestedExpressionsAreRefusedNotFollowed) {
  const struct {
    const char* way;
    const char* printed;  // at the deepest nesting allowed
  } cases[] = {
      {"parentheses", "2.000\n"},
      {"signs", "2.000\n"},
      {"powers", "2.000\n"},
      {"functions", "2.000\n"},
  };
  for (const auto& c : cases) {
    // The deepest nesting allowed still evaluates; one level more, or far deeper, ends in a syntax
    // error instead of being followed.
    EXPECT_EQ(printed(nested_print(c.way, kMaxExpressionNesting)), c.printed) << c.way;
    for (const int depth : {kMaxExpressionNesting + 1, 5000, 100000}) {
      FakeEnvironment env;
      EXPECT_EQ(run_script(nested_print(c.way, depth), "demo.scr", env), RunEnd::kError) << c.way << depth;
      EXPECT_EQ(env.output, kSeparator + "\nBASIC: syntax error\n") << c.way << depth;
    }
  }
}

// The depth the README promises.
TEST(BasicInterpreter, Nests256ParenthesesDeep) { EXPECT_EQ(printed(nested_print("parentheses", 256)), "2.000\n"); }

TEST(BasicInterpreter, ErrorTextsByNumber) {
  // error_text gives the message text for an error number, without the "BASIC: " prefix.
  EXPECT_STREQ(error_text(kSyntaxError), "syntax error");
  EXPECT_STREQ(error_text(kUnbalancedQuotes), "unbalanced double quotes");
}

TEST(BasicInterpreter, AStopRequestEndsEvenAnEndlessLoop) {
  FakeEnvironment env;
  // The goto loop never ends by itself, so only the environment's stop request can end it; the
  // output has the opening separator but no closing one.
  env.stop_after = 1000;
  EXPECT_EQ(run_script("10 x = x + 1\ngoto 10\n", "demo.scr", env), RunEnd::kStopped);
  EXPECT_EQ(env.output, kSeparator);
}

}  // namespace
}  // namespace zelta::basra
