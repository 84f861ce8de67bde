// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/levels.h"

#include <gtest/gtest.h>

#include "item_text_of.h"
#include "plugins/runa/cycle.h"
#include "plugins/runa/translation.h"
#include "scheme_dir.h"

namespace zelta::runa {
namespace {

TEST(RunaAssignLevels, PlacesEachBlockAfterEveryBlockItReads) {
  const std::vector<BlockDependencies> blocks = {
      {true, {2}},     // reads block 2
      {true, {}},      // reads only inputs or feedback
      {true, {1}},     // reads block 1
      {false, {}},     // no input pins
      {true, {0, 1}},  // reads blocks of two levels
  };
  EXPECT_EQ(assign_levels(blocks), (std::vector<int>{3, 1, 2, 0, 4}));
}

using RunaLevelOrder = testing::SchemeDir;

// Blocks stored against the flow of values still run in one cycle.
TEST_F(RunaLevelOrder, AChainStoredBackwardsSettlesInOneStep) {
  SchemeBuilder s("chain");
  const SourceRef x = s.input("X", "LREAL", 0, 2);
  const int times_ten = s.block("MUL", "", 30, 2, {unconnected(), s.constant("LREAL", "10", 20, 4)});
  const int plus_one = s.block("ADD", "", 20, 2, {unconnected(), s.constant("LREAL", "1", 10, 4)});
  const int twice = s.block("MUL", "", 10, 2, {x, s.constant("LREAL", "2", 0, 4)});
  s.connect(times_ten, 0, block_output(plus_one));
  s.connect(plus_one, 0, block_output(twice));
  s.output("Y", "LREAL", 40, 2, block_output(times_ten));
  save(s, "chain.y7");

  Simulation simulation;
  ASSERT_EQ(load(simulation, "chain.y7"), 0);
  ASSERT_EQ(simulation.program.levels.size(), 3u);
  ASSERT_EQ(set_input(simulation, 0, "3"), 0);
  ASSERT_EQ(step(simulation, 0), 0);
  EXPECT_EQ(testing::text_of(simulation, ItemTable::kOutputs, 0), "70");
}

// A feeds B, B feeds A back over a feedback link: A runs first in every
// cycle and reads what B left in the cycle before.
TEST_F(RunaLevelOrder, AFeedbackLoopReadsThePreviousValue) {
  SchemeBuilder s("loop");
  const int a = s.block("ADD", "", 10, 2, {unconnected(), s.constant("INT", "1", 0, 4)});
  const int b = s.block("MOVE", "", 20, 2, {block_output(a)});
  s.connect(a, 0, block_output(b));
  s.output("Count", "INT", 30, 2, block_output(b));
  save(s, "loop.y7");

  Simulation simulation;
  ASSERT_EQ(load(simulation, "loop.y7"), 0);
  ASSERT_EQ(simulation.program.levels.size(), 2u);
  EXPECT_EQ(simulation.program.levels[0].functions.size(), 1u);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(step(simulation, 0), 0);
    EXPECT_EQ(testing::text_of(simulation, ItemTable::kOutputs, 0), std::to_string(n));
  }
}

TEST_F(RunaLevelOrder, ABlockWithoutInputPinsNeverRuns) {
  SchemeBuilder s("idle");
  const int idle = s.block("TON", "Idle", 10, 2, {});
  s.output("Q", "BOOL", 20, 2, block_output(idle));
  save(s, "idle.y7");

  Simulation simulation;
  ASSERT_EQ(load(simulation, "idle.y7"), 0);
  EXPECT_TRUE(simulation.program.levels.empty());
}

}  // namespace
}  // namespace zelta::runa
