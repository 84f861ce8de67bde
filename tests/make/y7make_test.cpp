// SPDX-License-Identifier: Apache-2.0
// y7make as a user runs it, with the real y7comp doing the compiling.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scheme_builder.h"
#include "platform/version.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::TempDir;

// Printed at the start of every run, including usage and errors.
constexpr const char* kBanner =
    "\nY7 MAKE v1.0.1 (c) Norvath, 2001-2025\n"
    "Norvath: the Zelta FBD toolset\n"
    "Written by the Zelta developers\n"
    "\n";

// A file that cannot be opened reads as an empty string, which tests use to check that nothing was
// logged.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The smallest scheme that compiles, one BOOL input wired straight to one BOOL output, saved as
// name.y7; the ASSERT only ends this helper, not the test.
void save_scheme(const std::string& name) {
  SchemeBuilder s(name);
  s.output("Out", "BOOL", 10, 0, s.input("In", "BOOL", 0, 0));
  ASSERT_EQ(s.save(name + ".y7"), 0);
}

class Y7make : public ::testing::Test {
 protected:
  // The interpreter gets the command line as its second argument, appends it to commands.log and
  // then runs it with /bin/sh; chmod makes the script runnable.
  void SetUp() override {
    // The interpreter notes every command line it is given, then runs it.
    std::ofstream("interp") << "#!/bin/sh\nprintf '%s\\n' \"$2\" >> commands.log\nexec /bin/sh -c \"$2\"\n";
    ::chmod("interp", 0755);
  }

  // Runs y7make with y7comp on the PATH and the noting interpreter.
  ProgramRun y7make(const std::string& arguments, const std::string& comspec = "") {
    // With no comspec given, the logging interpreter in the temporary folder is used. The bin
    // folder goes first on PATH so the real y7comp is found, and stderr is merged so every message
    // lands in out.
    const std::string interpreter = comspec.empty() ? (dir_.path() / "interp").string() : comspec;
    return run_program("PATH=" + bin_dir() + ":$PATH COMSPEC=" + interpreter + " " + bin_dir() + "/y7make " +
                       arguments + " 2>&1");
  }

  // Written to the working folder, which is the temporary folder.
  static void write_project(const std::string& text) { std::ofstream("PROJECT.B") << text; }

  // How often the run printed "\nOk!\n", one per header written.
  static int headers_written(const std::string& out) {
    // The search resumes one character past each match, so two reports that share a newline, as in
    // "\nOk!\nOk!\n", are both counted.
    int count = 0;
    for (std::size_t at = out.find("\nOk!\n"); at != std::string::npos; at = out.find("\nOk!\n", at + 1)) ++count;
    return count;
  }

  // Made before SetUp, so each test runs in its own empty working folder.
  TempDir dir_;
};

// The COMSTR line shows only the options, and the include folders are added to each file's own
// command. Files compile one run each, in listed order.
TEST_F(Y7make, CompilesEveryFileWithTheCommonCommand) {
  save_scheme("motor");
  save_scheme("pump");
  write_project("[path]\nlib\nstd\n[file]\nmotor.y7\npump.y7\n");
  const ProgramRun run = y7make("PROJECT.B -d");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.out.starts_with(std::string(kBanner) + "COMSTR: y7comp -d\n\nY7 CROSSCOMPILER")) << run.out;
  EXPECT_EQ(read_text("commands.log"), "y7comp -d -Ilib -Istd motor.y7\ny7comp -d -Ilib -Istd pump.y7\n");
  EXPECT_EQ(headers_written(run.out), 2);
  EXPECT_TRUE(std::filesystem::exists("motor.hpp"));
  EXPECT_TRUE(std::filesystem::exists("pump.hpp"));
}

TEST_F(Y7make, IncludeFoldersListedAfterTheFilesStillReachEveryRun) {
  save_scheme("motor");
  // A [path] section after [file] still reaches the compile, so all sections are read before any
  // run.
  write_project("# no options\n[file]\nmotor.y7\n[path]\nlib\n");
  const ProgramRun run = y7make("PROJECT.B");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  // With no options the common command keeps its trailing blank.
  EXPECT_NE(run.out.find("COMSTR: y7comp \n"), std::string::npos);
  EXPECT_EQ(read_text("commands.log"), "y7comp  -Ilib motor.y7\n");
}

// Every case has a valid file before the bad line, and commands.log must not exist afterwards, so
// the whole project is checked before anything runs.
TEST_F(Y7make, ABadLineAnywhereStopsBeforeAnyRun) {
  save_scheme("motor");
  struct Case {
    const char* project;
    const char* error;
  } cases[] = {
      {"[file]\nmotor.y7\n[paths]\n", "\nERROR 1:Bad section [paths]\n"},
      {" [file]\nmotor.y7\n", "\nERROR 2:Bad content  [file]\n"},
      {"[file]\nmotor.y7\nmotor\n", "\nERROR 3:Bad Y7 name motor\n"},
      {"[file]\nmotor.y7\nmotor.txt\n", "\nERROR 3:Bad Y7 name motor.txt\n"},
      {"[file]\nmotor.y7\nsub.dir\\motor.y7\n", "\nERROR 3:Bad Y7 name sub.dir\\motor.y7\n"},
  };
  // The same file name is used for every case, and each run reads the project afresh.
  for (const Case& c : cases) {
    write_project(c.project);
    const ProgramRun run = y7make("PROJECT.B");
    EXPECT_EQ(run.exit_code, 1) << c.project;
    EXPECT_TRUE(run.out.ends_with(c.error)) << run.out;
    EXPECT_FALSE(std::filesystem::exists("commands.log")) << c.project;
  }
}

// Files are looked for one at a time: first compiles, then missing.y7 stops the run with error 4,
// so last is never compiled.
TEST_F(Y7make, AMissingFileStopsTheRunInItsTurn) {
  save_scheme("first");
  save_scheme("last");
  write_project("[file]\nfirst.y7\nmissing.y7\nlast.y7\n");
  const ProgramRun run = y7make("PROJECT.B");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.ends_with("\nOk!\n\nERROR 4:File missing.y7 is absent\n")) << run.out;
  EXPECT_EQ(read_text("commands.log"), "y7comp  first.y7\n");
  EXPECT_TRUE(std::filesystem::exists("first.hpp"));
  EXPECT_FALSE(std::filesystem::exists("last.hpp"));
}

// broken.y7 fails, yet last.y7 still compiles; two headers are written and the exit code is still
// 1.
TEST_F(Y7make, AFailedCompileDoesNotStopTheOthersButFailsTheRun) {
  save_scheme("first");
  save_scheme("last");
  std::ofstream("broken.y7") << "not a scheme";
  write_project("[file]\nfirst.y7\nbroken.y7\nlast.y7\n");
  const ProgramRun run = y7make("PROJECT.B");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("\nERROR 3: Can't open file broken 13\n"), std::string::npos) << run.out;
  EXPECT_EQ(read_text("commands.log"), "y7comp  first.y7\ny7comp  broken.y7\ny7comp  last.y7\n");
  EXPECT_EQ(headers_written(run.out), 2);
}

// y7make passes -x on unchecked; y7comp refuses it and the run fails.
TEST_F(Y7make, OptionsThatY7compRefusesFailTheRun) {
  save_scheme("motor");
  write_project("[file]\nmotor.y7\n");
  const ProgramRun run = y7make("PROJECT.B -x");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("\nERROR 1: Bad option\n"), std::string::npos) << run.out;
}

// An empty file, comments only, and sections with no entries all succeed with nothing compiled.
TEST_F(Y7make, NothingToCompileSucceeds) {
  for (const char* project : {"", "# only\n#comments\n\n", "[path]\nlib\n[file]\n"}) {
    write_project(project);
    const ProgramRun run = y7make("PROJECT.B");
    EXPECT_EQ(run.exit_code, 0) << project;
    EXPECT_TRUE(run.out.ends_with("COMSTR: y7comp \n")) << run.out;
  }
}

// MOTOR.Y7 finds motor.y7 even though the file system here is case-sensitive.
TEST_F(Y7make, SchemeFilesAreFoundIgnoringCase) {
  save_scheme("motor");
  write_project("[file]\nMOTOR.Y7\n");
  const ProgramRun run = y7make("PROJECT.B");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists("motor.hpp"));
}

// Without COMSPEC the shell runs the compile. With COMSPEC naming a program that does not exist,
// one header is still written.
TEST_F(Y7make, WithoutComspecTheShellRunsTheCompiler) {
  save_scheme("motor");
  write_project("[file]\nmotor.y7\n");
  const ProgramRun run =
      run_program("env -u COMSPEC PATH=" + bin_dir() + ":$PATH " + bin_dir() + "/y7make PROJECT.B 2>&1");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists("motor.hpp"));
  EXPECT_EQ(headers_written(y7make("PROJECT.B", "/nonexistent/cmd").out), 1);
}

TEST_F(Y7make, ProjectFileThatCannotBeRead) {
  const ProgramRun run = y7make("NOPE.B");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, std::string(kBanner) + "\n\nERROR text2: File Error !!!\n\n\n");
}

// The PATH holds no y7comp, so the compiler must be found in y7make's own folder.
TEST_F(Y7make, FindsTheCompilerBesideItselfFirst) {
  save_scheme("motor");
  write_project("[file]\nmotor.y7\n");
  // No y7comp on this PATH, and a false one that fails loudly ahead of the
  // real one on the other.
  const ProgramRun beside = run_program("env -u COMSPEC PATH=/usr/bin:/bin " + bin_dir() + "/y7make PROJECT.B 2>&1");
  EXPECT_EQ(beside.exit_code, 0) << beside.out;
  EXPECT_EQ(headers_written(beside.out), 1);

  std::filesystem::create_directory("decoy");
  std::ofstream("decoy/y7comp") << "#!/bin/sh\necho decoy ran\nexit 9\n";
  ::chmod("decoy/y7comp", 0755);
  // A failing decoy first on PATH must not run: the run succeeds and never prints "decoy ran".
  const ProgramRun ahead = run_program("env -u COMSPEC PATH=" + (dir_.path() / "decoy").string() + ":/usr/bin:/bin " +
                                       bin_dir() + "/y7make PROJECT.B 2>&1");
  EXPECT_EQ(ahead.exit_code, 0) << ahead.out;
  EXPECT_EQ(ahead.out.find("decoy ran"), std::string::npos) << ahead.out;
}

// Names with blanks reach the compiler single-quoted as whole arguments, "-I" included, and the
// output lists the include folder under [INCLUDE].
TEST_F(Y7make, NamesWithBlanksAndQuotesReachTheCompilerWhole) {
  save_scheme("motor");
  std::filesystem::copy_file("motor.y7", "my motor.y7");
  write_project("[path]\nmy lib\n[file]\nmy motor.y7\n");
  const ProgramRun run = y7make("PROJECT.B -d");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(read_text("commands.log"), "y7comp -d '-Imy lib' 'my motor.y7'\n");
  EXPECT_NE(run.out.find("[INCLUDE]\nmy lib\n"), std::string::npos) << run.out;
}

// -h and --help both print exactly what a run with no arguments prints, and exit 0.
TEST_F(Y7make, HelpAndVersion) {
  for (const char* option : {"-h", "--help"}) {
    const ProgramRun run = y7make(option);
    EXPECT_EQ(run.exit_code, 0) << option;
    EXPECT_EQ(run.out, y7make("").out) << option;
  }
  const ProgramRun version = y7make("--version");
  EXPECT_EQ(version.exit_code, 0);
  // --version prints only the program name and version.
  EXPECT_EQ(version.out, std::string("y7make ") + kVersion + "\n");
}

TEST_F(Y7make, UsageWithoutArguments) {
  const ProgramRun run = y7make("");
  EXPECT_EQ(run.exit_code, 0);
  // Usage is printed with exit code 0, not as an error.
  EXPECT_EQ(run.out, std::string(kBanner) + "Usage:\tY7MAKE PROJECT.B [options]\n\n\toptions :\n\n\tsee Y7COMP\n\n");
}

}  // namespace
}  // namespace zelta
