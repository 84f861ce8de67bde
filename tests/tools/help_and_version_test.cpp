// SPDX-License-Identifier: Apache-2.0
// Every program answers -h and --help with its usage on standard output and
// --version with its name and the project's version, and takes neither for a
// file to read or write.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/version.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::TempDir;

struct Program {
  const char* name;
  const char* usage;  // what the usage text starts with, after a banner if the program has one
};

const Program kPrograms[] = {
    {"y7dump", "usage: y7dump"},
    {"y7comp", "Usage:\tY7COMP"},
    {"y7make", "Usage:\tY7MAKE"},
    {"y7sim", "usage: y7sim"},
    {"y7test", "usage: y7test"},
    {"sg2conv", "usage: sg2conv"},
    {"y7ctl", "usage: y7ctl"},
    {"y7send", "usage: y7send"},
    {"zelta-cli", "usage:\n  zelta-cli"},
    {"zelta", "usage: zelta"},
    {"bxewin", "usage: bxewin"},
    {"make_examples", "usage: make_examples"},
    {"make_library", "usage: make_library"},
#ifdef WITH_BENCH_HELPER
    {"write_bench_scheme", "usage: write_bench_scheme"},
#endif
};

TEST(EveryProgram, AnswersHelpAndVersion) {
  TempDir dir;
  for (const Program& program : kPrograms) {
    const std::string path = bin_dir() + "/" + program.name;
    for (const char* option : {"-h", "--help"}) {
      const ProgramRun out_only = run_program(path + " " + option + " 2>/dev/null");
      EXPECT_EQ(out_only.exit_code, 0) << program.name << " " << option;
      EXPECT_NE(out_only.out.find(program.usage), std::string::npos) << program.name << " " << option << ":\n"
                                                                     << out_only.out;
    }
    const ProgramRun version = run_program(path + " --version 2>&1");
    EXPECT_EQ(version.exit_code, 0) << program.name;
    EXPECT_EQ(version.out, std::string(program.name) + " " + kVersion + "\n");
  }
  // Nothing was read or written under the options' names.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace zelta
