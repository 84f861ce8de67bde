// SPDX-License-Identifier: Apache-2.0
// zelta-cli run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/document/scheme_file.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/cli/cli_run.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::raw_block;
using testing::raw_temp;
using testing::write_scheme;
using testing::write_type;
using testing_support::TempDir;

using testing::cli;
using testing::CliRun;
using testing::text_of;

// What zelta-cli says last when blocks had to be left out for want of their types.
std::string left_out(const std::string& file, const std::string& types) {
  return "zelta-cli: " + file + ": no block type " + types +
         " in the library (-L or [LIBPATH] of Zelta.cfg); their blocks were left out\n";
}

// A plant using the library type VALVE (one pin placed), an unknown type and
// a temp variable on the valve's output.
void write_plant(const std::string& path) {
  Scheme s;
  s.names = {"PLANT"};
  add_input(s, "Open", "BOOL", 0, 4);
  add_input(s, "Cmd", "BOOL", 0, 2);
  add_output(s, "Done", "BOOL", 30, 2);
  s.blocks.push_back(raw_block(s, "VALVE", "V1", {testing::from_input(0)}));
  s.blocks.push_back(raw_block(s, "PUMP", "P1", {}));
  s.temps.push_back(raw_temp(s, "Ready", testing::from_block(0)));
  s.outputs[0].source = testing::from_temp(0);
  write_scheme(path, s);
}

TEST(ZeltaCli, UsageAndBadCommandLines) {
  TempDir dir;
  const CliRun help = cli("-h");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("zelta-cli resave [-L LIBDIR]... IN OUT"), std::string::npos);
  EXPECT_NE(help.out.find("zelta-cli signals [-L LIBDIR]... FILE"), std::string::npos);
  // An option a command does not take, a value missing or malformed, -o twice.
  for (const char* args :
       {"", "bogus", "resave only-one.y7", "resave -x a.y7 b.y7", "resave a.y7 b.y7 -L", "signals", "signals a.y7 b.y7",
        "signals -o x.y7 a.y7", "signals --grid a.y7", "layout -s3x a.y7", "layout -s 3 a.y7", "layout --grid a.y7",
        "export -o a.png -o b.png a.y7", "export a.y7", "import -s 16 a.xml"}) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.exit_code, 2) << args;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
  }
}

TEST(ZeltaCli, ResaveLoadsAndSavesAsTheEditorDoes) {
  TempDir dir;
  std::filesystem::create_directories("lib1");
  std::filesystem::create_directories("lib2");
  write_type("lib1/valve.y7", "VALVE", 2);
  write_type("lib2/valve.y7", "VALVE", 1);
  write_plant("plant.y7");

  // lib1 first: its VALVE has two inputs, so the one-pin block is repaired.
  // PUMP is in no library: the file is still written, but the status says
  // a block was left out.
  const CliRun run = cli("resave -L lib1 -L lib2 plant.y7 Fixed.y7");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "warning: ВНИМАНИЕ! Обнаружено несоответствие блока VALVE и его прототипа в библиотеке! Будет произведена "
            "попытка восстановления диаграммы...\n"
            "warning: ВНИМАНИЕ! Неопределенный блок PUMP, не имеет прототипа в библиотеке! Необходимо обновить "
            "библиотеку дополнительных блоков! Блок будет удален из диаграммы на данный момент...\n" +
                left_out("plant.y7", "PUMP"));
  Scheme fixed;
  ASSERT_EQ(read_scheme_file("Fixed.y7", fixed), FileRead::ok);
  EXPECT_EQ(fixed.name(0), "FIXED");
  ASSERT_EQ(fixed.blocks.size(), 1u);
  EXPECT_EQ(fixed.blocks[0].pins.size(), 2u);
  EXPECT_EQ(fixed.name(fixed.inputs[0].name), "Cmd");  // sorted by position
  EXPECT_EQ(fixed.blocks[0].pins[0], testing::from_input(1));

  // lib2 first: the block matches as it is, however the options are written.
  for (const char* args :
       {"resave -Llib2 -L lib1 plant.y7 plain.y7", "resave --library=lib2 plant.y7 plain.y7 -L lib1"}) {
    const CliRun plain = cli(args);
    EXPECT_EQ(plain.exit_code, 1) << args;
    EXPECT_EQ(plain.err.find("несоответствие"), std::string::npos) << args;
    EXPECT_NE(plain.err.find("PUMP"), std::string::npos) << args;
  }
}

TEST(ZeltaCli, ResaveFailsWhenTheOutputCannotBeWritten) {
  TempDir dir;
  write_plant("plant.y7");
  const CliRun run = cli("resave plant.y7 no/such/dir/out.y7");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("warning: ВНИМАНИЕ! Ошибка записи файла no/such/dir/out.y7"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("no"));
}

TEST(ZeltaCli, ResaveOfABrokenFileFailsAndWritesNothing) {
  TempDir dir;
  std::ofstream("junk.y7") << "junk";
  const CliRun run = cli("resave junk.y7 junk2.y7");
  EXPECT_EQ(run.exit_code, 1);
  // The scheme's folder is a library folder too, so the file is also
  // reported as a broken block type.
  EXPECT_EQ(run.err,
            "warning: Файл ./junk.y7 поврежден!\n"
            "warning: ВНИМАНИЕ! Ошибка в формате файла junk.y7\n"
            "zelta-cli: cannot load junk.y7: it is not a Y7 file, or it is cut short or damaged\n");
  EXPECT_FALSE(std::filesystem::exists("junk2.y7"));
}

// Every command on a file it cannot load: status 1, the reason on standard
// error, nothing printed, and OUT (also IN itself) left byte for byte.
TEST(ZeltaCli, AFileThatCannotBeLoadedFailsEveryCommandAndLeavesOutAlone) {
  TempDir dir;
  std::filesystem::create_directories("in");
  write_plant("in/plant.y7");
  const std::vector<std::uint8_t> plant = testing_support::read_bytes("in/plant.y7");
  testing_support::write_bytes("in/cut.y7", std::vector<std::uint8_t>(plant.begin(), plant.begin() + 20));
  std::ofstream("in/text.y7") << "[file]\nplant.y7\n";
  std::filesystem::create_directories("in/folder.y7");
  struct Case {
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"in/missing.y7", "there is no such file"},
      {"in/cut.y7", "it is not a Y7 file, or it is cut short or damaged"},
      {"in/text.y7", "it is not a Y7 file, or it is cut short or damaged"},
      {"in/folder.y7", "it is a folder"},
  };
  for (const Case& c : cases) {
    const std::string file = c.file;
    const std::string reason = "zelta-cli: cannot load " + file + ": " + c.why + "\n";
    for (const std::string& command : {"resave " + file + " out.y7", "resave " + file + " " + file, "signals " + file,
                                       "layout " + file, "export -o out.y7 " + file}) {
      SCOPED_TRACE(command);
      testing_support::write_bytes("out.y7", plant);
      std::vector<std::uint8_t> before;
      if (std::filesystem::is_regular_file(file)) before = testing_support::read_bytes(file);
      const CliRun run = cli(command);
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(run.err.ends_with(reason)) << run.err;
      EXPECT_EQ(testing_support::read_bytes("out.y7"), plant);
      if (!before.empty()) {
        EXPECT_EQ(testing_support::read_bytes(file), before);
      }
    }
    EXPECT_EQ(std::filesystem::exists(file), std::string(c.file) != "in/missing.y7");
  }
}

TEST(ZeltaCli, SignalsListsInputsOutputsAndTempVariables) {
  TempDir dir;
  std::filesystem::create_directories("lib");
  write_type("lib/valve.y7", "VALVE", 1);
  write_plant("plant.y7");
  Scheme cyr;
  cyr.names = {"X"};
  add_input(cyr, "\xCD\xE0\xF1\xEE\xF1", "REAL", 0, 0);  // Насос
  write_scheme("cyr.y7", cyr);

  const CliRun run = cli("signals -L lib plant.y7");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "0,Open,BOOL\n1,Cmd,BOOL\n2,Done,BOOL\n3,Ready,BOOL\n");
  EXPECT_TRUE(run.err.ends_with(left_out("plant.y7", "PUMP"))) << run.err;

  EXPECT_EQ(cli("signals cyr.y7").out, "0,Насос,REAL\n");
  const CliRun missing = cli("signals missing.y7");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "");
}

// Every command does its work when a block type is missing, then fails,
// naming each missing type once.
TEST(ZeltaCli, AMissingBlockTypeFailsEveryCommandAndIsNamed) {
  TempDir dir;
  std::filesystem::create_directories("lib");
  write_type("lib/valve.y7", "VALVE", 1);
  Scheme s;
  s.names = {"LINE"};
  s.blocks.push_back(raw_block(s, "PUMP", "P1", {}));
  s.blocks.push_back(raw_block(s, "VALVE", "V1", {}));
  s.blocks.push_back(raw_block(s, "PUMP", "P2", {}));
  s.blocks.push_back(raw_block(s, "MIXER", "M1", {}));
  add_input(s, "Go", "BOOL", 0, 2);
  write_scheme("line.y7", s);
  for (const std::string command : {"resave -L lib line.y7 out.y7", "signals -L lib line.y7", "layout -L lib line.y7",
                                    "export -L lib -o out.png line.y7"}) {
    SCOPED_TRACE(command);
    const CliRun run = cli(command);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.ends_with(left_out("line.y7", "PUMP, MIXER"))) << run.err;
  }
  EXPECT_TRUE(std::filesystem::exists("out.y7"));
  EXPECT_TRUE(std::filesystem::exists("out.png"));
  EXPECT_EQ(cli("layout -L lib line.y7").out.find("element block 0 "), 0u);
  EXPECT_EQ(cli("signals -L lib line.y7").out, "0,Go,BOOL\n");
}

// Without -L the library is the editor's: the [LIBPATH] of the Zelta.cfg the
// build writes beside the programs, or of the user's own, which wins; the
// -L directories come first.
TEST(ZeltaCli, ReadsTheLibraryOfTheEditorsConfiguration) {
  TempDir dir;
  const char* source = std::getenv("ZELTA_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::filesystem::copy_file(std::string(source) + "/examples/motor.y7", "motor.y7");
  const CliRun built = cli("export -o motor.png motor.y7");
  EXPECT_EQ(built.exit_code, 0);
  EXPECT_EQ(built.err, "");
  EXPECT_TRUE(std::filesystem::exists("motor.png"));
  const std::string layout = cli("layout motor.y7").out;
  EXPECT_NE(layout.find("element block 2 "), std::string::npos) << layout;

  std::filesystem::create_directories("xdg/zelta");
  std::filesystem::create_directories("mine");
  std::filesystem::create_directories("first");
  write_type("mine/valve.y7", "VALVE", 1);
  write_type("mine/pump.y7", "PUMP", 0);
  write_type("first/valve.y7", "VALVE", 2);
  write_plant("plant.y7");
  std::ofstream("xdg/zelta/Zelta.cfg") << "[DBG_DLL]\nlumo.so\n[ LibPath ]\n" << (dir.path() / "mine").string() << "\n";
  const CliRun user = cli("signals plant.y7");
  EXPECT_EQ(user.exit_code, 0);
  EXPECT_EQ(user.err, "");
  EXPECT_EQ(user.out, "0,Open,BOOL\n1,Cmd,BOOL\n2,Done,BOOL\n3,Ready,BOOL\n");
  // The two-input VALVE of -L is taken before the user's one-input one.
  const CliRun first = cli("signals -L first plant.y7");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_NE(first.err.find("несоответствие блока VALVE"), std::string::npos) << first.err;
  // The user's configuration replaces the editor's: the standard blocks are gone.
  const CliRun motor = cli("signals motor.y7");
  EXPECT_EQ(motor.exit_code, 1);
  EXPECT_TRUE(motor.err.ends_with(left_out("motor.y7", "SR, CTU, TON"))) << motor.err;
}

}  // namespace
}  // namespace zelta::editor
