// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/function_blocks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelta::runa {
namespace {

constexpr double T = -1;  // TRUE as copies deliver it
constexpr double F = 0;
// Timer PT and ET are in TIME ticks of 10 us while now_ms is in ms, so 200 ms elapsed shows as
// 20,000 ticks.
constexpr double kHalfSecond = 50'000;  // TIME ticks of 10 us
constexpr double kOneSecond = 100'000;

// A block's pins as numbers, in its layout's order.
struct Cycle {
  // in and out hold the input and output pin values in layout order; now_ms is the time of day
  // handed to that cycle.
  std::vector<double> in;
  std::uint32_t now_ms;
  std::vector<double> out;
};

struct BlockCase {
  const char* name;
  BlockKind kind;
  std::vector<Cycle> cycles;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class RunaFunctionBlockRow : public ::testing::TestWithParam<BlockCase> {};

// One block and one set of cells last the whole row, so counts and timer starts carry from cycle
// to cycle. The size checks stop a row that does not fit the layout.
TEST_P(RunaFunctionBlockRow, FollowsItsTableRowCycleByCycle) {
  const BlockCase& c = GetParam();
  const BlockLayout& layout = block_layout(c.kind);
  Cells cells;
  FunctionBlock block = make_function_block(c.kind, cells);
  for (std::size_t n = 0; n < c.cycles.size(); ++n) {
    SCOPED_TRACE("cycle " + std::to_string(n));
    const Cycle& cycle = c.cycles[n];
    ASSERT_EQ(cycle.in.size(), layout.inputs.size());
    ASSERT_EQ(cycle.out.size(), layout.outputs.size());
    for (std::size_t i = 0; i < cycle.in.size(); ++i) cells.store({layout.inputs[i].type, block.in[i]}, cycle.in[i]);
    run_function_block(block, cells, cycle.now_ms);
    for (std::size_t i = 0; i < cycle.out.size(); ++i) {
      EXPECT_EQ(cells.read({layout.outputs[i].type, block.out[i]}), cycle.out[i]) << layout.outputs[i].name;
    }
  }
}

// Reading the rows: TP started at 1000 ms shows 20,000 at 1200. TON true from 1000 ms shows 99,900
// at 1999 and turns true at 2000. CTD loads 2 and counts past 0 to -1. CTUD with both its third
// and fourth inputs true gives 0, so reset wins over load.
const BlockCase kRows[] = {
    {"SR_SetDominant_HoldsQ1AsOne",
     BlockKind::kSR,
     {{{T, F}, 0, {1}},
      {{F, F}, 0, {1}},
      {{F, T}, 0, {0}},
      {{T, T}, 0, {1}},
      {{F, 1}, 0, {0}}}},  // a true R of 1 resets as well as -1
    {"RS_ResetDominant",
     BlockKind::kRS,
     {{{T, F}, 0, {1}}, {{F, F}, 0, {1}}, {{T, T}, 0, {0}}, {{T, F}, 0, {1}}, {{F, 1}, 0, {0}}}},
    {"TP_PulseOfPTWhateverIN",
     BlockKind::kTP,
     {{{T, kHalfSecond}, 1000, {T, 0}},
      {{T, kHalfSecond}, 1200, {T, 20'000}},
      {{F, kHalfSecond}, 1300, {T, 30'000}},  // a falling IN does not cut the pulse
      {{F, kHalfSecond}, 1500, {F, 0}},
      {{T, kHalfSecond}, 1600, {T, 0}},
      {{T, kHalfSecond}, 2200, {F, kHalfSecond}},
      {{F, kHalfSecond}, 2300, {F, 0}}}},
    {"TON_QAfterPTOfTrueIN",
     BlockKind::kTON,
     {{{F, kOneSecond}, 0, {F, 0}},
      {{T, kOneSecond}, 1000, {F, 0}},
      {{T, kOneSecond}, 1999, {F, 99'900}},
      {{T, kOneSecond}, 2000, {T, kOneSecond}},
      {{T, kOneSecond}, 9000, {T, kOneSecond}},
      {{F, kOneSecond}, 9001, {F, 0}},
      {{T, kOneSecond}, 9002, {F, 0}}}},
    {"TOF_QHeldForPTAfterINFalls",
     BlockKind::kTOF,
     {{{T, kHalfSecond}, 0, {T, 0}},
      {{F, kHalfSecond}, 100, {T, 0}},
      {{F, kHalfSecond}, 400, {T, 30'000}},
      {{T, kHalfSecond}, 450, {T, 0}},
      {{F, kHalfSecond}, 500, {T, 0}},
      {{F, kHalfSecond}, 1000, {F, kHalfSecond}},
      {{F, kHalfSecond}, 2000, {F, kHalfSecond}}}},
    {"CTU_CountsRisingEdgesResetWins",
     BlockKind::kCTU,
     {{{T, F, 2}, 0, {F, 1}},
      {{T, F, 2}, 0, {F, 1}},
      {{F, F, 2}, 0, {F, 1}},
      {{T, F, 2}, 0, {T, 2}},
      {{F, T, 2}, 0, {F, 0}},
      {{T, T, 2}, 0, {F, 0}}}},
    {"CTD_LoadsPVAndCountsDown",
     BlockKind::kCTD,
     {{{F, T, 2}, 0, {F, 2}},
      {{T, F, 2}, 0, {F, 1}},
      {{F, F, 2}, 0, {F, 1}},
      {{T, F, 2}, 0, {T, 0}},
      {{F, F, 2}, 0, {T, 0}},
      {{T, F, 2}, 0, {T, -1}}}},
    {"CTUD_UpDownResetBeforeLoad",
     BlockKind::kCTUD,
     {{{F, F, F, F, 2}, 0, {F, T, 0}},
      {{T, F, F, F, 2}, 0, {F, F, 1}},
      {{F, F, F, F, 2}, 0, {F, F, 1}},
      {{T, F, F, F, 2}, 0, {T, F, 2}},
      {{F, T, F, F, 2}, 0, {F, F, 1}},
      {{F, F, F, T, 2}, 0, {T, F, 2}},
      {{F, F, T, T, 2}, 0, {F, T, 0}}}},
    {"F_TRIG_OnFallingCLK", BlockKind::kFTrig, {{{T}, 0, {F}}, {{T}, 0, {F}}, {{F}, 0, {T}}, {{F}, 0, {F}}}},
    {"R_TRIG_OnRisingCLK",
     BlockKind::kRTrig,
     {{{F}, 0, {F}}, {{T}, 0, {T}}, {{T}, 0, {F}}, {{F}, 0, {F}}, {{T}, 0, {T}}}},
};

// gtest names each instance after the row's name, which therefore must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryBlock, RunaFunctionBlockRow, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Drives one block pin by pin, for the edge cases below.
class OneBlock {
 public:
  // cells_ is declared before layout_ and block_, so it already exists when make_function_block
  // allocates the block's cells into it.
  explicit OneBlock(BlockKind kind) : layout_(block_layout(kind)), block_(make_function_block(kind, cells_)) {}

  // Pins are indexed in layout order, and each pin's cell is addressed with the type its layout
  // gives.
  void set(int pin, double value) { cells_.store({layout_.inputs[pin].type, block_.in[pin]}, value); }
  double out(int pin) const { return cells_.read({layout_.outputs[pin].type, block_.out[pin]}); }
  // Writes an output cell directly, so a counter can start at a limit without counting up to it.
  void preset_out(int pin, double value) { cells_.store({layout_.outputs[pin].type, block_.out[pin]}, value); }
  void cycle(std::uint32_t now_ms = 0) { run_function_block(block_, cells_, now_ms); }

 private:
  Cells cells_;
  const BlockLayout& layout_;
  FunctionBlock block_;
};

// PV is 3. Each rise of pin 0 adds one to CV (out 1), and Q (out 0) turns true on the third rise.
// One cycle with pin 1 true clears both.
TEST(RunaCounters, CtuReachesPVOnTheThirdRisingEdgeAndResetsAtOnce) {
  OneBlock ctu(BlockKind::kCTU);
  ctu.set(2, 3);
  for (int edge = 1; edge <= 3; ++edge) {
    ctu.set(0, T);
    ctu.cycle();
    EXPECT_EQ(ctu.out(1), edge);
    EXPECT_EQ(ctu.out(0), edge == 3 ? T : F);
    ctu.set(0, F);
    ctu.cycle();
  }
  ctu.set(1, T);
  ctu.cycle();
  EXPECT_EQ(ctu.out(1), 0);
  EXPECT_EQ(ctu.out(0), F);
}

// CTU starting at 32767 and CTD starting at -32768 each get a rising edge and stay where they are.
TEST(RunaCounters, CountsStopAtTheLimitsOfINT) {
  OneBlock ctu(BlockKind::kCTU);
  ctu.preset_out(1, 32767);
  ctu.set(0, T);
  ctu.cycle();
  EXPECT_EQ(ctu.out(1), 32767);

  OneBlock ctd(BlockKind::kCTD);
  ctd.preset_out(1, -32768);
  ctd.set(0, T);
  ctd.cycle();
  EXPECT_EQ(ctd.out(1), -32768);
}

// PV is 10. A first rise of pin 0 makes CV 1, then pins 0 and 1 rise in the same cycle and CV
// stays at 1.
TEST(RunaCounters, CtudLeavesCVWhenCUAndCDRiseTogether) {
  OneBlock ctud(BlockKind::kCTUD);
  ctud.set(4, 10);
  ctud.set(0, T);
  ctud.cycle();
  ASSERT_EQ(ctud.out(2), 1);
  ctud.set(0, F);
  ctud.cycle();
  ctud.set(0, T);
  ctud.set(1, T);
  ctud.cycle();
  EXPECT_EQ(ctud.out(2), 1);
}

// Rises at the second, seventh and ninth cycles give true only there; a level held true gives
// false after its first cycle.
TEST(RunaTriggers, RTrigIsTrueForExactlyOneCyclePerRisingEdge) {
  OneBlock trigger(BlockKind::kRTrig);
  const double clk[] = {F, T, T, T, F, F, T, F, T, T};
  std::vector<double> q;
  for (double level : clk) {
    trigger.set(0, level);
    trigger.cycle();
    q.push_back(trigger.out(0));
  }
  EXPECT_EQ(q, (std::vector<double>{F, T, F, F, F, F, T, F, T, F}));
}

// Started 500 ms before midnight, 999 ms have passed at 499, which is 99,900 ticks with Q still
// false. The full second is reached at 500.
TEST(RunaTimers, TonCountsAcrossMidnight) {
  OneBlock ton(BlockKind::kTON);
  ton.set(1, kOneSecond);
  ton.set(0, T);
  ton.cycle(kMsPerDay - 500);
  ton.cycle(499);
  EXPECT_EQ(ton.out(0), F);
  EXPECT_EQ(ton.out(1), 99'900);
  ton.cycle(500);
  EXPECT_EQ(ton.out(0), T);
}

// Elapsed time wraps at kMsPerDay, so going from kMsPerDay - 1000 to 1000 is 2000 ms.
TEST(RunaTimers, ElapsedTimeRollsOverAtMidnight) {
  EXPECT_EQ(elapsed_ms(1000, 1000), 0u);
  EXPECT_EQ(elapsed_ms(1000, 2500), 1500u);
  EXPECT_EQ(elapsed_ms(kMsPerDay - 1, 0), 1u);
  EXPECT_EQ(elapsed_ms(kMsPerDay - 1000, 1000), 2000u);
}

// PT is 1 s from 0 ms. Had the edge at 600 ms restarted the pulse, Q would still be true at 1000
// ms.
TEST(RunaTimers, TpIgnoresARisingEdgeWhileItRuns) {
  OneBlock tp(BlockKind::kTP);
  tp.set(1, kOneSecond);
  tp.set(0, T);
  tp.cycle(0);
  tp.set(0, F);
  tp.cycle(300);
  tp.set(0, T);
  tp.cycle(600);  // a new edge inside the pulse does not restart it
  tp.cycle(1000);
  EXPECT_EQ(tp.out(0), F);
}

}  // namespace
}  // namespace zelta::runa
