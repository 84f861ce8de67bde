// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/state_transfer.h"

#include <gtest/gtest.h>

#include "controller_folder.h"
#include "plugins/runa/cycle.h"
#include "sender/ctl/runtime/item_values.h"

namespace zelta::sender {
namespace {

using testing::ControllerFolder;
using testing::counter_and_timer;
using testing::kSampleSection;
using testing::write_mox_ini;

class StateTransferTest : public ControllerFolder {
 protected:
  // EXPECT is used rather than ASSERT because ASSERT cannot return from a function with a value; a
  // failed load returns null.
  std::unique_ptr<LoadedProgram> load(SchemeBuilder scheme) {
    save(std::move(scheme), "plant.y7");
    ProgramLoad load = load_program(folder_, {folder_});
    EXPECT_TRUE(load.program) << load.error;
    return std::move(load.program);
  }

  static void set(LoadedProgram& program, int input, bool value) {
    // A BOOL is stored as -1 for TRUE and 0 for FALSE.
    program.cells.store(*program.program.inputs[static_cast<std::size_t>(input)], value ? -1 : 0);
  }
  static double output(const LoadedProgram& program, int index) {
    const runa::ItemCell& cell = program.program.outputs[static_cast<std::size_t>(index)];
    // The output comes back as a double, so TRUE compares equal to 1 and a count to its number.
    return outside_value(cell->type, program.cells.read(*cell));
  }
  static void cycle(LoadedProgram& program, std::uint32_t now_ms) {
    // The time is given by the test in milliseconds, so timers follow this clock and not real
    // time.
    runa::run_cycle(program.flat, program.cells, now_ms);
  }

  void SetUp() override { write_mox_ini(folder_, kSampleSection); }
};

// Version 2 counts to 5 instead of 3 and has one more output: the count and
// the running timer go on where version 1 left them.
TEST_F(StateTransferTest, ACounterKeepsItsCountAndATimerKeepsTiming) {
  std::unique_ptr<LoadedProgram> running = load(counter_and_timer("plant", "3"));
  set(*running, 1, true);  // Start: the timer runs from 1000 ms
  // Two rising edges, all at 1000 ms, bring the count to 2 while the timer stays at its start.
  for (int edge = 0; edge < 2; ++edge) {
    set(*running, 0, true);
    cycle(*running, 1000);
    set(*running, 0, false);
    cycle(*running, 1000);
  }
  ASSERT_EQ(output(*running, 1), 2);

  std::unique_ptr<LoadedProgram> fresh = load(counter_and_timer("plant", "5", true));
  // The transfer is worked out first and then applied, before the new version runs a single cycle.
  const StateTransfer transfer = match_state(*running, *fresh);
  apply_state(transfer, *running, *fresh);
  EXPECT_EQ(output(*fresh, 1), 2) << "Total before the first cycle";
  set(*fresh, 0, true);
  // At 1040 ms the timer started at 1000 ms has run for 40 ms, and one more edge raises the count
  // from 2 to 3.
  cycle(*fresh, 1040);
  EXPECT_EQ(output(*fresh, 1), 3);
  EXPECT_EQ(output(*fresh, 0), 0) << "PV is 5 now";
  EXPECT_EQ(output(*fresh, 2), 0) << "40 ms of 50";
  // 1050 - 1000 = 50 ms, equal to PT, so Late (output 2) rises.
  cycle(*fresh, 1050);
  EXPECT_EQ(output(*fresh, 2), 1) << "the timer started by version 1 ends at 50 ms";
}

// What changed its type or kind, or is new, starts afresh.
TEST_F(StateTransferTest, WhatChangedTypeOrKindStartsAfresh) {
  std::unique_ptr<LoadedProgram> running = load(counter_and_timer("plant"));
  set(*running, 0, true);
  // A single cycle at 0 ms with Pulse TRUE is one rising edge, so the count is 1.
  cycle(*running, 0);
  ASSERT_EQ(output(*running, 1), 1);

  SchemeBuilder other("plant");
  const SourceRef pulse = other.input("Pulse", "INT", 0, 2);  // was BOOL
  const int count = other.block("CTD", "Count", 10, 2,
                                {other.input("Down", "BOOL", 0, 4), unconnected(), other.constant("INT", "7", 0, 6)});
  other.output("Total", "INT", 20, 3, block_output(count, 1));
  other.output("Pulse2", "INT", 20, 5, pulse);
  // The sample map names Start, Reached and Late, which this scheme lacks, and a map line naming
  // no item is refused, so this map has none.
  write_mox_ini(folder_, "[a_user]\n on=plant.y7\n");
  std::unique_ptr<LoadedProgram> fresh = load(std::move(other));
  const StateTransfer transfer = match_state(*running, *fresh);
  // The block is still named Count, but CTD differs from CTU, so its state is not carried over.
  EXPECT_TRUE(transfer.blocks.empty()) << "CTD is no CTU";
  for (const auto& [from, to] : transfer.cells) {
    // Pulse went from BOOL to INT, so no carried value may land in its cell.
    EXPECT_NE(to, *fresh->program.inputs[0]) << "Pulse changed its type";
  }
  // Total is an output of the same name and type: it keeps its value.
  apply_state(transfer, *running, *fresh);
  // Total is the first output of the new scheme.
  EXPECT_EQ(output(*fresh, 0), 1);
}

}  // namespace
}  // namespace zelta::sender
