// SPDX-License-Identifier: Apache-2.0
// What y7sim says when lumo refuses a scheme because of a standard function
// block.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/core/run_program.h"

namespace zelta::y7sim {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;

TEST(FunctionBlockNote, Y7simExplainsWhyLumoRefusesTheMotorExample) {
  const std::string examples = std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples";
  // The shell starts in the examples folder, so y7sim finds motor by its bare name. 2>&1 folds the
  // diagnostics into out, which is then compared in full.
  const auto run = run_program("cd '" + examples + "' && '" + bin_dir() + "/y7sim' motor 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "y7sim: ShP_LoadShema: Ошибка при открытии файла !\nКод ошибки 5\n"
            "y7sim: lumo cannot run the function block SR; runa can: y7sim -p runa\n"
            "y7sim: tried motor.y7: status 0 (loaded); block type SR: no file sr.y7, no built-in SR2\n");
  // The same scheme, named as motor.y7 and run through runa as the note advises, completes a step
  // with status 0.
  const auto runa = run_program("cd '" + examples + "' && '" + bin_dir() + "/y7sim' -p runa -n 1 motor.y7 2>&1");
  EXPECT_EQ(runa.exit_code, 0) << runa.out;
}

}  // namespace
}  // namespace zelta::y7sim
