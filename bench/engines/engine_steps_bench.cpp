// Steps per second of each simulator plug-in on the bench scheme, through the
// plug-in interface as a host calls it, in one run so the figures compare.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/engines/bench_scheme.h"
#include "plugins/shp/shp_host.h"

namespace {

void PluginStep(benchmark::State& state, const char* name, const char* plugin_file) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelta-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench250.y7").string();

  shp::Plugin plugin;
  if (zelta::bench::save_bench_scheme(path) != 0) {
    state.SkipWithError("the bench scheme cannot be written");
  } else if (shp::bind_plugin(plugin, plugin_file) != shp::kBound) {
    state.SkipWithError("the plug-in cannot be bound");
  } else if (plugin.start("") != 0 || plugin.load_shema(path.c_str()) != 0) {
    state.SkipWithError("the plug-in does not load the bench scheme");
  } else {
    const std::vector<std::string> inputs = zelta::bench::bench_input_texts();
    for (std::size_t i = 0; i < inputs.size(); ++i) plugin.set_input(static_cast<int>(i), inputs[i].c_str());
    for (auto _ : state) {
      if (plugin.step() != 0) {
        state.SkipWithError("a step failed");
        break;
      }
    }
    benchmark::DoNotOptimize(plugin.get_value("X24"));
    state.SetItemsProcessed(state.iterations());  // items: steps
    state.counters["blocks"] = zelta::bench::kBenchCells * zelta::bench::kBlocksPerCell;
    plugin.stop();
  }
  shp::unbind_plugin(plugin);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(PluginStep, lumo, "lumo", LUMO_PLUGIN);
BENCHMARK_CAPTURE(PluginStep, runa, "runa", RUNA_PLUGIN);
