// SPDX-License-Identifier: Apache-2.0
// Every console program and plug-in given hostile paths and names as a user
// or an attacker would give them: folders where files belong, missing files,
// names full of the command interpreter's special characters, outputs that
// cannot be written. None may crash, run a command hidden in a name, or spoil
// a file it did not mean to write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/scheme_builder.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::TempDir;

namespace fs = std::filesystem;

// Names that each hold a scheme file NAME.y7, and would run `touch marker`
// if any program let the command interpreter read them.
const char* const kHostileNames[] = {
    "with blank", "it's \"quoted\"", "a;touch marker;b", "$(touch marker)", "`touch marker`", "x&&touch marker",
};

// The files of the folder and their bytes.
std::map<std::string, std::vector<std::uint8_t>> snapshot() {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (entry.is_regular_file()) files[entry.path().string()] = read_bytes(entry.path().string());
  }
  return files;
}

struct Case {
  const char* program;
  std::vector<std::string> words;
  int exit_code;
  const char* message;  // a part of what the run prints
};

class HostileInput : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kHostileNames) save_scheme(std::string(name) + ".y7");
    fs::create_directory("dd.y7");   // a folder where a scheme file belongs
    fs::create_directory("dd.vis");  // ... and where a stimulus file belongs
    fs::create_directory("proj.b");  // ... and where a project file belongs
    // Named pipes that no one writes: opening one for reading would wait forever.
    ASSERT_EQ(::mkfifo("fifo.y7", 0600), 0);
    ASSERT_EQ(::mkfifo("fifo.vis", 0600), 0);
    ASSERT_EQ(::mkfifo("fifo.b", 0600), 0);
  }

  static void save_scheme(const std::string& file) {
    SchemeBuilder s("Pass");
    s.output("Out", "BOOL", 10, 0, s.input("In", "BOOL", 0, 0));
    ASSERT_EQ(s.save(file), 0);
  }

  // Runs the program with the words, each quoted so that it arrives whole.
  static ProgramRun run(const std::string& program, const std::vector<std::string>& words,
                        const std::string& prefix = "") {
    return testing_support::run_built(program, words, prefix);
  }

  // Runs each case and checks its status, its message, and that it neither
  // ran a hidden command nor changed a file. Programs that write headers may
  // only add or replace pass.hpp.
  static void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string label = c.program;
      for (const std::string& word : c.words) label += " [" + word + "]";
      auto before = snapshot();
      const ProgramRun result = run(c.program, c.words);
      EXPECT_EQ(result.exit_code, c.exit_code) << label << "\n" << result.out;
      EXPECT_NE(result.out.find(c.message), std::string::npos) << label << "\n" << result.out;
      EXPECT_FALSE(fs::exists("marker")) << label;
      auto after = snapshot();
      after.erase("./pass.hpp");
      before.erase("./pass.hpp");
      EXPECT_EQ(after, before) << label;
      fs::remove("pass.hpp");
    }
  }

  TempDir dir_;
};

TEST_F(HostileInput, SchemeNamesForTheReadersAndTheCompiler) {
  std::vector<Case> cases = {
      {"y7dump", {"dd"}, 1, "status 2\n"},
      {"y7dump", {"dd.y7"}, 1, "status 2\n"},
      {"y7dump", {"missing"}, 1, "status 2\n"},
      {"y7dump", {"fifo"}, 1, "status 2\n"},
      {"y7comp", {"fifo"}, 1, "ERROR 3: Can't open file fifo 2\n"},
      {"y7dump", {"-o", "dd.y7", "a;touch marker;b"}, 1, "y7dump: cannot write dd.y7"},
      {"y7comp", {"dd"}, 1, "ERROR 3: Can't open file dd 2\n"},
      {"y7comp", {"dd.y7"}, 1, "ERROR 3: Can't open file dd 2\n"},
      {"y7comp", {"missing"}, 1, "ERROR 3: Can't open file missing 2\n"},
      {"y7comp", {"-d;touch marker;#", "x"}, 1, "ERROR 1: Bad option\n"},
  };
  for (const char* name : kHostileNames) {
    cases.push_back({"y7dump", {name}, 0, "status 0\n"});
    cases.push_back({"y7dump", {std::string(name) + ".y7"}, 0, "status 0\n"});
    cases.push_back({"y7comp", {name}, 0, "\nOk!\n"});
  }
  check(cases);
}

TEST_F(HostileInput, FilesForThePluginsThroughY7sim) {
  std::vector<Case> cases = {
      {"y7sim", {"-p", "lumo", "dd"}, 1, "Код ошибки 5"},
      {"y7sim", {"-p", "lumo", "missing"}, 1, "Код ошибки 5"},
      {"y7sim", {"-p", "runa", "dd.y7"}, 1, "Код ошибки 5"},
      {"y7sim", {"-p", "runa", "dd.vis"}, 1, "Код ошибки 5"},
      {"y7sim", {"-p", "runa", "missing.y7"}, 1, "Код ошибки 5"},
      {"y7sim", {"-p", "lumo", "fifo"}, 1, "y7sim: tried fifo.y7: status 2"},
      {"y7sim", {"-p", "runa", "fifo.y7"}, 1, "y7sim: tried fifo.y7: status 2"},
      {"y7sim", {"-p", "runa", "fifo.vis"}, 1, "y7sim: tried fifo.vis: not a readable file"},
      {"y7sim", {"-p", "dd.y7", "x"}, 2, "y7sim: dd.y7:"},
  };
  for (const char* name : kHostileNames) {
    cases.push_back({"y7sim", {"-n", "1", "-p", "lumo", name}, 0, "1,FALSE,FALSE\n"});
    cases.push_back({"y7sim", {"-n", "1", "-p", "runa", std::string(name) + ".y7"}, 0, "1,FALSE,FALSE\n"});
  }
  check(cases);
}

TEST_F(HostileInput, ProjectsForY7make) {
  std::string listed = "[path]\nlib; touch marker #\n$(touch marker)\n[file]\n";
  for (const char* name : kHostileNames) listed += std::string(name) + ".y7\n";
  std::ofstream("hostile.b") << listed;
  std::ofstream("crlf.b") << "# written on Windows\r\n[file]\r\nwith blank.y7\r\n";
  check({
      {"y7make", {"proj.b"}, 1, "\nERROR text2: File Error !!!\n"},
      {"y7make", {"missing.b"}, 1, "\nERROR text2: File Error !!!\n"},
      {"y7make", {"fifo.b"}, 1, "\nERROR text2: File Error !!!\n"},
      {"y7make", {"hostile.b"}, 0, "\nOk!\n"},
      {"y7make", {"crlf.b"}, 0, "\nOk!\n"},
      {"y7make", {"hostile.b", "-d;touch marker;#"}, 1, "COMSTR: y7comp '-d;touch marker;#'\n"},
  });
}

TEST_F(HostileInput, EveryListedSchemeIsCompiledUnderItsOwnName) {
  // Each run reads its own file: the header of the last one stands, and
  // every run printed its Ok.
  std::string listed = "[file]\n";
  for (const char* name : kHostileNames) listed += std::string(name) + ".y7\n";
  std::ofstream("hostile.b") << listed;
  const ProgramRun result = run("y7make", {"hostile.b"});
  int oks = 0;
  for (auto at = result.out.find("\nOk!\n"); at != std::string::npos; at = result.out.find("\nOk!\n", at + 1)) ++oks;
  EXPECT_EQ(oks, static_cast<int>(std::size(kHostileNames))) << result.out;
  EXPECT_TRUE(fs::exists("pass.hpp"));
}

TEST_F(HostileInput, SchemeNamesThatWouldLeadTheHeaderElsewhere) {
  fs::create_directory("work");
  fs::current_path("work");
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"../ev", "ERROR 6: Bad scheme name ../ev\n"}, {"", "ERROR 6: Bad scheme name\n"},
      {".", "ERROR 6: Bad scheme name .\n"},         {"..", "ERROR 6: Bad scheme name ..\n"},
      {"sub/x", "ERROR 6: Bad scheme name sub/x\n"}, {"..\\ev", "ERROR 6: Bad scheme name ..\\ev\n"},
  };
  for (const auto& c : cases) {
    SchemeBuilder s(c.name);
    s.output("Out", "BOOL", 10, 0, s.input("In", "BOOL", 0, 0));
    ASSERT_EQ(s.save("evil.y7"), 0);
    const ProgramRun result = run("y7comp", {"evil"});
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_NE(result.out.find(c.line), std::string::npos) << c.name << "\n" << result.out;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, std::size(kHostileNames) + 1) << c.name;  // the schemes and evil.y7, nothing more
  }
}

// An output that cannot be written in full keeps the file that was there.
TEST_F(HostileInput, OutputsThatCannotBeWrittenLeaveTheOldFile) {
  save_scheme("pass.y7");
  std::ofstream("pass.hpp") << "the old header\n";
  std::ofstream("out.y7") << "the old scheme\n";
  // A size limit of 0 blocks makes every write of a new file fail.
  const std::string full = "ulimit -f 0; ";
  const ProgramRun compiled = run("y7comp", {"pass"}, full);
  EXPECT_EQ(compiled.exit_code, 1);
  EXPECT_NE(compiled.out.find("ERROR 7: Can't write file pass.hpp\n"), std::string::npos) << compiled.out;
  const ProgramRun dumped = run("y7dump", {"-o", "out.y7", "pass"}, full);
  EXPECT_EQ(dumped.exit_code, 1);
  EXPECT_NE(dumped.out.find("y7dump: cannot write out.y7: "), std::string::npos) << dumped.out;

  auto text = [](const char* file) {
    const auto bytes = read_bytes(file);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(text("pass.hpp"), "the old header\n");
  EXPECT_EQ(text("out.y7"), "the old scheme\n");
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
  }

  // A folder where the header belongs is a write error as well.
  fs::remove("pass.hpp");
  fs::create_directory("pass.hpp");
  const ProgramRun into_folder = run("y7comp", {"pass"});
  EXPECT_EQ(into_folder.exit_code, 1);
  EXPECT_NE(into_folder.out.find("ERROR 7: Can't write file pass.hpp\n"), std::string::npos) << into_folder.out;
}

}  // namespace
}  // namespace zelta
