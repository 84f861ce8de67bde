// SPDX-License-Identifier: Apache-2.0
// y7sim run as a user runs it: 100,000 steps of the engines' bench scheme (in
// the form y7comp compiles, 86 columns) with every row written out, to
// /dev/null. The time is the run's wall time; cpu_s is the CPU time y7sim
// used, which a busy machine disturbs less.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"

namespace {

using namespace zelta;

constexpr int kSteps = 100000;

double children_cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The -s settings that give the inputs the bench values (without them every
// value stays 0).
std::string input_settings() {
  const char* names[] = {"In0", "In1", "In2", "In3", "In4", "In5", "In6", "In7", "Enable"};
  const std::vector<std::string> texts = bench::bench_input_texts();
  std::string settings;
  for (std::size_t i = 0; i < texts.size(); ++i) settings += std::string(" -s ") + names[i] + "=" + texts[i];
  return settings;
}

void y7sim_run(benchmark::State& state, const char* plugin, bool with_inputs, bool compiled_form) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelta-bench-y7sim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Scheme scheme =
      compiled_form ? bench::with_shared_outputs_through_temps(bench::bench_scheme()) : bench::bench_scheme();
  if (save_scheme(scheme, (dir / "bench250.y7").string()) != 0) {
    state.SkipWithError("the bench scheme cannot be written");
    return;
  }
  const std::string command = "cd '" + dir.string() + "' && '" ZELTA_BIN_DIR "/y7sim' -p " + plugin + " -n " +
                              std::to_string(kSteps) + (with_inputs ? input_settings() : "") +
                              " bench250.y7 > /dev/null";
  double cpu = 0;
  for (auto _ : state) {
    const double before = children_cpu_seconds();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("y7sim failed");
      break;
    }
    cpu += children_cpu_seconds() - before;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(dir);
}

}  // namespace

// The engines' bench scheme as it is (35 columns), then in its compiled form
// (85 columns, its shared results through temps).
BENCHMARK_CAPTURE(y7sim_run, lumo, "lumo", true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(y7sim_run, runa, "runa", true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(y7sim_run, lumo_compiled_form_zero_inputs, "lumo", false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(y7sim_run, lumo_compiled_form, "lumo", true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(y7sim_run, runa_compiled_form, "runa", true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
