// What y7sim says when lumo refuses a scheme because of a standard function
// block.
#include "tools/function_block_note.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/scheme_builder.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta::y7sim {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;
using testing_support::TempDir;

// A scheme named `name` with one block of `type` fed by a BOOL input.
void save_one_block(const std::string& name, const std::string& type, std::size_t pins) {
  SchemeBuilder s(name);
  const SourceRef go = s.input("Go", "BOOL", 0, 0);
  std::vector<SourceRef> sources(pins, unconnected());
  if (pins > 0) sources[0] = go;
  s.output("Q", "BOOL", 20, 0, block_output(s.block(type, "B", 10, 0, sources)));
  ASSERT_EQ(s.save(name + ".y7"), 0);
}

TEST(FunctionBlockNote, FindsTheFirstFunctionBlockAtAnyDepth) {
  TempDir dir;
  save_one_block("direct", "TP", 2);
  save_one_block("Inner", "CTD", 3);
  save_one_block("outer", "Inner", 1);
  save_one_block("Counted1", "F_TRIG", 1);  // a type with n pins may be the file Tn
  save_one_block("viatn", "Counted", 1);
  save_one_block("plain", "NOT", 1);
  save_one_block("Self", "Self", 1);  // uses itself: the search still ends
  struct Case {
    const char* scheme;
    const char* type;
  } cases[] = {{"direct", "TP"}, {"outer", "CTD"}, {"viatn", "F_TRIG"}, {"plain", ""}, {"Self", ""}, {"absent", ""}};
  for (const Case& c : cases) EXPECT_EQ(first_function_block(c.scheme), c.type) << c.scheme;
}

TEST(FunctionBlockNote, OnlyForLumo) {
  TempDir dir;
  save_one_block("timed", "TON", 2);
  const std::string note = "y7sim: lumo cannot run the function block TON; runa can: y7sim -p runa\n";
  EXPECT_EQ(function_block_note("lumo", "timed"), note);
  EXPECT_EQ(function_block_note("/opt/zelta/lumo.so", "timed.y7"), note);
  EXPECT_EQ(function_block_note("runa", "timed"), "");
  EXPECT_EQ(function_block_note("basra", "timed"), "");
  save_one_block("plain", "NOT", 1);
  EXPECT_EQ(function_block_note("lumo", "plain"), "");
}

TEST(FunctionBlockNote, Y7simExplainsWhyLumoRefusesTheMotorExample) {
  const std::string examples = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples";
  const auto run = run_program("cd '" + examples + "' && '" + bin_dir() + "/y7sim' motor 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\n"
            "y7sim: lumo cannot run the function block SR; runa can: y7sim -p runa\n");
  const auto runa = run_program("cd '" + examples + "' && '" + bin_dir() + "/y7sim' -p runa -n 1 motor.y7 2>&1");
  EXPECT_EQ(runa.exit_code, 0) << runa.out;
}

}  // namespace
}  // namespace zelta::y7sim
