// SPDX-License-Identifier: Apache-2.0
// y7dump as a user runs it.
#include <gtest/gtest.h>

#include "core/builtin.h"
#include "core/y7_file.h"
#include "platform/version.h"
#include "run_program.h"
#include "temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

// Builds a shell command line for the built program. The arguments pass through the shell, so
// quotes and redirections inside them work.
std::string y7dump(const std::string& arguments) { return bin_dir() + "/y7dump " + arguments; }

// Used to check the final "status N" line that y7dump prints.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// -b builds the builtin prototype and -o writes it, and the file must equal scheme_bytes of the
// same prototype. Loading "ADD2.Y7" then finds add2.y7 without regard to case, and -l adds the
// link table.
TEST(Y7dump, SavesABuiltinPrototypeAndReadsItBack) {
  TempDir dir;
  const auto saved = run_program(y7dump("-b -o add2.y7 ADD2"));
  EXPECT_EQ(saved.exit_code, 0);
  EXPECT_TRUE(ends_with(saved.out, "status 0\n")) << saved.out;
  Scheme proto;
  build_prototype(proto, "ADD2");
  EXPECT_EQ(read_bytes("add2.y7"), scheme_bytes(proto));

  const auto loaded = run_program(y7dump("-l ADD2.Y7"));
  EXPECT_EQ(loaded.exit_code, 0);
  EXPECT_NE(loaded.out.find("\nLINKS:\n0 (0) (0:0) ---> (255:0) \n"), std::string::npos) << loaded.out;
  EXPECT_NE(loaded.out.find("0 - <>:<ANY_NUM> (10:2) |255,0,0|\n"), std::string::npos);
}

// Without -l the listing starts with the block header and has no LINKS section.
TEST(Y7dump, PrintsTheLinkTableOnlyWhenAsked) {
  const auto run = run_program(y7dump("-b SEL"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.starts_with("\nBLOCK <SEL> :\n-----------------------\n")) << run.out;
  EXPECT_EQ(run.out.find("LINKS"), std::string::npos);
}

// Each failed load exits with 1, and the last line of the listing gives the scheme's status: a
// missing file, builtin names that are wrong or unknown, and inline text read normally or refused
// under -b.
TEST(Y7dump, FailedLoadsGiveTheirStatusAndExitOne) {
  TempDir dir;
  struct Case {
    const char* arguments;
    const char* last_line;
  } cases[] = {
      {"missing", "status 2\n"},   {"-b add2", "status 7\n"},       {"-b ADD", "status 9\n"},
      {"'x=QUJD'", "status 13\n"}, {"-b 'x=QUJD'", "status 101\n"},
  };
  for (const Case& c : cases) {
    const auto run = run_program(y7dump(c.arguments));
    EXPECT_EQ(run.exit_code, 1) << c.arguments;
    EXPECT_TRUE(ends_with(run.out, c.last_line)) << c.arguments << ": " << run.out;
  }
  // The decoder's complaint goes to standard error, never into the listing.
  const std::string complaint = "y7_file.cpp:525> bad symbol 0x21 ('!') at pos. 1 [-1]\n";
  // With standard error discarded, the complaint is absent. The second form points standard error
  // at the captured pipe before sending standard output away, so only the complaint remains.
  EXPECT_EQ(run_program(y7dump("'x=Q!' 2>/dev/null")).out.find(complaint), std::string::npos);
  EXPECT_NE(run_program(y7dump("'x=Q!' 2>&1 >/dev/null")).out.find(complaint), std::string::npos);
}

// -h, --help and --version exit with 0. An unknown long or short option, no file, or two files
// exit with 2; 2>&1 keeps their usage text out of the test's own standard error.
TEST(Y7dump, UsageAndBadOptions) {
  for (const char* option : {"-h", "--help"}) {
    const auto help = run_program(y7dump(option));
    EXPECT_EQ(help.exit_code, 0) << option;
    EXPECT_TRUE(help.out.starts_with("usage: y7dump")) << help.out;
  }
  const auto version = run_program(y7dump("--version"));
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("y7dump ") + kVersion + "\n");
  EXPECT_EQ(run_program(y7dump("--verbose x 2>&1")).exit_code, 2);
  EXPECT_EQ(run_program(y7dump("-z x 2>&1")).exit_code, 2);
  EXPECT_EQ(run_program(y7dump("2>&1")).exit_code, 2);
  EXPECT_EQ(run_program(y7dump("a b 2>&1")).exit_code, 2);
}

// ZELTA_SOURCE_DIR has to be set when the tests run. Each example is loaded from inside the
// examples folder, so the block type files it uses are found there.
TEST(Y7dump, ReadsTheBundledExamples) {
  const std::string examples = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples";
  for (const char* name : {"pumpctl", "pump_station", "blinker", "mixer", "motor"}) {
    const auto run = run_program("cd " + examples + " && " + y7dump(std::string("-l ") + name));
    EXPECT_EQ(run.exit_code, 0) << name << ": " << run.out;
  }
}

// A folder that does not exist makes writing fail: exit status 1 and "cannot write" in the merged
// output.
TEST(Y7dump, UnwritableOutputFails) {
  const auto run = run_program(y7dump("-b -o /nonexistent/x.y7 ADD2 2>&1"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace zelta
