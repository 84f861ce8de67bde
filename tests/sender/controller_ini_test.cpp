// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/controller_ini.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/scheme_builder.h"
#include "sender/protocol/send_sequence.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/recording_output.h"

namespace zelta::sender {
namespace {

using testing_support::RecordingOutput;
using testing_support::TempDir;

// "[a_user] ; Пользовательский алгоритм (" in code page 1251.
const std::string kUserHeader =
    "[a_user] ; \xCF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB\xFC\xF1\xEA\xE8\xE9 \xE0\xEB\xE3\xEE\xF0\xE8\xF2\xEC (";

// The expected section for motor: the algorithm name closes the header, on= names the scheme file,
// then one empty key per variable under its variable_prefix (kdo output BOOL, kai input LREAL, kat
// temp TIME).
const std::string kMotorSection = kUserHeader + "motor)\n on=motor.y7\n kdo_START=\n kai_SP=\n kat_T1=\n";

// Reading in binary keeps CR LF intact, so the line-ending case can compare bytes exactly.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, before
// rewrite_controller_ini opens the file.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// motor: output START (BOOL), input SP (LREAL), temp T1 (TIME);
// pump: an input of type REAL, which the controller cannot hold.
void write_schemes() {
  SchemeBuilder motor("motor");
  const SourceRef sp = motor.input("SP", "LREAL", 1, 1);
  motor.temp("T1", "TIME", sp);
  motor.output("START", "BOOL", 10, 1, sp);
  // ASSERT in a void helper returns only from the helper, so a failed save is reported and the
  // test goes on.
  ASSERT_EQ(motor.save("motor.y7"), 0);
  SchemeBuilder pump("pump");
  const SourceRef level = pump.input("LEVEL", "REAL", 1, 1);
  pump.output("RUN", "BOOL", 10, 1, level);
  ASSERT_EQ(pump.save("pump.y7"), 0);
}

// logs equal to kDone marks a case that must succeed; any other logs mark a failure, which must
// leave the file as it was.
struct IniCase {
  const char* what;
  std::string before;
  const char* algorithm;
  std::string after;
  std::vector<std::string> logs;
};

// The two log lines of a successful rewrite.
const std::vector<std::string> kDone{"Анализ инициализации\r\n", "Информация успешно добавлена\r\n"};

class IniUpdate : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniUpdate, RewritesTheFile) {
  const IniCase& c = GetParam();
  TempDir folder;
  write_schemes();
  write_text("MOX.INI", c.before);
  RecordingOutput output;
  // The return value must be true exactly when the logs are kDone's. Nothing is ever shown in a
  // box for these cases.
  EXPECT_EQ(rewrite_controller_ini("MOX.INI", c.algorithm, output), c.logs == kDone);
  EXPECT_EQ(read_text("MOX.INI"), c.after);
  EXPECT_EQ(output.logs, c.logs);
  EXPECT_TRUE(output.boxes.empty());
}

// Tabs, indentation, trailing blanks and gaps in channel numbers, for the rewrite to normalise.
const std::string kPlain =
    "; controller set-up\n"
    "[main]\n"
    "anum=1\n"
    "\tdnum=7\n"
    "[achan7] ; pressure\n"
    "id=100\n"
    "name=P1  \t\n"
    "[achan9]\n"
    "id=101\n"
    "[achan12]\n"
    "id=29999\n"
    "[dchan3]\n"
    "id=5\n"
    "[dchan8]\n"
    "id=6\n";

// The achan sections are renumbered 0 to 2 and the dchan sections 0 to 1 in file order. anum goes
// from 1 to 3 and dnum from 7 to 2 to match them. Both count keys get one leading space, name
// loses its trailing blanks, and the motor section is appended.
const std::string kPlainAfter =
    "; controller set-up\n"
    "[main]\n"
    " anum=3\n"
    " dnum=2\n"
    "[achan0]\n"
    "id=100\n"
    "name=P1\n"
    "[achan1]\n"
    "id=101\n"
    "[achan2]\n"
    "id=29999\n"
    "[dchan0]\n"
    "id=5\n"
    "[dchan1]\n"
    "id=6\n" +
    kMotorSection;

// The cases show channels with id 30000 or 40000 dropped with all their lines while 29999 stays.
// The old section and its inner comment also go, but a comment ahead of the next section stays.
// Names are built from the index because what contains spaces, which gtest test names cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Files, IniUpdate,
    ::testing::Values(IniCase{"system channels only: renumbered, counted, the section appended", kPlain, "motor",
                              kPlainAfter, kDone},
                      IniCase{"a second upload replaces the section", kPlainAfter, "motor", kPlainAfter, kDone},
                      IniCase{"user channels and the old section go; an empty line and trailing comments stay",
                              "[main]\n"
                              "anum=3\n"
                              "dnum=1\n"
                              "[achan0]\n"
                              "id=10\n"
                              "[achan1]\n"
                              "type=4\n"
                              "  id=30000\n"
                              "\n"
                              "name=X\n"
                              "[achan2]\n"
                              " id=11\n"
                              "[a_user] ; old\n"
                              " on=old.y7\n"
                              "; inner comment\n"
                              " kdo_A=\n"
                              "; about the next section\n"
                              "[dchan0]\n"
                              "  id=40000  \n"
                              "name=Y\n",
                              "motor",
                              "[main]\n"
                              " anum=2\n"
                              " dnum=0\n"
                              "[achan0]\n"
                              "id=10\n"
                              "\n"
                              "[achan1]\n"
                              " id=11\n"
                              "; about the next section\n" +
                                  kMotorSection,
                              kDone},
                      IniCase{"a last line without a line feed", "[main]\nanum=5", "motor",
                              "[main]\n anum=0\n" + kMotorSection, kDone},
                      IniCase{"an empty file", "", "motor", kMotorSection, kDone},
                      IniCase{"lines ending in CR LF keep them",
                              "[main]\r\nanum=0\r\n[achan5]\r\nid=1 \r\n[dchan2]\r\nid=30000\r\n", "motor",
                              "[main]\r\n anum=1\r\n[achan0]\r\nid=1\r\n" + kUserHeader +
                                  "motor)\r\n on=motor.y7\r\n kdo_START=\r\n kai_SP=\r\n kat_T1=\r\n",
                              kDone},
                      IniCase{"a type the controller cannot hold",
                              kPlain,
                              "pump",
                              kPlain,
                              {"Анализ инициализации\r\n", "ОШИБКА типов REAL\r\n"}},
                      IniCase{"a scheme that cannot be loaded",
                              kPlain,
                              "ghost",
                              kPlain,
                              {"Анализ инициализации\r\n", "ОШИБКА открытия файла ghost\r\n"}}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return "case" + std::to_string(info.index); });

// A missing file is reported as a box, not as log lines, and rewrite returns false.
TEST(IniUpdate, AMissingFileIsAListError) {
  TempDir folder;
  RecordingOutput output;
  EXPECT_FALSE(rewrite_controller_ini("MOX.INI", "motor", output));
  ASSERT_EQ(output.boxes.size(), 1u);
  EXPECT_EQ(output.boxes[0], (std::pair<std::string, std::string>{"ERROR", "TextError 2: File Error !!!"}));
}

struct PrefixCase {
  VariableKind kind;
  const char* type;
  const char* prefix;
};

class Prefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(Prefix, FollowsKindAndType) {
  const char* prefix = variable_prefix(GetParam().kind, GetParam().type);
  if (!GetParam().prefix) {
    EXPECT_EQ(prefix, nullptr);
  } else {
    ASSERT_NE(prefix, nullptr);
    EXPECT_STREQ(prefix, GetParam().prefix);
  }
}

// Only BOOL, INT, LREAL and TIME have prefixes, matched case-sensitively: bool, REAL and DINT give
// nullptr. Inputs of INT and TIME get con and cot instead of kai.
INSTANTIATE_TEST_SUITE_P(
    Table, Prefix,
    ::testing::Values(PrefixCase{VariableKind::output, "BOOL", "kdo"}, PrefixCase{VariableKind::input, "BOOL", "kdi"},
                      PrefixCase{VariableKind::temp, "BOOL", "kdt"}, PrefixCase{VariableKind::output, "INT", "kao"},
                      PrefixCase{VariableKind::input, "INT", "con"}, PrefixCase{VariableKind::temp, "INT", "kat"},
                      PrefixCase{VariableKind::output, "LREAL", "kao"}, PrefixCase{VariableKind::input, "LREAL", "kai"},
                      PrefixCase{VariableKind::temp, "LREAL", "kat"}, PrefixCase{VariableKind::output, "TIME", "kao"},
                      PrefixCase{VariableKind::input, "TIME", "cot"}, PrefixCase{VariableKind::temp, "TIME", "kat"},
                      PrefixCase{VariableKind::input, "REAL", nullptr},
                      PrefixCase{VariableKind::output, "bool", nullptr},
                      PrefixCase{VariableKind::temp, "DINT", nullptr}));

// Both path separators are accepted and the .y7 ending is matched regardless of case; anything
// else gives nullopt.
TEST(AlgorithmName, IsTheFileNameOfAY7Path) {
  EXPECT_EQ(algorithm_name("C:\\work\\motor.y7"), "motor");
  EXPECT_EQ(algorithm_name("/home/u/a\\b/pump.Y7"), "pump");
  EXPECT_EQ(algorithm_name("motor.y7"), "motor");
  EXPECT_EQ(algorithm_name("motor.txt"), std::nullopt);
  EXPECT_EQ(algorithm_name("motor.y70"), std::nullopt);
  EXPECT_EQ(algorithm_name("motory7"), std::nullopt);
}

}  // namespace
}  // namespace zelta::sender
