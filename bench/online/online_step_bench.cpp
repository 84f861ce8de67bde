// SPDX-License-Identifier: Apache-2.0
// One step of the online plug-in as the editor makes it: the values of all 64
// items of the controller's program fetched from a real y7ctl on loopback (5
// ms cycles), then every item's text read as the sheet shows it. p50_us and
// p99_us are over every step of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "plugins/shp/shp_host.h"
#include "tests/core/temp_dir.h"
#include "tests/plugins/online/running_controller.h"

namespace {

using namespace zelta;

constexpr int kPairs = 32;

// 32 inputs of the four value types, each driving an output of its type:
// 64 items, names of 8 to 9 characters.
SchemeBuilder sixty_four_items() {
  static const char* const kTypes[] = {"BOOL", "INT", "LREAL", "TIME"};
  SchemeBuilder s("items64");
  for (int i = 0; i < kPairs; ++i) {
    const std::string type = kTypes[i % 4];
    const SourceRef in = s.input("Input_" + std::to_string(i), type, 0, i);
    s.output("Output_" + std::to_string(i), type, 10, i, in);
  }
  return s;
}

double percentile(std::vector<double>& samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

void BM_OnlineStep64Items(benchmark::State& state) {
  testing_support::TempDir dir;
  online::testing::RunningController controller(ZELTA_BIN_DIR, sixty_four_items(), "items64.y7");
  shp::Plugin plugin;
  if (controller.port() == 0 || shp::bind_plugin(plugin, ZELTA_BIN_DIR "/online.so") != shp::kBound ||
      plugin.start(controller.address().c_str()) != shp::kOk) {
    state.SkipWithError("no controller or no plug-in");
    return;
  }
  // The controller may still be loading its program.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (plugin.load_shema("plc/items64.y7") != shp::kOk && std::chrono::steady_clock::now() < until) {}
  if (plugin.func() != shp::kOk || plugin.get_step() <= 0) {
    state.SkipWithError(shp::plugin_message(plugin).c_str());
    return;
  }
  std::vector<double> steps_us;
  char text[shp::kValueBufferSize];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (plugin.step() != shp::kOk) {
      state.SkipWithError(shp::plugin_message(plugin).c_str());
      break;
    }
    for (int i = 0; i < kPairs; ++i) {
      plugin.get_input(i, text);
      plugin.get_output(i, text);
    }
    benchmark::DoNotOptimize(text);
    steps_us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  plugin.stop();
  shp::unbind_plugin(plugin);
  if (steps_us.empty()) return;
  state.counters["p50_us"] = percentile(steps_us, 0.50);
  state.counters["p99_us"] = percentile(steps_us, 0.99);
  state.counters["max_us"] = steps_us.back();
}
BENCHMARK(BM_OnlineStep64Items)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
