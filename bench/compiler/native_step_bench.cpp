// Steps per second of the engines' bench scheme compiled by y7comp and built
// with the reference run-time at -O2, beside the lumo and runa plug-ins on the
// same scheme in the same run. The compiled form reads shared results through
// temps (see shared_outputs.h); the plug-ins run both that form and the
// original. Compiled without -O, every read of a shared result computes it
// anew; with -O each function is computed once per step, the work the
// simulators do: each plug-in case reports vs_locals, its CPU time per step
// over that of the -O code, measured beside it in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "bench/compiler/native_locals_step.h"
#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "bench250.hpp"  // written at build time by y7comp
#include "core/y7_file.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/shp/shp_host.h"

namespace {

using namespace zelta;

// The bench inputs as numbers: In0..In7, then Enable.
std::vector<double> input_values() {
  std::vector<double> values;
  for (const std::string& text : bench::bench_input_texts()) values.push_back(text == "TRUE" ? -1.0 : std::stod(text));
  return values;
}

void set_inputs(BENCH250& scheme, const std::vector<double>& v) {
  SH_LREAL* in[] = {&scheme.in0, &scheme.in1, &scheme.in2, &scheme.in3,
                    &scheme.in4, &scheme.in5, &scheme.in6, &scheme.in7};
  for (std::size_t i = 0; i < 8; ++i) *in[i] = v[i];
  scheme.enable = v[8];
}

// A folder holding the two forms of the scheme, removed at the end.
class SchemeFolder {
 public:
  SchemeFolder() : path_(std::filesystem::temp_directory_path() / ("zelta-bench-native-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    Scheme compiled_form = bench::with_shared_outputs_through_temps(bench::bench_scheme());
    ok_ = bench::save_bench_scheme(original()) == 0 && save_scheme(compiled_form, compiled()) == 0;
  }
  ~SchemeFolder() { std::filesystem::remove_all(path_); }

  bool ok() const { return ok_; }
  std::string original() const { return (path_ / "bench250.y7").string(); }
  std::string compiled() const { return (path_ / "compiled_form.y7").string(); }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

// The compiled code and lumo give the same outputs, step for step, on the
// compiled form: the benchmark compares the same work.
bool same_as_lumo(const std::string& compiled_form) {
  lumo::SimScheme sim;
  if (lumo::build_sim_scheme(sim, compiled_form) != 0) return false;
  BENCH250 native;
  const std::vector<double> inputs = input_values();
  set_inputs(native, inputs);
  std::copy(inputs.begin(), inputs.end(), sim.inputs.begin());
  for (int step = 0; step < 200; ++step) {
    native.step();
    lumo::evaluate(sim);
    // X24 depends on every cell before it.
    const double native_out[] = {native.x0, native.x12, native.x24, native.flag};
    const double engine_out[] = {sim.outputs[0], sim.outputs[12], sim.outputs[24], sim.outputs[25]};
    if (std::memcmp(native_out, engine_out, sizeof native_out) != 0) return false;
  }
  return true;
}

// The -O code gives the same outputs too.
bool locals_same_as_lumo(const std::string& compiled_form) {
  lumo::SimScheme sim;
  if (lumo::build_sim_scheme(sim, compiled_form) != 0) return false;
  bench::LocalsStep native;
  const std::vector<double> inputs = input_values();
  native.set_inputs(inputs);
  std::copy(inputs.begin(), inputs.end(), sim.inputs.begin());
  for (int step = 0; step < 200; ++step) {
    native.step();
    lumo::evaluate(sim);
    const std::vector<double> engine_out = {sim.outputs[0], sim.outputs[12], sim.outputs[24], sim.outputs[25]};
    const std::vector<double> native_out = native.watched_outputs();
    if (std::memcmp(native_out.data(), engine_out.data(), sizeof(double) * 4) != 0) return false;
  }
  return true;
}

double thread_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU time per step of the -O code: the median of several runs, so that a
// busy machine disturbs it as little as it disturbs the case beside it.
double locals_ns_per_step() {
  constexpr int kRuns = 9;
  constexpr int kSteps = 20000;
  bench::LocalsStep native;
  native.set_inputs(input_values());
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const double start = thread_cpu_ns();
    for (int step = 0; step < kSteps; ++step) benchmark::DoNotOptimize(native.step());
    runs.push_back((thread_cpu_ns() - start) / kSteps);
  }
  std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
  return runs[kRuns / 2];
}

void NativeStepLocals(benchmark::State& state) {
  SchemeFolder folder;
  if (!folder.ok() || !locals_same_as_lumo(folder.compiled())) {
    state.SkipWithError("the -O code and lumo disagree");
    return;
  }
  bench::LocalsStep scheme;
  scheme.set_inputs(input_values());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scheme.step());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NativeStepLocals);

void NativeStep(benchmark::State& state) {
  SchemeFolder folder;
  if (!folder.ok() || !same_as_lumo(folder.compiled())) {
    state.SkipWithError("the compiled scheme and lumo disagree");
    return;
  }
  BENCH250 scheme;
  set_inputs(scheme, input_values());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scheme.step());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(static_cast<double>(scheme.x24));
  state.SetItemsProcessed(state.iterations());  // items: steps
}
BENCHMARK(NativeStep);

// A plug-in through its exports, as a host steps it.
void plugin_steps(benchmark::State& state, const char* library, bool compiled_form) {
  SchemeFolder folder;
  shp::Plugin plugin;
  if (!folder.ok()) {
    state.SkipWithError("the bench scheme cannot be written");
  } else if (shp::bind_plugin(plugin, library) != shp::kBound) {
    state.SkipWithError("the plug-in cannot be bound");
  } else if (plugin.start("") != 0 ||
             plugin.load_shema((compiled_form ? folder.compiled() : folder.original()).c_str()) != 0) {
    state.SkipWithError("the plug-in does not load the bench scheme");
  } else {
    const std::vector<std::string> inputs = bench::bench_input_texts();
    for (std::size_t i = 0; i < inputs.size(); ++i) plugin.set_input(static_cast<int>(i), inputs[i].c_str());
    const double locals_before = locals_ns_per_step();
    const double start = thread_cpu_ns();
    for (auto _ : state) {
      if (plugin.step() != 0) {
        state.SkipWithError("a step failed");
        break;
      }
    }
    const double plugin_ns = (thread_cpu_ns() - start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double locals_ns = (locals_before + locals_ns_per_step()) / 2;
    state.counters["vs_locals"] = plugin_ns / locals_ns;
    state.SetItemsProcessed(state.iterations());
    plugin.stop();
  }
  shp::unbind_plugin(plugin);
}

BENCHMARK_CAPTURE(plugin_steps, LumoCompiledForm, LUMO_PLUGIN, true);
BENCHMARK_CAPTURE(plugin_steps, LumoOriginal, LUMO_PLUGIN, false);
BENCHMARK_CAPTURE(plugin_steps, RunaCompiledForm, RUNA_PLUGIN, true);
BENCHMARK_CAPTURE(plugin_steps, RunaOriginal, RUNA_PLUGIN, false);

}  // namespace
