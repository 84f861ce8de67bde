// SPDX-License-Identifier: Apache-2.0
// y7comp and y7make on a project of 100 schemes: wall time of a whole project
// build through y7make (a shell and a y7comp process per scheme), of the same
// y7comp runs started directly, and of the compiler's own work in-process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/driver.h"
#include "core/scheme_builder.h"
#include "tests/core/temp_dir.h"

namespace {

using namespace zelta;

constexpr int kSchemes = 100;

std::string scheme_name(int i) { return "unit" + std::to_string(i); }

// A scheme of about twenty blocks: arithmetic, comparisons, logic and a
// selector over three inputs, a temp that carries a state from step to step,
// and from the second scheme on a block of the scheme before it.
void save_project_scheme(int i) {
  SchemeBuilder s(scheme_name(i));
  const SourceRef a = s.input("A", "LREAL", 0, 2);
  const SourceRef b = s.input("B", "LREAL", 0, 4);
  const SourceRef on = s.input("On", "BOOL", 0, 6);
  const SourceRef gain = s.constant("LREAL", std::to_string(i % 7 + 1) + ".5", 0, 8);
  const SourceRef limit = s.constant("LREAL", "100.0", 0, 10);
  int x = 10;
  SourceRef value = block_output(s.block("ADD", "Sum", x, 2, {a, b}));
  const int hold = s.block("SEL", "Hold", 200, 2, {on, unconnected(), unconnected()});
  const SourceRef state = s.temp("State", "LREAL", block_output(hold));
  for (int k = 0; k < 6; ++k) {
    x += 10;
    value =
        block_output(s.block(k % 2 ? "MUL" : "ADD", "Calc" + std::to_string(k), x, 2, {value, k % 3 ? gain : state}));
    value = block_output(s.block("MIN", "Clamp" + std::to_string(k), x + 5, 2, {value, limit}));
  }
  const SourceRef high = block_output(s.block("GT", "High", x + 10, 4, {value, b}));
  const SourceRef low = block_output(s.block("LT", "Low", x + 10, 6, {value, a}));
  const SourceRef alarm = block_output(s.block("OR", "Alarm", x + 20, 4, {high, low, inverted(on)}));
  s.connect(hold, 1, state);
  s.connect(hold, 2, value);
  if (i > 0) {
    const int inner = s.block(scheme_name(i - 1), "Inner", x + 20, 8, {state, b, on});
    s.output("Nested", "LREAL", 250, 8, block_output(inner));
  }
  s.output("Value", "LREAL", 250, 2, state);
  s.output("Alarm", "BOOL", 250, 4, alarm);
  s.save(scheme_name(i) + ".y7");
}

// A fresh working folder with the project's schemes and its PROJECT.B.
class ProjectFolder {
 public:
  ProjectFolder() {
    std::ofstream project("PROJECT.B");
    project << "# " << kSchemes << " schemes\n[file]\n";
    for (int i = 0; i < kSchemes; ++i) {
      save_project_scheme(i);
      project << scheme_name(i) << ".y7\n";
    }
  }

 private:
  testing_support::TempDir folder_;  // made the working directory first
};

const std::string kBinDir = ZELTA_BIN_DIR;

void BM_Y7makeProject(benchmark::State& state) {
  ProjectFolder folder;
  const std::string command = "PATH=" + kBinDir + ":$PATH " + kBinDir + "/y7make PROJECT.B >make.log 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("y7make failed; see make.log");
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_Y7makeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Y7compEachScheme(benchmark::State& state) {
  ProjectFolder folder;
  std::string script;
  for (int i = 0; i < kSchemes; ++i) script += kBinDir + "/y7comp " + scheme_name(i) + ".y7 >>comp.log || exit 1\n";
  std::ofstream("compile_all.sh") << script;
  for (auto _ : state) {
    if (std::system("/bin/sh compile_all.sh") != 0) state.SkipWithError("y7comp failed; see comp.log");
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_Y7compEachScheme)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompileInProcess(benchmark::State& state) {
  ProjectFolder folder;
  for (auto _ : state) {
    for (int i = 0; i < kSchemes; ++i) {
      std::ostringstream console;
      if (compiler::run_y7comp({scheme_name(i) + ".y7"}, console) != 0) state.SkipWithError(console.str().c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_CompileInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
