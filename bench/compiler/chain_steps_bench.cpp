// SPDX-License-Identifier: Apache-2.0
// Every built-in function, one at a time and in random mixes: each chain
// case (chain_cases.h) compiled by y7comp -O and built with the reference
// run-time at -O2, stepped beside the lumo and runa plug-ins on the same
// scheme file, in turns, so that a busy machine slows all three alike. Each
// case is one row: native_ns (CPU time per step of the compiled code), lumo_x
// and runa_x (each plug-in's time per step over native_ns); each the best of
// several rounds. Run them alone, as a table:
//   compiler_native_bench --benchmark_filter=Chain/ --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "bench/compiler/chain_cases.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/shp/shp_host.h"
#include "sh_plc.h"

namespace {

using namespace zelta;

class NativeChain {
 public:
  virtual ~NativeChain() = default;
  virtual void set_inputs(double in0, double in1) = 0;
  virtual int step() = 0;
  virtual double out() const = 0;
};

template <class Scheme>
class Native final : public NativeChain {
 public:
  void set_inputs(double in0, double in1) override {
    scheme_.in0 = in0;
    scheme_.in1 = in1;
  }
  int step() override { return scheme_.step(); }
  double out() const override { return scheme_.out; }

 private:
  Scheme scheme_;
};

using NativeMaker = std::unique_ptr<NativeChain> (*)();

template <class Scheme>
std::unique_ptr<NativeChain> make_native() {
  return std::make_unique<Native<Scheme>>();
}

#include "chain_table.inc"  // written at build time: kNativeChains, in the order of chain_cases()

constexpr std::uint16_t kClock = 38;
constexpr int kRounds = 15;
constexpr int kStepsPerRound = 2000;

double input_value(const std::string& text) { return text == "TRUE" ? -1.0 : text == "FALSE" ? 0.0 : std::stod(text); }

double thread_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU time per step of `steps` steps.
template <typename Step>
double ns_per_step(Step step) {
  const double start = thread_cpu_ns();
  for (int i = 0; i < kStepsPerRound; ++i) step();
  return (thread_cpu_ns() - start) / kStepsPerRound;
}

bool same_value(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// The compiled code and lumo give the same output over a few steps: both
// measure the same work. CLOCK reads each one's own clock.
bool same_as_lumo(NativeChain& native, const bench::ChainCase& c, const std::string& file) {
  if (c.code == kClock) return true;
  lumo::SimScheme sim;
  if (lumo::build_sim_scheme(sim, file) != 0) return false;
  const std::vector<std::string> inputs = bench::chain_input_texts(c);
  for (std::size_t i = 0; i < inputs.size(); ++i) sim.inputs[i] = input_value(inputs[i]);
  for (int step = 0; step < 3; ++step) {
    native.step();
    lumo::evaluate(sim);
    if (!same_value(native.out(), sim.outputs[0])) return false;
  }
  return true;
}

// A plug-in loaded with the case's scheme and inputs; unbound at the end.
class LoadedPlugin {
 public:
  LoadedPlugin(const char* library, const std::string& file, const std::vector<std::string>& inputs) {
    ok_ = shp::bind_plugin(plugin_, library) == shp::kBound && plugin_.start("") == 0 &&
          plugin_.load_shema(file.c_str()) == 0;
    for (std::size_t i = 0; ok_ && i < inputs.size(); ++i) {
      ok_ = plugin_.set_input(static_cast<int>(i), inputs[i].c_str()) == 0;
    }
  }
  ~LoadedPlugin() {
    if (ok_) plugin_.stop();
    shp::unbind_plugin(plugin_);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  bool ok() const { return ok_; }
  int step() { return plugin_.step(); }
  void set_inputs(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) plugin_.set_input(static_cast<int>(i), texts[i].c_str());
  }

 private:
  shp::Plugin plugin_;
  bool ok_ = false;
};

void chain_steps(benchmark::State& state, const bench::ChainCase& c, NativeMaker make) {
  const std::string file = std::string(CHAIN_DIR) + "/" + c.scheme + ".y7";
  const std::vector<std::string> inputs = bench::chain_input_texts(c);
  const std::unique_ptr<NativeChain> native = make();
  native->set_inputs(input_value(inputs[0]), input_value(inputs[1]));
  LoadedPlugin lumo(LUMO_PLUGIN, file, inputs), runa(RUNA_PLUGIN, file, inputs);
  if (!same_as_lumo(*native, c, file)) {
    state.SkipWithError("the -O code and lumo disagree");
    return;
  }
  if (!lumo.ok() || !runa.ok()) {
    state.SkipWithError("a plug-in does not load the chain");
    return;
  }
  double native_ns = 1e300, lumo_ns = 1e300, runa_ns = 1e300;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      native_ns = std::min(native_ns, ns_per_step([&] { benchmark::DoNotOptimize(native->step()); }));
      lumo_ns = std::min(lumo_ns, ns_per_step([&] { benchmark::DoNotOptimize(lumo.step()); }));
      runa_ns = std::min(runa_ns, ns_per_step([&] { benchmark::DoNotOptimize(runa.step()); }));
    }
  }
  state.counters["native_ns"] = native_ns;
  state.counters["lumo_x"] = lumo_ns / native_ns;
  state.counters["runa_x"] = runa_ns / native_ns;
}

// The same on inputs that change every step, from a sequence of 64: what
// setting them costs (through each engine's own way in, a text for a
// plug-in) is measured alone in the same rounds and taken off.
void varying_chain_steps(benchmark::State& state, const bench::ChainCase& c, NativeMaker make) {
  const std::string file = std::string(CHAIN_DIR) + "/" + c.scheme + ".y7";
  const std::vector<std::vector<std::string>> texts = bench::varying_input_texts(c);
  std::vector<std::array<double, 2>> values;
  for (const std::vector<std::string>& pair : texts) values.push_back({input_value(pair[0]), input_value(pair[1])});
  const std::unique_ptr<NativeChain> native = make();
  LoadedPlugin lumo(LUMO_PLUGIN, file, texts[0]), runa(RUNA_PLUGIN, file, texts[0]);
  if (!lumo.ok() || !runa.ok()) {
    state.SkipWithError("a plug-in does not load the chain");
    return;
  }
  std::size_t at = 0;
  auto next = [&] { return at = (at + 1) % texts.size(); };
  // The best of the rounds for each measurement alone: the difference of the
  // two bests is steadier than the best of the differences.
  double native_set = 1e300, native_both = 1e300, lumo_set = 1e300, lumo_both = 1e300;
  double runa_set = 1e300, runa_both = 1e300;
  auto best = [](double& kept, double measured) { kept = std::min(kept, measured); };
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      best(native_set, ns_per_step([&] {
             native->set_inputs(values[next()][0], values[at][1]);
             benchmark::ClobberMemory();
           }));
      best(native_both, ns_per_step([&] {
             native->set_inputs(values[next()][0], values[at][1]);
             benchmark::DoNotOptimize(native->step());
           }));
      best(lumo_set, ns_per_step([&] { lumo.set_inputs(texts[next()]); }));
      best(lumo_both, ns_per_step([&] {
             lumo.set_inputs(texts[next()]);
             benchmark::DoNotOptimize(lumo.step());
           }));
      best(runa_set, ns_per_step([&] { runa.set_inputs(texts[next()]); }));
      best(runa_both, ns_per_step([&] {
             runa.set_inputs(texts[next()]);
             benchmark::DoNotOptimize(runa.step());
           }));
    }
  }
  const double native_ns = native_both - native_set, lumo_ns = lumo_both - lumo_set, runa_ns = runa_both - runa_set;
  state.counters["native_ns"] = native_ns;
  state.counters["lumo_x"] = lumo_ns / native_ns;
  state.counters["runa_x"] = runa_ns / native_ns;
}

const bool kRegistered = [] {
  const std::vector<bench::ChainCase> cases = bench::chain_cases();
  for (std::size_t i = 0; i < cases.size() && i < std::size(kNativeChains); ++i) {
    std::string name = "Chain/" + cases[i].label;
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), chain_steps, cases[i], kNativeChains[i])->Iterations(1);
  }
  for (std::size_t i = 0; i < cases.size() && i < std::size(kNativeChains); ++i) {
    if (!bench::chooses(cases[i])) continue;
    std::string name = "ChainVarying/" + cases[i].label;
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), varying_chain_steps, cases[i], kNativeChains[i])->Iterations(1);
  }
  return true;
}();

}  // namespace
