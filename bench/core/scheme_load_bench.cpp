// SPDX-License-Identifier: Apache-2.0
// Loading the largest scheme a user can save: 253 blocks and about 600 links,
// stored out of order so that ordering the links takes many exchanges.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <random>

#include "core/link_table.h"
#include "core/scheme_builder.h"
#include "core/y7_file.h"

namespace {

using namespace zelta;

constexpr int kBlocks = kMaxBlocks;
constexpr int kInputs = 16;
constexpr int kOutputs = 50;

// The scheme with its blocks stored in `order` (order[k] is the logical block
// stored at position k). Logically, block i sits in column 1 + i and reads
// inputs or blocks before it, so no link is a feedback link.
Scheme scheme_in_order(const std::vector<int>& order) {
  std::vector<int> stored_at(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) stored_at[static_cast<std::size_t>(order[k])] = static_cast<int>(k);

  std::mt19937 random(7);
  SchemeBuilder b("Big");
  std::vector<SourceRef> inputs;
  for (int i = 0; i < kInputs; ++i) inputs.push_back(b.input("In" + std::to_string(i), "INT", 0, i));
  auto pick_source = [&](int logical) {
    std::uniform_int_distribution<int> any(0, logical + kInputs - 1);
    const int choice = any(random);
    return choice < kInputs ? inputs[static_cast<std::size_t>(choice)]
                            : block_output(stored_at[static_cast<std::size_t>(choice - kInputs)]);
  };
  std::vector<std::vector<SourceRef>> pins(kBlocks);
  for (int logical = 0; logical < kBlocks; ++logical) {
    const int count = logical % 6 == 0 ? 3 : 2;
    for (int p = 0; p < count; ++p) pins[static_cast<std::size_t>(logical)].push_back(pick_source(logical));
  }
  for (int k = 0; k < kBlocks; ++k) {
    const int logical = order[static_cast<std::size_t>(k)];
    const auto& block_pins = pins[static_cast<std::size_t>(logical)];
    b.block(block_pins.size() == 3 ? "ADD" : "MUL", "B" + std::to_string(logical), 1 + logical, logical % 200,
            block_pins);
  }
  for (int o = 0; o < kOutputs; ++o) {
    b.output("Out" + std::to_string(o), "INT", 255, o,
             block_output(stored_at[static_cast<std::size_t>(kBlocks - 1 - o)]));
  }
  return b.scheme();
}

bool settles(const std::vector<int>& order) {
  Scheme s = scheme_in_order(order);
  build_link_table(s);
  return count_links(s);
}

// Starting from the logical order, swaps random neighbours, keeping the most
// disorder the ordering still settles for.
std::vector<int> worst_settling_order() {
  std::vector<int> order(kBlocks);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> position(0, kBlocks - 2);
  for (int step = 0; step < 4000; ++step) {
    std::vector<int> next = order;
    for (int i = 0; i < 20; ++i) {
      const auto p = static_cast<std::size_t>(position(random));
      std::swap(next[p], next[p + 1]);
    }
    if (!settles(next)) break;
    order = std::move(next);
  }
  return order;
}

void LoadLargestScheme(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelta-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "big.y7").string();
  Scheme scheme = scheme_in_order(worst_settling_order());
  save_scheme(scheme, path);

  std::size_t links = 0;
  for (auto _ : state) {
    Scheme loaded = construct(path);
    if (!loaded.ok()) {
      state.SkipWithError("the bench scheme does not load");
      break;
    }
    links = loaded.links.size();
    benchmark::DoNotOptimize(loaded.links.data());
  }
  state.counters["links"] = static_cast<double>(links);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(LoadLargestScheme)->Unit(benchmark::kMillisecond);
