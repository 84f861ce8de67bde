// SPDX-License-Identifier: Apache-2.0
// Steps per second of each simulator plug-in on the bench scheme, through the
// plug-in interface as a host calls it, in one run so the figures compare;
// and the time a plug-in takes to load it from a crowded working folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

constexpr int kOtherFiles = 2000;

// Start, load and stop in a working folder of the bench scheme and 2000 other
// files: block types are looked up in the working folder, and each built-in
// type misses there before it is found in the catalogue.
void PluginLoadInCrowdedFolder(benchmark::State& state, const char* name, const char* plugin_file) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zelta-bench-crowded-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < kOtherFiles; ++i) std::ofstream(dir / ("Other" + std::to_string(i) + ".txt")) << i;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  shp::Plugin plugin;
  if (zelta::bench::save_bench_scheme("bench250.y7") != 0) {
    state.SkipWithError("the bench scheme cannot be written");
  } else if (shp::bind_plugin(plugin, plugin_file) != shp::kBound) {
    state.SkipWithError("the plug-in cannot be bound");
  } else {
    for (auto _ : state) {
      const bool loaded = plugin.start("") == 0 && plugin.load_shema("bench250.y7") == 0;
      plugin.stop();
      if (!loaded) {
        state.SkipWithError("the plug-in does not load the bench scheme");
        break;
      }
    }
    state.counters["files"] = kOtherFiles + 1;
  }
  shp::unbind_plugin(plugin);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(PluginStep, lumo, "lumo", LUMO_PLUGIN);
BENCHMARK_CAPTURE(PluginStep, runa, "runa", RUNA_PLUGIN);
BENCHMARK_CAPTURE(PluginLoadInCrowdedFolder, lumo, "lumo", LUMO_PLUGIN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginLoadInCrowdedFolder, runa, "runa", RUNA_PLUGIN)->Unit(benchmark::kMillisecond);
