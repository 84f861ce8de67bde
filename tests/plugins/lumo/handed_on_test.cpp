// SPDX-License-Identifier: Apache-2.0
// Both engines hand the results of the two functions before a function on in
// registers: a long chain of functions, each reading the one and the two
// before it (on either pin, past the engines' runs of 64 operations), must
// give at every step what the functions give one after another.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/builtin.h"
#include "core/scheme_builder.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/runa/simulation.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

// Codes both engines compute alike on numbers: ADD, MUL, MAX, MIN, SUB, GT,
// EQ, LT, SEL.
constexpr std::uint16_t kCodes[] = {1, 2, 6, 7, 8, 14, 12, 16, 37};
constexpr int kBlocks = 150;
constexpr const char* kScheme = "chain.y7";

std::uint16_t code_at(int k) { return kCodes[static_cast<std::size_t>(k * 5) % std::size(kCodes)]; }

// Block k reads block k-1 and k-2, the one first on even blocks, the other
// on odd ones; SEL reads the first again as its third pin.
std::vector<int> pin_order(int k, std::uint16_t code) {
  std::vector<int> order = k % 2 == 0 ? std::vector<int>{1, 2} : std::vector<int>{2, 1};
  if (code == 37) order.push_back(order[0]);
  return order;
}

void save_chain() {
  SchemeBuilder s("chain");
  std::vector<SourceRef> values = {s.input("In0", "LREAL", 0, 0), s.input("In1", "LREAL", 0, 2)};
  for (int k = 0; k < kBlocks; ++k) {
    const std::uint16_t code = code_at(k);
    std::vector<SourceRef> pins;
    for (const int back : pin_order(k, code)) pins.push_back(values[values.size() - static_cast<std::size_t>(back)]);
    const int block = s.block(find_builtin(code)->name, "B" + std::to_string(k), 1 + k, (k % 8) * 8, pins);
    values.push_back(block_output(block));
  }
  s.output("Out", "LREAL", 250, 0, values.back());
  ASSERT_EQ(s.save(kScheme), 0);
}

double expected(double in0, double in1) {
  std::vector<double> values = {in0, in1};
  for (int k = 0; k < kBlocks; ++k) {
    const std::uint16_t code = code_at(k);
    std::vector<double> x;
    for (const int back : pin_order(k, code)) x.push_back(values[values.size() - static_cast<std::size_t>(back)]);
    double result = 0;
    EXPECT_TRUE(evaluate_builtin(code, x, result));
    values.push_back(result);
  }
  return values.back();
}

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(HandedOn, AChainOfFunctionsGivesWhatItsFunctionsGiveInTurn) {
  testing_support::TempDir dir;
  save_chain();
  lumo::SimScheme sim;
  ASSERT_EQ(lumo::build_sim_scheme(sim, kScheme), 0);
  runa::Simulation simulation;
  ASSERT_EQ(runa::load(simulation, kScheme), 0);
  const double inputs[][2] = {{1, -1}, {0.5, 2}, {-3, -3}, {7, 0}, {0, 0.25}};
  for (const auto& [in0, in1] : inputs) {
    sim.inputs = {in0, in1};
    lumo::evaluate(sim);
    simulation.cells.store(*simulation.program.inputs[0], in0);
    simulation.cells.store(*simulation.program.inputs[1], in1);
    runa::step(simulation, 0);
    const double want = expected(in0, in1);
    EXPECT_TRUE(same(sim.outputs[0], want)) << in0 << " " << in1 << ": lumo " << sim.outputs[0] << ", " << want;
    const double runa_out = simulation.cells.read(*simulation.program.outputs[0]);
    EXPECT_TRUE(same(runa_out, want)) << in0 << " " << in1 << ": runa " << runa_out << ", " << want;
  }
}

}  // namespace
}  // namespace zelta
