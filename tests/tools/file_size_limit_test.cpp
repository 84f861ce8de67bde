// SPDX-License-Identifier: Apache-2.0
// Every program that writes files, run under a file-size limit (ulimit -f) as
// a full quota would run it: the write fails, the program says so and exits
// with its error status instead of being killed by SIGXFSZ, the file that was
// there stays, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/scheme_builder.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::TempDir;

namespace fs = std::filesystem;

constexpr char kOldText[] = "the file that was there\n";

struct Writer {
  const char* program;
  std::vector<std::string> words;
  const char* output;   // the file the program replaces
  const char* message;  // a part of what it prints about the failed write
};

std::string text_of(const std::string& file) {
  const auto bytes = read_bytes(file);
  return std::string(bytes.begin(), bytes.end());
}

TEST(FileSizeLimit, EveryWriterReportsTheFailedWriteAndKeepsTheOldFile) {
  TempDir dir;
  SchemeBuilder s("Pass");
  s.output("Out", "BOOL", 10, 0, s.input("In", "BOOL", 0, 0));
  ASSERT_EQ(s.save("pass.y7"), 0);
  fs::copy_file(std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/conveyor.a1", "conveyor.a1");
  const ProgramRun recorded = testing_support::run_built("y7sim", {"-n", "3", "--sg2", "rec.sg2", "pass"});
  ASSERT_EQ(recorded.exit_code, 0) << recorded.out;
  fs::create_directory("lib");

  const Writer writers[] = {
      {"y7comp", {"pass"}, "pass.hpp", "ERROR 7: Can't write file pass.hpp"},
      {"y7dump", {"-o", "out.y7", "pass"}, "out.y7", "cannot write out.y7"},
      {"y7sim", {"-n", "3", "--sg2", "out.sg2", "pass"}, "out.sg2", "out.sg2"},
      {"sg2conv", {"-o", "out.csv", "rec.sg2"}, "out.csv", "out.csv"},
      {"zelta-cli", {"resave", "pass.y7", "resaved.y7"}, "resaved.y7", "resaved.y7"},
      {"bxewin", {"--translate", "conveyor.a1"}, "conveyor.y7", "conveyor.y7"},
      {"make_library", {"lib"}, "lib/SR.y7", "make_library: cannot write lib/SR.y7: "},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.program);
    std::ofstream(w.output) << kOldText;
    // A limit of 0 blocks lets a file be created but not a byte be written.
    const ProgramRun limited = testing_support::run_built(w.program, w.words, "ulimit -f 0; ");
    EXPECT_NE(limited.exit_code, 0) << limited.out;
    EXPECT_LT(limited.exit_code, 128) << "killed by a signal\n" << limited.out;
    EXPECT_NE(limited.out.find(w.message), std::string::npos) << limited.out;
    EXPECT_EQ(text_of(w.output), kOldText);
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
    }
  }
}

}  // namespace
}  // namespace zelta
