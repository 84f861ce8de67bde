// Steps per second of lumo on the bench scheme, through the plug-in
// interface as a host calls it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "bench/engines/bench_scheme.h"
#include "plugins/shp/shp_host.h"

namespace {

// Each iteration times one lumo.step(); any setup failure skips the run, and the unbind and folder
// removal after the branches run on every path.
void LumoStep(benchmark::State& state) {
  // The process id in the folder name keeps runs started at the same time from writing the same
  // scheme file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelta-bench-lumo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench250.y7").string();

  shp::Plugin lumo;
  if (zelta::bench::save_bench_scheme(path) != 0) {
    state.SkipWithError("the bench scheme cannot be written");
  } else if (shp::bind_plugin(lumo, LUMO_PLUGIN) != shp::kBound) {
    state.SkipWithError("lumo.so cannot be bound");
  } else if (lumo.start("") != 0 || lumo.load_shema(path.c_str()) != 0) {
    state.SkipWithError("lumo does not load the bench scheme");
  } else {
    const std::vector<std::string> inputs = zelta::bench::bench_input_texts();
    // Input i is set from entry i of the bench texts, so their order is the plug-in's input order.
    for (std::size_t i = 0; i < inputs.size(); ++i) lumo.set_input(static_cast<int>(i), inputs[i].c_str());
    for (auto _ : state) {
      if (lumo.step() != 0) {
        state.SkipWithError("a step failed");
        break;
      }
    }
    // The value is read once after the timed loop, so the read costs no time.
    benchmark::DoNotOptimize(lumo.get_value("X24"));
    // With one item per iteration, the items rate is steps per second.
    state.SetItemsProcessed(state.iterations());  // items: steps
    state.counters["blocks"] = zelta::bench::kBenchCells * zelta::bench::kBlocksPerCell;
    // stop is only reached on this branch, where start succeeded.
    lumo.stop();
  }
  shp::unbind_plugin(lumo);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(LumoStep);
