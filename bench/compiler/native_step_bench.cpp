// SPDX-License-Identifier: Apache-2.0
// CPU time per step of the engines' bench scheme compiled by y7comp -O and
// built with the reference run-time at -O2, beside the lumo and runa plug-ins
// on the same scheme in the same run: flat with 50, 100 and 250 blocks, and
// with its 25 cells as blocks of a nested scheme. Every form reads its shared
// results through temps (see shared_outputs.h), so the -O code computes each
// function once per step, the work the simulators do; each plug-in case
// reports vs_native, its CPU time per step over that of the -O code of its
// case, measured beside it. Compiled without -O (NativeStep250WithoutO),
// every read of a shared result computes it anew.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/compiler/native_step.h"
#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "bench250.hpp"  // written at build time by y7comp, without -O
#include "core/y7_file.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/shp/shp_host.h"

namespace {

using namespace zelta;

struct Case {
  const char* name;
  int cells;
  bool nested;
  std::unique_ptr<bench::NativeStep> (*make_native)();
};

constexpr Case kCases[] = {
    {"Flat50", 5, false, bench::make_native_flat50},
    {"Flat100", 10, false, bench::make_native_flat100},
    {"Flat250", 25, false, bench::make_native_flat250},
    {"Nested250", 25, true, bench::make_native_nested250},
};

// The bench inputs as numbers: In0..In7, then Enable.
std::vector<double> input_values() {
  std::vector<double> values;
  for (const std::string& text : bench::bench_input_texts()) values.push_back(text == "TRUE" ? -1.0 : std::stod(text));
  return values;
}

int save_compiled_form(const Scheme& scheme, const std::string& path) {
  Scheme compiled_form = bench::with_shared_outputs_through_temps(scheme);
  return save_scheme(compiled_form, path);
}

// A working folder holding a case's scheme as the native code was compiled
// from it (with the cell type's file for the nested case: block types are
// looked up in the working folder), removed at the end.
class SchemeFolder {
 public:
  explicit SchemeFolder(const Case& c)
      : path_(std::filesystem::temp_directory_path() /
              ("zelta-bench-native-" + std::string(c.name) + "-" + std::to_string(::getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
    ok_ = c.nested ? save_compiled_form(bench::bench_cell_scheme(), std::string(bench::kCellType) + ".y7") == 0 &&
                         save_compiled_form(bench::nested_bench_scheme(c.cells), file()) == 0
                   : save_compiled_form(bench::bench_scheme(c.cells), file()) == 0;
  }
  ~SchemeFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  SchemeFolder(const SchemeFolder&) = delete;
  SchemeFolder& operator=(const SchemeFolder&) = delete;

  bool ok() const { return ok_; }
  static std::string file() { return "scheme.y7"; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool ok_ = false;
};

// The native code and lumo give the same outputs, step for step, on the same
// scheme: the benchmarks compare the same work.
template <class Native>
bool same_as_lumo(Native& native, const Case& c) {
  lumo::SimScheme sim;
  if (lumo::build_sim_scheme(sim, SchemeFolder::file()) != 0) return false;
  const std::vector<double> inputs = input_values();
  native.set_inputs(inputs);
  std::copy(inputs.begin(), inputs.end(), sim.inputs.begin());
  const auto last = static_cast<std::size_t>(c.cells - 1);
  for (int step = 0; step < 200; ++step) {
    native.step();
    lumo::evaluate(sim);
    // The last cell's output depends on every cell before it.
    const std::vector<double> engine_out = {sim.outputs[0], sim.outputs[last], sim.outputs[last + 1]};
    const std::vector<double> native_out = native.watched_outputs();
    if (std::memcmp(native_out.data(), engine_out.data(), sizeof(double) * engine_out.size()) != 0) return false;
  }
  return true;
}

double thread_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU time per step of a case's native code: the median of several runs, so
// that a busy machine disturbs it as little as it disturbs the case beside it.
double native_ns_per_step(const Case& c) {
  constexpr int kRuns = 9;
  constexpr int kSteps = 20000;
  const std::unique_ptr<bench::NativeStep> native = c.make_native();
  native->set_inputs(input_values());
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const double start = thread_cpu_ns();
    for (int step = 0; step < kSteps; ++step) benchmark::DoNotOptimize(native->step());
    runs.push_back((thread_cpu_ns() - start) / kSteps);
  }
  std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
  return runs[kRuns / 2];
}

void native_steps(benchmark::State& state, const Case& c) {
  SchemeFolder folder(c);
  const std::unique_ptr<bench::NativeStep> native = c.make_native();
  if (!folder.ok() || !same_as_lumo(*native, c)) {
    state.SkipWithError("the -O code and lumo disagree");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(native->step());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // items: steps
  state.counters["blocks"] = c.cells * bench::kBlocksPerCell;
}

// A plug-in through its exports, as a host steps it, with its CPU time per
// step over that of the case's native code measured before and after it.
void plugin_steps(benchmark::State& state, const Case& c, const char* library) {
  SchemeFolder folder(c);
  shp::Plugin plugin;
  if (!folder.ok()) {
    state.SkipWithError("the bench scheme cannot be written");
  } else if (shp::bind_plugin(plugin, library) != shp::kBound) {
    state.SkipWithError("the plug-in cannot be bound");
  } else if (plugin.start("") != 0 || plugin.load_shema(SchemeFolder::file().c_str()) != 0) {
    state.SkipWithError("the plug-in does not load the bench scheme");
  } else {
    const std::vector<std::string> inputs = bench::bench_input_texts();
    for (std::size_t i = 0; i < inputs.size(); ++i) plugin.set_input(static_cast<int>(i), inputs[i].c_str());
    const double native_before = native_ns_per_step(c);
    const double start = thread_cpu_ns();
    for (auto _ : state) {
      if (plugin.step() != 0) {
        state.SkipWithError("a step failed");
        break;
      }
    }
    const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double plugin_ns = (thread_cpu_ns() - start) / steps;
    state.counters["vs_native"] = plugin_ns / ((native_before + native_ns_per_step(c)) / 2);
    state.SetItemsProcessed(state.iterations());
    plugin.stop();
  }
  shp::unbind_plugin(plugin);
}

// Each case's native code, then lumo and runa on the same scheme.
const bool kRegistered = [] {
  for (const Case& c : kCases) {
    const std::string name = c.name;
    benchmark::RegisterBenchmark(("Native/" + name).c_str(), native_steps, c);
    benchmark::RegisterBenchmark(("Lumo/" + name).c_str(), plugin_steps, c, LUMO_PLUGIN);
    benchmark::RegisterBenchmark(("Runa/" + name).c_str(), plugin_steps, c, RUNA_PLUGIN);
  }
  return true;
}();

// The 250-block scheme compiled without -O: a shared result read through no
// temp is computed anew at every read (1300 function calls a step).
void NativeStep250WithoutO(benchmark::State& state) {
  const Case& c = kCases[2];
  SchemeFolder folder(c);
  struct Adapter {
    BENCH250 scheme;
    void set_inputs(const std::vector<double>& v) {
      SH_LREAL* in[] = {&scheme.in0, &scheme.in1, &scheme.in2, &scheme.in3,
                        &scheme.in4, &scheme.in5, &scheme.in6, &scheme.in7};
      for (std::size_t i = 0; i < 8; ++i) *in[i] = v[i];
      scheme.enable = v[8];
    }
    int step() { return scheme.step(); }
    std::vector<double> watched_outputs() const { return {scheme.x0, scheme.x24, scheme.flag}; }
  } native;
  if (!folder.ok() || !same_as_lumo(native, c)) {
    state.SkipWithError("the compiled scheme and lumo disagree");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(native.step());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NativeStep250WithoutO);

}  // namespace
